#pragma once

#include "gui/services/dialogs.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// The program's real modal boxes, each closed by a timer soon after it opens, so that a
// test goes through what a user sees: the box takes the focus and hands it back when it
// closes. Scripted dialogs never move the focus and so cannot show faults that come from
// the focus coming back.
class RealDialogs : public QObject, public DesktopDialogs
{
    Q_OBJECT

public:
    // After this many error boxes no further box is shown: a box that reopens on its own
    // then ends in a failed count instead of a test that never stops.
    static constexpr int errorLimit = 5;

    RealDialogs();
    ~RealDialogs() override;

    QStringList errors;   // texts of the error boxes, in order
    int modalsClosed = 0; // boxes, dialogs and menus the timer closed
    // Called as an error box opens, to look at the window behind it.
    std::function<void(const QString &text)> onError;
    // A dialog the test works itself, with real keys: the timer leaves it open.
    std::function<bool(QWidget *modal)> leaveOpen;

    void error(QWidget *parent, const QString &text) override;
    void information(QWidget *parent, const QString &text) override;

    // Presses target with the left mouse button, holds it for ms with the event loop
    // running (boxes open and close meanwhile), and lets go as a user's hand does: the
    // release goes to whatever window is under the mouse then.
    static void holdMouse(QWidget *target, int ms);

private:
    void closeWhatIsOpen();

    Dialogs *m_previous = nullptr;
    QTimer m_closer;
};
