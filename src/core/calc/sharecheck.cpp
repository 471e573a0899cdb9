/*
 * Checks that a recipe's six shares add up to 100 to two decimals by rounding the long double sum
 * times 100 to the nearest integer. The apply function writes exactly 100 into "Anteil gesamt"
 * when the check passes and otherwise returns the refusal text.
 */
#include "core/calc/sharecheck.h"

#include "core/dataset/dataset.h"
#include "core/text/messages.h"
#include "core/text/numbertext.h"

#include <cfenv>
#include <cmath>

namespace ShareCheck {

Result evaluate(const std::array<double, 6> &shares)
{
    Result r;
    for (double share : shares)
        r.sum += static_cast<long double>(share);
    // nearbyint follows the rounding mode in force, which is ties to even unless someone
    // changed it; make sure of it.
    const int mode = std::fegetround();
    // The previous mode is restored afterwards, so callers keep their own rounding.
    std::fesetround(FE_TONEAREST);
    const long double hundredths = std::nearbyint(r.sum * 100.0L);
    std::fesetround(mode);
    // For example, a sum of 99.996 rounds to 10000 and passes, while 99.994 rounds to 9999 and
    // fails.
    r.passes = hundredths == 10000.0L;
    return r;
}

Result evaluate(const DataSet &recipe)
{
    std::array<double, 6> shares{};
    for (int i = 0; i < 6; ++i)
        shares[size_t(i)] = recipe.fieldByName(QStringLiteral("Anteil-%1").arg(i + 1)).asDouble();
    return evaluate(shares);
}

QString refusalText(long double sum)
{
    return Messages::text(Messages::Key::MsgShareTotal, NumberText::formatGeneral(sum));
}

QString apply(DataSet &recipe)
{
    const Result r = evaluate(recipe);
    if (!r.passes)
        return refusalText(r.sum);
    // The stored total becomes exactly 100, not the computed sum.
    recipe.fieldByName(QStringLiteral("Anteil gesamt")).setAsDouble(100.0);
    return QString();
}

} // namespace ShareCheck
