#pragma once

#include "core/text/apperror.h"

#include <span>
#include <vector>

// A component poured past its target at the bench: the batch grows so that the recipe's
// ratios hold again, instead of the can being thrown away.
namespace OverPour {

// Why a correction was refused; each has its own message.
// Checked in this order.
enum class Refusal {
    NoSuchComponent, // the index names no component of the recipe
    InvalidWeight,   // the weight is not a finite number above 0
    NoTargets,       // no total above 0, Anteil gesamt not above 0, or a negative share
    ShareZero,       // the chosen component has share 0: it is never poured
    NotAbove,        // the weight is not above the target (equal included): nothing to correct
};

class Refused : public AppError
{
public:
    Refused(Refusal kind, QString text) : AppError(std::move(text)), m_kind(kind) {}
    Refusal kind() const { return m_kind; }

private:
    Refusal m_kind;
};

// One component of the corrected batch, in grams.
struct Line
{
    long double inCan = 0;  // already poured
    long double target = 0; // at the new total
    long double toAdd = 0;  // target - inCan, never below 0
};

struct Correction
{
    long double total = 0;   // the new total, in place of the old one
    std::vector<Line> lines; // one per share, in the recipe's order
};

// The smallest new total that keeps the recipe's ratios with component index (from 0) at
// the poured weight: poured × anteilGesamt ÷ its share. Every component's amount follows
// the program's amount formula at that total. Components before index count as poured at
// their old targets, the chosen one at the poured weight, later ones as not yet poured.
// shares are the recipe's shares in its order (0 for an empty pair); anteilGesamt is its
// stored total, which need not be their sum. Raises Refused.
Correction correct(std::span<const double> shares, long double anteilGesamt, long double total, int index,
                   long double poured);

} // namespace OverPour
