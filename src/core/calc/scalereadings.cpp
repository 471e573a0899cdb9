/*
 * Turns the exact amounts into the running scale readings, summing unrounded values and formatting
 * each sum once.
 */
#include "core/calc/scalereadings.h"

#include "core/text/numbertext.h"

namespace ScaleReadings {

AmountCalculation::Amounts cumulative(const AmountCalculation::ExactAmounts &amounts)
{
    AmountCalculation::Amounts out;
    long double sum = 0;
    for (size_t i = 0; i < amounts.size(); ++i) {
        // An empty slot stays empty, and the sum carries past it unchanged.
        if (!amounts[i])
            continue;
        sum += *amounts[i];
        out[i] = NumberText::formatAmount(sum);
    }
    return out;
}

} // namespace ScaleReadings
