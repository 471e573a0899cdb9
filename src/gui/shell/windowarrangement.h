#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where the window commands put the child windows, worked out without any window.
namespace WindowArrangement {

// Cascade: each window keeps its size and moves step pixels right and down from the one
// before; a window that would leave the area starts again at the top left.
QList<QRect> cascade(const QList<QSize> &sizes, const QRect &area, int step);

// Side by side (true) or one below the other (false), sharing the area evenly.
QList<QRect> tile(int count, const QRect &area, bool sideBySide);

// rect moved (never resized) so that it lies inside area; a rect larger than the area
// keeps its top left corner in it.
QRect fitInside(const QRect &rect, const QRect &area);

} // namespace WindowArrangement
