/*
 * Runs a handler, through the error guard, when the focus enters or leaves a widget by mouse, Tab,
 * Backtab or shortcut. Each filter is a QObject child of its widget, so it is freed with it.
 * eventFilter checks the event type and the reason, and on a leave it skips a move to an ancestor.
 */
#include "gui/services/userfocus.h"

#include "gui/services/guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

bool UserFocus::isUserMove(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

UserFocus::UserFocus(QWidget *box, bool enter, std::function<void()> handler)
    : QObject(box), m_box(box), m_enter(enter), m_handler(std::move(handler))
{
    box->installEventFilter(this);
}

void UserFocus::onEnter(QWidget *box, std::function<void()> handler)
{
    new UserFocus(box, true, std::move(handler));
}

void UserFocus::onLeave(QWidget *box, std::function<void()> handler)
{
    new UserFocus(box, false, std::move(handler));
}

bool UserFocus::toFrame() const
{
    // Set before the box hears that it lost the focus.
    const QWidget *to = QApplication::focusWidget();
    // Never true for an enter filter; on a leave, true when the new focus widget contains the box.
    return !m_enter && to && to != m_box && to->isAncestorOf(m_box);
}

bool UserFocus::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type wanted = m_enter ? QEvent::FocusIn : QEvent::FocusOut;
    if (watched == m_box && event->type() == wanted &&
        isUserMove(static_cast<QFocusEvent *>(event)->reason()) && !toFrame())
        Guard::run(m_handler, m_box->window());
    return QObject::eventFilter(watched, event);
}
