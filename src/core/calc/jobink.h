#pragma once

#include "core/calc/amountcalculation.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

// From the ink a print needs to the ink a whole job needs, in litres and in grams: the
// number of prints, an allowance for waste in percent, and the ink's density.
namespace JobInk {

// Screen-printing inks weigh about this much per litre when neither the price table nor
// the options say otherwise (plastisol and solvent inks lie between 1.1 and 1.6 kg/l).
constexpr double kDefaultDensity = 1.3;

struct Job
{
    long long prints = 1;
    double wastePercent = 0;
};

// The job as its boxes hold it: an empty box takes its default. Prints are a whole number
// above 0; the waste is a number not below 0 (its separator the one in force). Raises
// AppError naming what is wrong.
Job read(const QString &printsText, const QString &wasteText, long long defaultPrints, double defaultWaste);

// The ink for one print (litres) for the whole job: × prints × (1 + waste ÷ 100), in long
// double.
long double litres(long double perPrint, const Job &job);

// The density of a mix: each component's density weighted by its share; a component
// without one takes fallback. fromDefault tells whether any did (or there was no
// component with a share at all).
struct Density
{
    long double kgPerLitre = kDefaultDensity;
    bool fromDefault = true;
};
using DensityLookup = std::function<std::optional<double>(const QString &colour)>;
Density mix(const AmountCalculation::RecipeShares &recipe, const std::array<QString, 6> &colours,
            const DensityLookup &densities, double fallback);

// A density as typed (kg per litre, the separator in force); none for an empty text.
// Raises AppError for a text that is no number or not above 0.
std::optional<double> readDensity(const QString &text);

// litres × kg per litre × 1000.
long double grams(long double litres, long double kgPerLitre);

// Up to the next whole gram: what is mixed is never less than the job needs. A figure a
// hair above a whole gram from the arithmetic of its factors (1e-9 g) stays that gram.
long long wholeGrams(long double grams);

} // namespace JobInk
