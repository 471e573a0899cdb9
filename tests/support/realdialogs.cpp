#include "support/realdialogs.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

RealDialogs::RealDialogs()
{
    m_previous = &Dialogs::instance();
    Dialogs::setInstance(this);
    m_closer.setInterval(30);
    connect(&m_closer, &QTimer::timeout, this, &RealDialogs::closeWhatIsOpen);
    m_closer.start();
}

RealDialogs::~RealDialogs()
{
    Dialogs::setInstance(m_previous == this ? nullptr : m_previous);
}

void RealDialogs::error(QWidget *parent, const QString &text)
{
    errors << text;
    if (onError)
        onError(text);
    if (errors.size() > errorLimit)
        return;
    DesktopDialogs::error(parent, text);
}

void RealDialogs::information(QWidget *parent, const QString &text)
{
    DesktopDialogs::information(parent, text);
}

void RealDialogs::holdMouse(QWidget *target, int ms)
{
    // The pointer stays over the button, as the hand keeps it there.
    QCursor::setPos(target->mapToGlobal(target->rect().center()));
    QTest::mousePress(target, Qt::LeftButton);
    QTest::qWait(ms); // the hold itself: the event loop runs all the while
    QTest::mouseRelease(target, Qt::LeftButton);
}

// Closes as a user would: the box's default button, Escape for a dialog, a menu closed.
void RealDialogs::closeWhatIsOpen()
{
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        ++modalsClosed;
        return;
    }
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || (leaveOpen && leaveOpen(modal)))
        return;
    // A window manager hands the activation back to the window under the box; the
    // offscreen platform has none, so do its part.
    QPointer<QWidget> under = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        if (QAbstractButton *b = box->defaultButton() ? box->defaultButton() : box->buttons().value(0))
            b->click();
        ++modalsClosed;
    } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        dialog->reject();
        ++modalsClosed;
    }
    QTimer::singleShot(0, this, [under] {
        if (under && !QApplication::activeModalWidget())
            under->activateWindow();
    });
}
