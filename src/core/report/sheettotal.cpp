/*
 * Reads the total once: empty text stays Kind::None, a number is kept, and a reading error is
 * stored for value() to rethrow when asked.
 */
#include "core/report/sheettotal.h"

#include "core/text/numbertext.h"

SheetTotal SheetTotal::read(const QString &typed)
{
    SheetTotal total;
    total.m_typed = typed;
    if (typed.isEmpty())
        return total;
    try {
        total.m_value = NumberText::toDouble(typed);
        total.m_kind = Kind::Number;
    } catch (const AppError &e) {
        total.m_kind = Kind::NotANumber;
        total.m_error = e;
    }
    return total;
}

double SheetTotal::value() const
{
    if (m_error)
        throw *m_error;
    return m_value;
}
