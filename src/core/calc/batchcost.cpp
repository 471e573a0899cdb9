/*
 * Prices a batch from the per-kilogram prices of its base colours. evaluate asks a PriceLookup for
 * each component in turn, stops at the first colour without a price, notes the first currency that
 * differs from the first component's, and adds the grams and the cost. PriceList::load reads the
 * price table from the highest rowid down, so the row with the lowest rowid of a code is written
 * last and decides its price and density. find and density look codes up by the same trimmed and
 * folded key as load. lookup() captures this, so the list must outlive any lookup taken from it.
 */
#include "core/calc/batchcost.h"

#include "core/database/database.h"
#include "core/dataset/nameindex.h"
#include "core/schema/tables.h"
#include "core/sql/sql.h"

#include <cmath>

namespace BatchCost {

namespace {

// Table codes and looked-up codes go through the same trim and fold, so they match exactly when
// their folded forms are equal.
QString keyOf(const QString &colour)
{
    return NameIndex::fold(colour.trimmed());
}

} // namespace

Result evaluate(const std::vector<Component> &components, const PriceLookup &prices)
{
    Result out;
    long double grams = 0;
    long double cost = 0;
    for (size_t i = 0; i < components.size(); ++i) {
        const Component &c = components[i];
        const std::optional<Price> price = prices(c.colour);
        // The function returns at once, so later components are never looked up.
        if (!price) {
            out.outcome = Outcome::NoPrice;
            out.colour = c.colour;
            return out;
        }
        const QString currency = price->currency.trimmed();
        // The first component's trimmed currency is the one every later component is compared
        // with.
        if (i == 0) {
            out.currency = currency;
        } else if (currency.compare(out.currency, Qt::CaseInsensitive) != 0 &&
                   out.outcome != Outcome::MixedCurrencies) {
            // Said only once every component has a price: a missing one matters more.
            out.outcome = Outcome::MixedCurrencies;
            // Only the first mismatch is recorded; the loop goes on, so a later missing price
            // still turns the outcome into NoPrice.
            out.colour = c.colour;
        }
        grams += c.grams;
        // For example, 250 g at 12 per kg adds 250 / 1000 × 12 = 3.
        cost += c.grams / 1000 * price->perKilogram;
    }
    // With no weight above 0, which includes an empty component list, the outcome stays Nothing.
    if (out.outcome == Outcome::MixedCurrencies || !(grams > 0)) {
        out.currency.clear();
        return out;
    }
    out.outcome = Outcome::Priced;
    out.cost = cost;
    // For example, 250 g costing 3 and 750 g costing 6 give 9 × 1000 / 1000 = 9 per kg.
    out.perKilogram = cost * 1000 / grams;
    return out;
}

PriceList PriceList::load(const QSqlDatabase &db)
{
    namespace P = Tables::Prices;
    PriceList list;
    // Without the table the list stays empty, and find and density give none for every code.
    if (!Database::hasTable(db, Tables::prices().name))
        return list;
    // A write-protected database of an earlier build may lack the density.
    const bool densities =
        Database::columnsOf(db, Tables::prices().name).contains(P::density(), Qt::CaseInsensitive);
    // Highest rowid first, so that the first stored row of a code is the one kept.
    Sql::Statement q(db,
                     QStringLiteral("select %1, %2, %3, %4 from %5 order by rowid desc")
                         .arg(Sql::quoted(P::colour()), Sql::quoted(P::price()), Sql::quoted(P::currency()),
                              densities ? Sql::quoted(P::density()) : QStringLiteral("null"),
                              Sql::quoted(Tables::prices().name)));
    // Text and null columns read as -1, so the checks below treat them like a negative value,
    // which means no value.
    const auto numberAt = [&q](int column) -> long double {
        const Sql::Statement::Type type = q.type(column);
        const bool number = type == Sql::Statement::Type::Real || type == Sql::Statement::Type::Integer;
        return number ? q.real(column) : -1;
    };
    while (q.next()) {
        // A row with a null code has no key and is skipped.
        if (q.type(0) == Sql::Statement::Type::Null)
            continue;
        const QString key = keyOf(q.value(0).toString());
        const long double value = numberAt(1);
        // Each row replaces what a higher rowid left for its key, so a bad row in the lowest-rowid
        // position removes the price rather than keeping an older one.
        if (!std::isfinite(value) || value < 0)
            list.m_prices.remove(key);
        else
            list.m_prices.insert(key, Price{value, q.value(2).toString().trimmed()});
        // The density is kept or removed independently of the price, but it comes from the same
        // row.
        const long double density = numberAt(3);
        if (!std::isfinite(density) || density <= 0)
            list.m_densities.remove(key);
        else
            list.m_densities.insert(key, double(density));
    }
    return list;
}

std::optional<double> PriceList::density(const QString &colour) const
{
    const auto it = m_densities.constFind(keyOf(colour));
    if (it == m_densities.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<Price> PriceList::find(const QString &colour) const
{
    const auto it = m_prices.constFind(keyOf(colour));
    if (it == m_prices.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace BatchCost
