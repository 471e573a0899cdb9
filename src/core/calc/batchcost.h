#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// What a batch costs, from the prices of its base colours.
namespace BatchCost {

struct Price
{
    long double perKilogram = 0;
    QString currency; // as stored, blanks trimmed; may be empty
};

// The price of a colour code, none when it has no price.
using PriceLookup = std::function<std::optional<Price>(const QString &colour)>;

// One component of the batch: its colour code and its amount, read as grams.
struct Component
{
    QString colour;
    long double grams = 0;
};

enum class Outcome {
    Priced,          // cost, perKilogram and currency hold
    NoPrice,         // a component has no price: no total rather than a wrong one
    MixedCurrencies, // the prices are in different currencies and cannot be added
    Nothing,         // no component, or no weight above 0 in all
};

struct Result
{
    Outcome outcome = Outcome::Nothing;
    long double cost = 0;        // of the whole batch
    long double perKilogram = 0; // of the mix
    QString currency;            // the first component's, for Priced
    // NoPrice: the first colour without a price; MixedCurrencies: the first colour whose
    // currency differs from the first component's.
    QString colour;
};

// Adds grams ÷ 1000 × price per kilogram over the components, in long double; the mix's
// price per kilogram is that cost over the batch's weight. Currencies compare without
// regard to case or blanks around.
Result evaluate(const std::vector<Component> &components, const PriceLookup &prices);

// The prices stored in T_Grundfarben by colour code, compared like the keys of an import
// (without regard to case, umlauts included, blanks around ignored); the first row of a
// code counts. A row whose price is empty, not a number or below 0 gives no price.
class PriceList
{
public:
    // Empty when db has no price table (a write-protected database of an earlier build).
    static PriceList load(const QSqlDatabase &db);

    std::optional<Price> find(const QString &colour) const;
    // Refers to this list: valid while it lives.
    PriceLookup lookup() const
    {
        return [this](const QString &colour) { return find(colour); };
    }

    // The colour's density in kg per litre, read like its price from the first row of its
    // code; none where that row has none above 0 (or the table has no density column).
    std::optional<double> density(const QString &colour) const;

private:
    QHash<QString, Price> m_prices;
    QHash<QString, double> m_densities;
};

} // namespace BatchCost
