/*
 * Rejects typed characters that a number cannot hold. filter beeps and blanks a refused character,
 * and the event filter attached to a box swallows any key press whose text contains one.
 */
#include "gui/controls/numerickeyfilter.h"

#include "core/calc/amountcalculation.h"
#include "gui/services/dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace NumericKey {

void filter(QChar &key)
{
    if (AmountCalculation::isAcceptedKey(key))
        return;
    // Character 0 marks the rejection; eventFilter tests for it with isNull.
    key = QChar(0);
    Dialogs::instance().beep();
}

} // namespace NumericKey

void NumericKeyFilter::attach(QLineEdit *box, Enter enter)
{
    // The box becomes the filter's parent, so the filter lives exactly as long as the box.
    box->installEventFilter(new NumericKeyFilter(box, enter));
}

bool NumericKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Keys that produce no text, and shortcut combinations, reach the box unfiltered.
    if (key->text().isEmpty() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_enter == Enter::ToDialog)
            return false;
        break;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    // One refused character swallows the whole key press, even if its text holds other characters.
    for (QChar c : key->text()) {
        QChar filtered = c;
        NumericKey::filter(filtered);
        if (filtered.isNull())
            return true; // swallowed: the box never sees it
    }
    return false;
}
