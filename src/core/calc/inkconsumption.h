#pragma once

#include <QString>
#include <optional>

class DataSet;

// Ink a print job needs: a mesh's consumption for its reference area, scaled to the area
// to be printed.
namespace InkConsumption {

// What the result box shows for areaText, or nothing when it keeps what it shows:
// - an empty area, or one not above 0: nothing;
// - a consumption of 0, or a reference area of 0 (no defined result; never divided): "";
// - otherwise area × consumption ÷ printArea in long double, product first, "%8.3f".
// An area that is not a number, or beyond double's range, raises the conversion error.
std::optional<QString> forArea(const QString &areaText, double consumption, double printArea);

// The same for the data set's current row (Tables::Consumption; null, and no row at all,
// read 0). Fields are read only when there is something to compute.
std::optional<QString> forRow(const QString &areaText, const DataSet &rows);

// The litres forRow() formats, unrounded; none where it shows nothing or an empty text.
std::optional<long double> exactForRow(const QString &areaText, const DataSet &rows);

} // namespace InkConsumption
