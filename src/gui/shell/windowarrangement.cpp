/*
 * Pure geometry for arranging child windows: cascade steps rectangles diagonally and wraps them,
 * tile splits an area into equal strips, and fitInside shifts a rectangle into an area.
 */
#include "gui/shell/windowarrangement.h"

#include <algorithm>

namespace WindowArrangement {

QList<QRect> cascade(const QList<QSize> &sizes, const QRect &area, int step)
{
    QList<QRect> out;
    QPoint at = area.topLeft();
    for (const QSize &s : sizes) {
        // A window already at the top left stays there even when it is larger than the area.
        // right()+1 and bottom()+1 are the first pixels past the area.
        if (at != area.topLeft() &&
            (at.x() + s.width() > area.right() + 1 || at.y() + s.height() > area.bottom() + 1))
            at = area.topLeft();
        out.append(QRect(at, s));
        at += QPoint(step, step);
    }
    return out;
}

QList<QRect> tile(int count, const QRect &area, bool sideBySide)
{
    QList<QRect> out;
    for (int i = 0; i < count; ++i) {
        if (sideBySide) {
            // Edges come from i*width/count, so the last strip takes the remainder: a width of 100
            // in 3 parts gives edges 0, 33, 66 and 100, and strip widths 33, 33 and 34.
            const int x0 = area.left() + area.width() * i / count;
            const int x1 = area.left() + area.width() * (i + 1) / count;
            out.append(QRect(x0, area.top(), x1 - x0, area.height()));
        } else {
            const int y0 = area.top() + area.height() * i / count;
            const int y1 = area.top() + area.height() * (i + 1) / count;
            out.append(QRect(area.left(), y0, area.width(), y1 - y0));
        }
    }
    return out;
}

QRect fitInside(const QRect &rect, const QRect &area)
{
    QRect r = rect;
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

} // namespace WindowArrangement
