#include "gui/shell/windowregistry.h"

#include "gui/services/bodyfit.h"
#include "gui/services/dialogs.h"
#include "gui/services/guard.h"
#include "gui/shell/windowarrangement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QSet>

#include <array>

namespace {

std::array<QPointer<QWidget>, size_t(Slot::Count)> &registrySlots()
{
    static std::array<QPointer<QWidget>, size_t(Slot::Count)> s;
    return s;
}

// Windows the registry made, and those of them closed for good. Membership is decided by
// address alone, so a reference to a window already freed is answered without touching it.
QSet<const QObject *> &liveWindows()
{
    static QSet<const QObject *> s;
    return s;
}

QSet<const QObject *> &closedWindows()
{
    static QSet<const QObject *> s;
    return s;
}

// Hourglass while a window is being made; back to normal on every path.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

namespace WindowRegistry {

QWidget *window(Slot slot)
{
    QWidget *w = registrySlots()[size_t(slot)];
    return WindowIsAlive(w) ? w : nullptr;
}

bool WindowIsAlive(const QWidget *w)
{
    return w && liveWindows().contains(w) && !closedWindows().contains(w);
}

void track(QWidget *w)
{
    if (!w || liveWindows().contains(w))
        return;
    liveWindows().insert(w);
    QObject::connect(w, &QObject::destroyed, [w](QObject *) {
        liveWindows().remove(w);
        closedWindows().remove(w);
    });
}

QWidget *ShowAsChild(Slot slot, QMdiArea *area, const std::function<QWidget *()> &factory)
{
    QWidget *w = nullptr;
    {
        WaitCursor wait;
        w = window(slot);
        if (!w) {
            w = factory();
            track(w);
            // The window's own size is its client area; the frame grows around it. It is
            // sized before it is shown: shown beside a maximised window it comes up
            // maximised too, and must still return to this size.
            const QSize designed = w->size();
            const bool sized = w->testAttribute(Qt::WA_Resized);
            auto *frame = new ChildFrame;
            frame->setWidget(w);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            // Not yet parented, w would only offer the application's icon, which is Qt's
            // own until one is set; the program's window carries ours.
            frame->setWindowIcon(w->testAttribute(Qt::WA_SetWindowIcon) ? w->windowIcon()
                                                                        : area->window()->windowIcon());
            area->addSubWindow(frame);
            if (sized)
                frame->resize(designed.grownBy(frame->contentsMargins()));
            registrySlots()[size_t(slot)] = w;
            frame->show();
            BodyFit::fitScrollBox(w);
            // A new window opens where the user sees all of it.
            if (!(frame->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
                frame->move(
                    WindowArrangement::fitInside(frame->geometry(), area->viewport()->rect()).topLeft());
        }
    }
    if (QMdiSubWindow *frame = subWindowOf(w)) {
        if (frame->isMinimized())
            frame->showNormal();
        area->setActiveSubWindow(frame);
        frame->raise();
    } else {
        w->show();
        w->raise();
    }
    return w;
}

int ShowAsModal(Slot slot, const std::function<QDialog *()> &factory)
{
    QDialog *dialog = nullptr;
    {
        WaitCursor wait;
        dialog = qobject_cast<QDialog *>(window(slot));
        if (!dialog) {
            dialog = factory();
            track(dialog);
            registrySlots()[size_t(slot)] = dialog;
        }
        if (dialog->isMinimized())
            dialog->showNormal();
        dialog->hide();
    }
    int result = QDialog::Rejected;
    try {
        result = Dialogs::instance().runModal(dialog);
    } catch (...) {
        registrySlots()[size_t(slot)] = nullptr;
        delete dialog;
        throw;
    }
    registrySlots()[size_t(slot)] = nullptr;
    delete dialog;
    return result;
}

void release(const QWidget *w)
{
    if (!w)
        return;
    if (liveWindows().contains(w))
        closedWindows().insert(w);
    for (auto &s : registrySlots())
        if (s == w)
            s = nullptr;
}

QMdiSubWindow *subWindowOf(const QWidget *w)
{
    return w ? qobject_cast<QMdiSubWindow *>(w->parentWidget()) : nullptr;
}

void closeWindow(QWidget *w)
{
    if (QMdiSubWindow *frame = subWindowOf(w))
        frame->close();
    else if (w)
        w->close();
}

} // namespace WindowRegistry

namespace {

// Qt words the frame's system menu once, in the language of the moment, and never again;
// these are its source texts, so that the menu can follow a change of language.
constexpr const char *kSystemMenuTexts[] = {"&Restore",  "&Move",        "&Size", "Mi&nimize",
                                            "Ma&ximize", "Stay on &Top", "&Close"};
const char *const SourceTextProperty = "sourceText";

QString qtText(const char *source)
{
    return QCoreApplication::translate("QMdiSubWindow", source);
}

} // namespace

ChildFrame::ChildFrame(QWidget *parent) : QMdiSubWindow(parent)
{
    if (QMenu *menu = systemMenu())
        for (QAction *action : menu->actions())
            for (const char *source : kSystemMenuTexts)
                if (action->text() == qtText(source))
                    action->setProperty(SourceTextProperty, QByteArray(source));
}

void ChildFrame::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && systemMenu())
        Guard::run(
            [this] {
                for (QAction *action : systemMenu()->actions())
                    if (const QByteArray source = action->property(SourceTextProperty).toByteArray();
                        !source.isEmpty())
                        action->setText(qtText(source.constData()));
            },
            this);
    QMdiSubWindow::changeEvent(event);
}

void ChildFrame::closeEvent(QCloseEvent *event)
{
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted())
        WindowRegistry::release(widget());
}
