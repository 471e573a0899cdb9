#pragma once

#include <QString>
#include <array>

class DataSet;

// The check every own recipe passes before it is saved: its six shares must add up to 100
// to two decimals.
namespace ShareCheck {

struct Result
{
    long double sum = 0;
    bool passes = false;
};

// Adds the shares in order 1 to 6 in long double, multiplies by 100 and rounds ties to
// even: 10000 passes (sums from 99.995 to 100.005 as far as they are met exactly).
Result evaluate(const std::array<double, 6> &shares);

// The same for the data set's current row ("Anteil-1" ... "Anteil-6"; empty reads 0).
Result evaluate(const DataSet &recipe);

// "Der Anteil sollte 100 ergeben, momentan ergibt es ..." with the sum in the general
// number format and the separator in force.
QString refusalText(long double sum);

// The step before a save: when the shares pass, "Anteil gesamt" becomes exactly 100 (not
// the sum) and the result is empty; otherwise the row is left as it is and the refusal
// text is returned for the caller to show before it aborts the save.
QString apply(DataSet &recipe);

} // namespace ShareCheck
