/*
 * Reads the two day boxes into a pair. A box whose text fails gets the focus and a full selection
 * before the error goes on.
 */
#include "gui/log/dayrange.h"

#include "core/log/batchlog.h"
#include "core/text/apperror.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

QDate dayIn(QLineEdit *box)
{
    try {
        return BatchLog::readDay(box->text());
    } catch (const AppError &) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        throw;
    }
}

} // namespace

std::pair<QDate, QDate> readDayRange(QLineEdit *from, QLineEdit *to)
{
    const QDate first = dayIn(from);
    const QDate last = dayIn(to);
    // An invalid (open) end skips the order check, so one empty box never conflicts with the
    // other.
    if (first.isValid() && last.isValid() && first > last) {
        to->setFocus(Qt::OtherFocusReason);
        to->selectAll();
        throw AppError(QCoreApplication::translate("DayRange", "Der Tag \"Bis\" liegt vor dem Tag \"Von\"."));
    }
    return {first, last};
}
