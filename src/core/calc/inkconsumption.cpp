#include "core/calc/inkconsumption.h"

#include "core/dataset/dataset.h"
#include "core/schema/tables.h"
#include "core/text/numbertext.h"

namespace InkConsumption {

namespace {

// Step by step so that a row's fields are read only when the area asks for them. None:
// nothing to show; an empty inner value: no defined result.
template <typename ReadConsumption, typename ReadPrintArea>
std::optional<std::optional<long double>> exact(const QString &areaText, ReadConsumption consumption,
                                                ReadPrintArea printArea)
{
    if (areaText.isEmpty())
        return std::nullopt;
    const double area = NumberText::toDouble(areaText);
    if (!(area > 0))
        return std::nullopt;
    const double perReference = consumption();
    if (perReference == 0)
        return std::optional<long double>();
    const double reference = printArea();
    if (reference == 0)
        return std::optional<long double>();
    return std::optional<long double>((static_cast<long double>(area) * perReference) / reference);
}

std::optional<QString> formatted(const std::optional<std::optional<long double>> &litres)
{
    if (!litres)
        return std::nullopt;
    return *litres ? NumberText::formatAmount(**litres) : QString();
}

template <typename ReadConsumption, typename ReadPrintArea>
std::optional<QString> compute(const QString &areaText, ReadConsumption consumption, ReadPrintArea printArea)
{
    return formatted(exact(areaText, consumption, printArea));
}

// The same for the data set's current row (null, and no row at all, read 0).
std::optional<std::optional<long double>> exactOfRow(const QString &areaText, const DataSet &rows)
{
    auto read = [&rows](const QString &field) {
        return rows.isActive() && !rows.isEmpty() ? rows.fieldByName(field).asDouble() : 0.0;
    };
    return exact(
        areaText, [&] { return read(Tables::Consumption::consumption()); },
        [&] { return read(Tables::Consumption::area()); });
}

} // namespace

std::optional<QString> forArea(const QString &areaText, double consumption, double printArea)
{
    return compute(
        areaText, [consumption] { return consumption; }, [printArea] { return printArea; });
}

std::optional<QString> forRow(const QString &areaText, const DataSet &rows)
{
    return formatted(exactOfRow(areaText, rows));
}

std::optional<long double> exactForRow(const QString &areaText, const DataSet &rows)
{
    const auto litres = exactOfRow(areaText, rows);
    return litres ? *litres : std::nullopt;
}

} // namespace InkConsumption
