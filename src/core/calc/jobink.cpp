/*
 * Turns the job's typed figures into numbers, then scales the ink for one print to the whole job,
 * converts litres to grams through the mix's density and rounds up to whole grams. read and
 * readDensity raise AppError for bad input. mix weights each component's density by its share and
 * falls back to a given density where none is known.
 */
#include "core/calc/jobink.h"

#include "core/text/apperror.h"
#include "core/text/numbertext.h"

#include <QCoreApplication>

#include <cmath>

namespace JobInk {

Job read(const QString &printsText, const QString &wasteText, long long defaultPrints, double defaultWaste)
{
    // A box holding only blanks counts as empty and keeps its default.
    Job job{defaultPrints, defaultWaste};
    if (!printsText.trimmed().isEmpty()) {
        const double prints = NumberText::toDouble(printsText);
        // NaN fails the >= 1 test, fractions fail the floor test, and the 1e12 cap keeps the cast
        // below within the range of long long.
        if (!(prints >= 1) || prints != std::floor(prints) || prints > 1e12)
            throw AppError(QCoreApplication::translate("JobInk",
                                                       "Die Zahl der Drucke muss eine ganze Zahl ab 1 "
                                                       "sein, nicht %1.")
                               .arg(printsText.trimmed()));
        job.prints = static_cast<long long>(prints);
    }
    if (!wasteText.trimmed().isEmpty()) {
        const double waste = NumberText::toDouble(wasteText);
        // NaN fails the >= 0 test and infinity fails the finite test, so both are refused.
        if (!(waste >= 0) || !std::isfinite(waste))
            throw AppError(
                QCoreApplication::translate("JobInk", "Der Zuschlag darf nicht negativ sein, nicht %1 %.")
                    .arg(wasteText.trimmed()));
        job.wastePercent = waste;
    }
    return job;
}

long double litres(long double perPrint, const Job &job)
{
    // For example, 0.002 l per print × 500 prints × (1 + 10 / 100) gives 1.1 l.
    return perPrint * static_cast<long double>(job.prints) *
           (1.0L + static_cast<long double>(job.wastePercent) / 100);
}

Density mix(const AmountCalculation::RecipeShares &recipe, const std::array<QString, 6> &colours,
            const DensityLookup &densities, double fallback)
{
    // fromDefault starts false and turns true only when a component actually takes the fallback.
    Density out{fallback, false};
    long double weighted = 0;
    long double shares = 0;
    for (size_t i = 0; i < recipe.shares.size(); ++i) {
        const double share = recipe.shares[i];
        // Shares that are not above 0, NaN included, affect neither the weighting nor fromDefault.
        if (!(share > 0))
            continue;
        // An empty lookup function makes every component take the fallback.
        std::optional<double> density = densities ? densities(colours[i]) : std::nullopt;
        if (!density || !(*density > 0)) {
            density = fallback;
            out.fromDefault = true;
        }
        weighted += static_cast<long double>(share) * *density;
        shares += share;
    }
    // Without any share above 0, the density is the fallback itself.
    if (!(shares > 0)) {
        out.fromDefault = true;
        return out;
    }
    // For example, shares 60 at 1.2 and 40 at 1.5 give (72 + 60) / 100 = 1.32 kg/l.
    out.kgPerLitre = weighted / shares;
    return out;
}

std::optional<double> readDensity(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const double density = NumberText::toDouble(text);
    // NaN fails the > 0 test and infinity fails the finite test.
    if (!(density > 0) || !std::isfinite(density))
        throw AppError(QCoreApplication::translate("JobInk", "Die Dichte muss größer als 0 sein, nicht %1.")
                           .arg(text.trimmed()));
    return density;
}

long double grams(long double litres, long double kgPerLitre)
{
    // For example, 1.1 l × 1.32 kg/l × 1000 gives 1452 g.
    return litres * kgPerLitre * 1000;
}

long long wholeGrams(long double grams)
{
    // For example, 1452.3 becomes 1453, while 1452 and 1452.0000000001 both stay 1452.
    return static_cast<long long>(std::ceil(grams - 1e-9L));
}

} // namespace JobInk
