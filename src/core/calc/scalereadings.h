#pragma once

#include "core/calc/amountcalculation.h"

// What the scale shows at the bench, where the components go one after another into one
// can tared once.
namespace ScaleReadings {

// The reading after each component is poured, in the recipe's order: the running sum of
// the exact amounts in long double, each formatted once like an amount. Adding the
// formatted amounts instead would carry their rounding into every later reading. Empty
// where the amount is empty: nothing is poured there.
AmountCalculation::Amounts cumulative(const AmountCalculation::ExactAmounts &amounts);

} // namespace ScaleReadings
