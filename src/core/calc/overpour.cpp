#include "core/calc/overpour.h"

#include "core/calc/amountcalculation.h"
#include "core/text/messages.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace OverPour {

namespace {

[[noreturn]] void refuse(Refusal kind, QString text)
{
    throw Refused(kind, std::move(text));
}

bool positive(long double value)
{
    return std::isfinite(value) && value > 0;
}

} // namespace

Correction correct(std::span<const double> shares, long double anteilGesamt, long double total, int index,
                   long double poured)
{
    using Messages::Key;
    if (index < 0 || size_t(index) >= shares.size())
        refuse(Refusal::NoSuchComponent, Messages::text(Key::MsgOverPourNoComponent, index + 1));
    if (!positive(poured))
        refuse(Refusal::InvalidWeight, Messages::text(Key::MsgOverPourBadWeight));
    bool sharesUsable = true;
    for (double share : shares)
        sharesUsable = sharesUsable && std::isfinite(share) && share >= 0;
    if (!positive(total) || !positive(anteilGesamt) || !sharesUsable)
        refuse(Refusal::NoTargets, Messages::text(Key::MsgOverPourNoTargets));
    const long double share = shares[size_t(index)];
    if (share == 0)
        refuse(Refusal::ShareZero, Messages::text(Key::MsgOverPourShareZero, index + 1));
    const long double target = AmountCalculation::amount(share, total, anteilGesamt);
    if (!(poured > target))
        refuse(Refusal::NotAbove,
               Messages::text(Key::MsgOverPourNotAbove, NumberText::formatAmount(poured).trimmed(),
                              NumberText::formatAmount(target).trimmed()));

    Correction out;
    // Above the old total, but a weight a few bits over its target could round back below.
    out.total = std::max((poured * anteilGesamt) / share, total);
    // Only where long double is no wider than double can the product leave the range.
    if (!std::isfinite(out.total))
        refuse(Refusal::InvalidWeight, Messages::text(Key::MsgOverPourBadWeight));
    out.lines.resize(shares.size());
    for (size_t i = 0; i < shares.size(); ++i) {
        Line &line = out.lines[i];
        if (i == size_t(index)) {
            // The poured weight is the target by definition; worked out again it could
            // differ in the last bit and ask for a speck more.
            line.inCan = line.target = poured;
            continue;
        }
        line.target = AmountCalculation::amount(shares[i], out.total, anteilGesamt);
        if (i < size_t(index))
            line.inCan = AmountCalculation::amount(shares[i], total, anteilGesamt);
        // The new total is not below the old one, so no target falls below what is in the can.
        line.toAdd = line.target - line.inCan;
    }
    return out;
}

} // namespace OverPour
