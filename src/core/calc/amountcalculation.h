#pragma once

#include <QChar>
#include <QString>
#include <array>

class DataSet;

// The arithmetic the program exists for and the key filter guarding typed numbers.
namespace AmountCalculation {

using Amounts = std::array<QString, 6>;

// Quantity of each component for total: share i × total ÷ anteilGesamt, in long double,
// product first, each formatted "%8.3f". Every output is assigned: empty when the total is
// not above 0 (NaN included), when anteilGesamt is 0, or for a share of 0. Exact
// comparisons with 0; nothing is rounded but by the formatting.
Amounts calculate(double anteilGesamt, const std::array<double, 6> &shares, double total);

// The amounts of the data set's current recipe (its total and its six shares, see
// Tables::Recipe; null reads 0) for total. Fields are read only when there is something to
// compute.
Amounts forRecipe(const DataSet &recipe, double total);

// The fixed set of accepted character codes (backspace, "-", "0".."9") plus the low eight
// bits of the decimal separator in force. Returns true when c may be typed.
bool isAcceptedKey(QChar c);

} // namespace AmountCalculation
