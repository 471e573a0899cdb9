#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

// Whether a row of the price table may be saved as typed. The costing takes the first
// row of a colour code and only prices that are numbers of 0 or more; a row it would pass
// over is refused here, where the user can still correct it.
namespace PriceCheck {

struct Verdict
{
    QString refusal;             // empty when the row may be saved
    std::optional<double> price; // the typed price; none for an empty box
};

// The colour code and the price as typed (the separator in force).
Verdict check(const QString &colour, const QString &priceText);

// Whether a row of the price table other than ownRowid (-1 for a new row) has the colour
// code, compared as the costing compares it (case and blanks around do not count).
bool codeTaken(const QSqlDatabase &db, const QString &colour, qint64 ownRowid);

// The refusal for a code already taken.
QString codeTakenText(const QString &colour);

} // namespace PriceCheck
