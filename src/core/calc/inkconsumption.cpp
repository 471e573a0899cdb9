#include "core/calc/inkconsumption.h"

#include "core/dataset/dataset.h"
#include "core/schema/tables.h"
#include "core/text/numbertext.h"

namespace InkConsumption {

namespace {

// Step by step so that a row's fields are read only when the area asks for them.
template <typename ReadConsumption, typename ReadPrintArea>
std::optional<QString> compute(const QString &areaText, ReadConsumption consumption, ReadPrintArea printArea)
{
    if (areaText.isEmpty())
        return std::nullopt;
    const double area = NumberText::toDouble(areaText);
    if (!(area > 0))
        return std::nullopt;
    const double perReference = consumption();
    if (perReference == 0)
        return QString();
    const double reference = printArea();
    if (reference == 0)
        return QString();
    const long double litres = (static_cast<long double>(area) * perReference) / reference;
    return NumberText::formatAmount(litres);
}

} // namespace

std::optional<QString> forArea(const QString &areaText, double consumption, double printArea)
{
    return compute(
        areaText, [consumption] { return consumption; }, [printArea] { return printArea; });
}

std::optional<QString> forRow(const QString &areaText, const DataSet &rows)
{
    auto read = [&rows](const QString &field) {
        return rows.isActive() && !rows.isEmpty() ? rows.fieldByName(field).asDouble() : 0.0;
    };
    return compute(
        areaText, [&] { return read(Tables::Consumption::consumption()); },
        [&] { return read(Tables::Consumption::area()); });
}

} // namespace InkConsumption
