/*
 * Computes the size a body needs below a top area and grows a window, or the MDI frame holding it,
 * to at least that size, never shrinking it.
 */
#include "gui/platform/bodyfit.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace BodyFit {

QSize needed(int topHeight, const QWidget *body)
{
    const QSize hint = body->minimumSizeHint();
    return {hint.width(), topHeight + hint.height()};
}

void growTo(QWidget *window, const QSize &needed)
{
    // Per axis only the shortfall counts: needed 400x300 against a 500x250 window gives a growth
    // of 0x50.
    const QSize grow = needed.expandedTo(window->size()) - window->size();
    if (grow.width() <= 0 && grow.height() <= 0)
        return;
    // A child window's size is its frame's business.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
        frame && frame->widget() == window)
        frame->resize(frame->size() + grow);
    else
        window->resize(window->size() + grow);
}

} // namespace BodyFit
