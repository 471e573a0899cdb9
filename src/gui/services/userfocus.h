#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Runs a handler when the user moves the focus into (or out of) a box: by mouse, Tab,
// Backtab or a shortcut. The focus that comes back after a message box, a menu or a
// window activation does not count, or a handler that shows an error box would open it
// again each time the box is closed. Nor does a click on the frame around the box (a
// window's title bar or close box): the window is being moved or closed, and a box opened
// then would take the click that closes it.
class UserFocus : public QObject
{
    Q_OBJECT

public:
    static bool isUserMove(Qt::FocusReason reason);

    // The handler runs through the error guard, with box's window as the parent.
    static void onEnter(QWidget *box, std::function<void()> handler);
    static void onLeave(QWidget *box, std::function<void()> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    UserFocus(QWidget *box, bool enter, std::function<void()> handler);
    // The focus left the box for the frame around it.
    bool toFrame() const;

    QWidget *m_box;
    bool m_enter;
    std::function<void()> m_handler;
};
