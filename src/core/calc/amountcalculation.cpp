#include "core/calc/amountcalculation.h"

#include "core/calc/numbertext.h"
#include "core/data/dataset.h"
#include "core/data/tables.h"

#include <cstdint>

namespace AmountCalculation {

static_assert(Tables::Recipe::Pairs == std::tuple_size_v<Amounts>, "an amount for every colour of a recipe");

namespace {
// Bit n of byte k stands for character code 8k + n: backspace, "-" and the digits.
constexpr std::array<uint8_t, 32> allowedKeys = {0x00, 0x01, 0x00, 0x00, 0x00, 0x20, 0xFF, 0x03};

bool hasBit(const std::array<uint8_t, 32> &set, unsigned code)
{
    return (set[code / 8] >> (code % 8)) & 1u;
}
} // namespace

Amounts calculate(double anteilGesamt, const std::array<double, 6> &shares, double total)
{
    Amounts out;
    // "not above 0" also catches NaN.
    if (!(total > 0) || anteilGesamt == 0)
        return out;
    const long double divisor = anteilGesamt;
    const long double quantity = total;
    for (size_t i = 0; i < shares.size(); ++i) {
        if (shares[i] == 0)
            continue;
        const long double amount = (static_cast<long double>(shares[i]) * quantity) / divisor;
        out[i] = NumberText::formatAmount(amount);
    }
    return out;
}

Amounts forRecipe(const DataSet &recipe, double total)
{
    std::array<double, 6> shares{};
    double gesamt = 0;
    if (total > 0) {
        gesamt = recipe.fieldByName(Tables::Recipe::total()).asDouble();
        if (gesamt != 0)
            for (int pair = 1; pair <= Tables::Recipe::Pairs; ++pair)
                shares[size_t(pair - 1)] = recipe.fieldByName(Tables::Recipe::share(pair)).asDouble();
    }
    return calculate(gesamt, shares, total);
}

bool isAcceptedKey(QChar c)
{
    if (c.unicode() > 255)
        return false;
    std::array<uint8_t, 32> set = allowedKeys;
    const unsigned sep = NumberText::decimalSeparator().unicode() & 0xFFu;
    set[sep / 8] |= uint8_t(1u << (sep % 8));
    return hasBit(set, c.unicode());
}

} // namespace AmountCalculation
