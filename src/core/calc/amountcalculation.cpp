/*
 * Works out the quantity of each of a recipe's six components as share × total ÷ anteilGesamt
 * through amount(), keeping the unrounded long double values in ExactAmounts and turning them into
 * Amounts text only at the end. The recipe variants read the data set's current row: its total
 * field and its six share fields. They check the total first, so the fields are read only when
 * there is something to compute. isAcceptedKey filters typed characters against a fixed bit table
 * plus the decimal separator in force.
 */
#include "core/calc/amountcalculation.h"

#include "core/dataset/dataset.h"
#include "core/schema/tables.h"
#include "core/text/numbertext.h"

#include <cstdint>

namespace AmountCalculation {

// This assertion keeps the share loop in sharesOnly and the six output slots the same size.
static_assert(Tables::Recipe::Pairs == std::tuple_size_v<Amounts>, "an amount for every colour of a recipe");

namespace {
// Bit n of byte k stands for character code 8k + n: backspace, "-" and the digits.
constexpr std::array<uint8_t, 32> allowedKeys = {0x00, 0x01, 0x00, 0x00, 0x00, 0x20, 0xFF, 0x03};

bool hasBit(const std::array<uint8_t, 32> &set, unsigned code)
{
    // code / 8 picks the byte and code % 8 picks the bit within it; for example, code 10 reads bit
    // 2 of byte 1.
    return (set[code / 8] >> (code % 8)) & 1u;
}

Amounts formatted(const ExactAmounts &amounts)
{
    Amounts out;
    // A slot without a value keeps its default empty QString.
    for (size_t i = 0; i < amounts.size(); ++i)
        if (amounts[i])
            out[i] = NumberText::formatAmount(*amounts[i]);
    return out;
}

std::array<double, 6> sharesOnly(const DataSet &recipe)
{
    std::array<double, 6> shares{};
    // Pairs are numbered from 1, so pair n lands in slot n - 1.
    for (int pair = 1; pair <= Tables::Recipe::Pairs; ++pair)
        shares[size_t(pair - 1)] = recipe.fieldByName(Tables::Recipe::share(pair)).asDouble();
    return shares;
}
} // namespace

// Shares of 0 leave their slot empty, while negative shares are still computed.
ExactAmounts exact(double anteilGesamt, const std::array<double, 6> &shares, double total)
{
    ExactAmounts out;
    // "not above 0" also catches NaN.
    if (!(total > 0) || anteilGesamt == 0)
        return out;
    for (size_t i = 0; i < shares.size(); ++i)
        if (shares[i] != 0)
            out[i] = amount(shares[i], total, anteilGesamt);
    return out;
}

Amounts calculate(double anteilGesamt, const std::array<double, 6> &shares, double total)
{
    return formatted(exact(anteilGesamt, shares, total));
}

RecipeShares sharesOf(const DataSet &recipe)
{
    return {recipe.fieldByName(Tables::Recipe::total()).asDouble(), sharesOnly(recipe)};
}

ExactAmounts exactForRecipe(const DataSet &recipe, double total)
{
    // Fields are read only when there is something to compute.
    if (!(total > 0))
        return {};
    const double gesamt = recipe.fieldByName(Tables::Recipe::total()).asDouble();
    // An exact 0 returns before the six shares are read, although exact() would also reject it.
    if (gesamt == 0)
        return {};
    return exact(gesamt, sharesOnly(recipe), total);
}

Amounts forRecipe(const DataSet &recipe, double total)
{
    return formatted(exactForRecipe(recipe, total));
}

bool isAcceptedKey(QChar c)
{
    // The 32-byte table covers only codes 0 to 255, so higher codes are refused before any index
    // is taken.
    if (c.unicode() > 255)
        return false;
    // The constant is copied so that the separator's bit is set afresh from the separator in force
    // at each call.
    std::array<uint8_t, 32> set = allowedKeys;
    const unsigned sep = NumberText::decimalSeparator().unicode() & 0xFFu;
    set[sep / 8] |= uint8_t(1u << (sep % 8));
    return hasBit(set, c.unicode());
}

} // namespace AmountCalculation
