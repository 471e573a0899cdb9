#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <optional>

class DataSet;

// The arithmetic the program exists for and the key filter guarding typed numbers.
namespace AmountCalculation {

using Amounts = std::array<QString, 6>;
// The amounts before formatting; none where calculate() gives an empty text.
using ExactAmounts = std::array<std::optional<long double>, 6>;

// The quantity of one component: share × total ÷ anteilGesamt, product first, in long
// double. Everything that works out amounts goes through here.
inline long double amount(long double share, long double total, long double anteilGesamt)
{
    return (share * total) / anteilGesamt;
}

// Quantity of each component for total: share i × total ÷ anteilGesamt, in long double,
// product first, each formatted "%8.3f". Every output is assigned: empty when the total is
// not above 0 (NaN included), when anteilGesamt is 0, or for a share of 0. Exact
// comparisons with 0; nothing is rounded but by the formatting.
Amounts calculate(double anteilGesamt, const std::array<double, 6> &shares, double total);

// The values calculate() formats, so that whatever is worked out from the amounts starts
// from the same numbers the user reads.
ExactAmounts exact(double anteilGesamt, const std::array<double, 6> &shares, double total);

// The amounts of the data set's current recipe (its total and its six shares, see
// Tables::Recipe; null reads 0) for total. Fields are read only when there is something to
// compute.
Amounts forRecipe(const DataSet &recipe, double total);
ExactAmounts exactForRecipe(const DataSet &recipe, double total);

// The data set's current recipe as calculate() reads it: its total and its six shares.
struct RecipeShares
{
    double anteilGesamt = 0;
    std::array<double, 6> shares{};
};
RecipeShares sharesOf(const DataSet &recipe);

// The fixed set of accepted character codes (backspace, "-", "0".."9") plus the low eight
// bits of the decimal separator in force. Returns true when c may be typed.
bool isAcceptedKey(QChar c);

} // namespace AmountCalculation
