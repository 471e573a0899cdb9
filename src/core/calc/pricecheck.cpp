/*
 * Decides whether a price row may be saved as typed. check refuses a blank colour, a price that is
 * no number and a negative or infinite price; otherwise it returns the parsed price, or no price
 * for an empty box. codeTaken looks the code up through NameIndex and reports it taken when the
 * row found is not the one being edited.
 */
#include "core/calc/pricecheck.h"

#include "core/dataset/nameindex.h"
#include "core/schema/tables.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"

#include <QCoreApplication>
#include <cmath>

namespace PriceCheck {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("PriceCheck", text);
}
} // namespace

Verdict check(const QString &colour, const QString &priceText)
{
    Verdict verdict;
    if (colour.trimmed().isEmpty()) {
        verdict.refusal = tr("Bitte eine Farbe eingeben: sie ist der Schlüssel, unter dem die "
                             "Rezepturen den Preis finden.");
        return verdict;
    }
    // An empty price passes with no price and no refusal.
    if (priceText.trimmed().isEmpty())
        return verdict;
    double price = 0;
    // The AppError thrown by the conversion becomes a refusal instead of propagating.
    try {
        price = NumberText::toDouble(priceText);
    } catch (const AppError &) {
        verdict.refusal = tr("Der Preis je kg \"%1\" ist keine Zahl.").arg(priceText.trimmed());
        return verdict;
    }
    // The finite test catches NaN, which price < 0 would let through; a price of 0 is accepted.
    if (!std::isfinite(price) || price < 0) {
        verdict.refusal = tr("Der Preis je kg darf nicht negativ sein.");
        return verdict;
    }
    verdict.price = price;
    return verdict;
}

bool codeTaken(const QSqlDatabase &db, const QString &colour, qint64 ownRowid)
{
    NameIndex index(db, Tables::prices().name, Tables::Prices::colour());
    // The index keys rows by their code as stored; a code typed with blanks around is the same.
    const std::optional<qint64> first = index.find(colour.trimmed());
    // When no row is found, or the row found is the row itself, the code is free, so editing a row
    // keeps its code.
    return first && *first != ownRowid;
}

QString codeTakenText(const QString &colour)
{
    return tr("Die Farbe %1 hat schon einen Preis. Bitte diesen Eintrag ändern statt einen "
              "zweiten anzulegen.")
        .arg(colour.trimmed());
}

} // namespace PriceCheck
