/*
 * Arranges the child windows of a QMdiArea for a window menu: tiling, cascading, lining up
 * minimised windows, minimising all, and listing the windows as checkable menu entries. For tiling
 * and cascading, WindowArrangement receives a count or a list of sizes plus the viewport rectangle
 * and returns one rectangle per window, in the same order. These functions then apply those
 * rectangles to the windows.
 */
#include "gui/app/windowcommands.h"

#include "gui/shell/windowarrangement.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace WindowCommands {

void tile(QMdiArea *area, bool sideBySide)
{
    // Only visible, non-minimised windows are tiled; minimised ones keep the places arrangeIcons
    // gives them.
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *w : area->subWindowList())
        if (!w->isMinimized() && w->isVisible())
            windows << w;
    // With nothing to tile, WindowArrangement is never asked for zero rectangles.
    if (windows.isEmpty())
        return;
    // Leave room for the icons of minimised windows along the bottom.
    QRect rect = area->viewport()->rect();
    bool anyMinimised = false;
    for (QMdiSubWindow *w : area->subWindowList())
        anyMinimised = anyMinimised || w->isMinimized();
    // The reserved strip is two text lines high; with a font height of 15 the tiles end 30 pixels
    // above the viewport's bottom.
    if (anyMinimised)
        rect.setBottom(rect.bottom() - area->fontMetrics().height() * 2);
    // rects is indexed in step with windows, so it must hold at least windows.size() rectangles.
    const QList<QRect> rects = WindowArrangement::tile(int(windows.size()), rect, sideBySide);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        // A maximised window is brought back to normal before its geometry is set.
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(rects[i]);
    }
}

void cascade(QMdiArea *area)
{
    // Qt's own cascade also shrinks every window; here each keeps its size and only moves.
    QList<QMdiSubWindow *> windows;
    // Stacking order lists the topmost window last, so raising each in turn below keeps the stack
    // as it was, with the last window on top.
    for (QMdiSubWindow *w : area->subWindowList(QMdiArea::StackingOrder))
        if (!w->isMinimized() && w->isVisible())
            windows << w;
    QList<QSize> sizes;
    // Maximised windows are restored before their size is read, so the cascade uses their normal
    // sizes.
    for (QMdiSubWindow *w : windows) {
        if (w->isMaximized())
            w->showNormal();
        sizes << w->size();
    }
    // The offset is the top contents margin of the first window, at least 20 pixels; an empty list
    // gives 0 and so 20.
    const int step = windows.isEmpty() ? 0 : windows.first()->contentsMargins().top();
    const QList<QRect> rects = WindowArrangement::cascade(sizes, area->viewport()->rect(), qMax(step, 20));
    for (qsizetype i = 0; i < windows.size(); ++i) {
        // Only the top-left corner is applied; every window keeps the size read above.
        windows[i]->move(rects[i].topLeft());
        windows[i]->raise();
    }
}

void arrangeIcons(QMdiArea *area)
{
    const QRect rect = area->viewport()->rect();
    int x = rect.left();
    // y starts one past the bottom edge; each row sits one window height above it.
    int y = rect.bottom() + 1;
    for (QMdiSubWindow *w : area->subWindowList()) {
        if (!w->isMinimized())
            continue;
        const QSize s = w->size();
        // When a window would cross the right edge and the row already holds one, a new row starts
        // one window height higher; a window wider than the viewport alone on a row stays there.
        if (x > rect.left() && x + s.width() > rect.right())
            x = rect.left(), y -= s.height();
        // The very first window moves up by its own height, e.g. bottom 399 and height 30: y goes
        // from 400 to 370, so it covers 370 to 399. After a wrap y is no longer bottom + 1, so
        // this never subtracts twice.
        if (x == rect.left() && y == rect.bottom() + 1)
            y -= s.height();
        w->move(x, y);
        x += s.width();
    }
}

void minimizeAll(QMdiArea *area)
{
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    // Minimised from the newest window back to the oldest.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        (*it)->showMinimized();
}

void listWindows(QMenu *menu, const QList<QAction *> &commands, QMdiArea *area)
{
    // Every action that is not one of the commands is removed and deleted later, which drops the
    // separator and window entries of the previous call before the list is built again.
    for (QAction *a : menu->actions())
        if (!commands.contains(a))
            menu->removeAction(a), a->deleteLater();
    const QList<QMdiSubWindow *> windows = area->subWindowList();
    if (windows.isEmpty())
        return;
    // The separator is added only when there is at least one window.
    menu->addSeparator();
    int n = 0;
    for (QMdiSubWindow *w : windows) {
        ++n;
        // Only the first nine entries get a mnemonic on their number, &1 to &9; from 10 on the
        // number is plain text.
        const QString text = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(w->windowTitle())
                                    : QStringLiteral("%1 %2").arg(n).arg(w->windowTitle());
        QAction *a = menu->addAction(text);
        a->setCheckable(true);
        // Only the active subwindow's entry is checked; with no active window, none is.
        a->setChecked(w == area->activeSubWindow());
        // The window is held by a QPointer, so an entry whose window has closed since does
        // nothing; area is the connection's context, so the connection ends with the area.
        QObject::connect(a, &QAction::triggered, area, [area, w = QPointer<QMdiSubWindow>(w)] {
            if (!w)
                return;
            if (w->isMinimized())
                w->showNormal();
            area->setActiveSubWindow(w);
        });
    }
}

} // namespace WindowCommands
