#include "gui/services/bodyfit.h"

#include <QLayout>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QWidget>

namespace BodyFit {

QSize needed(int topHeight, const QWidget *body)
{
    const QSize hint = body->minimumSizeHint();
    return {hint.width(), topHeight + hint.height()};
}

void growTo(QWidget *window, const QSize &needed)
{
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

void fitScrollBox(QWidget *window)
{
    auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("ScrollBox"));
    if (!scroll || !scroll->widget() || !window->layout())
        return;
    // A maximised window has the size of the area, whatever its body needs.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
        frame ? frame->isMaximized() : window->isMaximized())
        return;
    // Measured as laid out: the margins, the box's frame and the navigator row around the
    // body differ with style, font and scale, and no estimate made before showing knew them.
    window->layout()->activate();
    QSize body = scroll->widget()->minimumSizeHint();
    // A wrapping label needs more height the narrower it is: asked at the width it has.
    if (scroll->widget()->hasHeightForWidth())
        body.setHeight(qMax(body.height(), scroll->widget()->heightForWidth(scroll->viewport()->width())));
    const QSize lack = (body - scroll->viewport()->size()).expandedTo(QSize(0, 0));
    if (lack.width() > 0 || lack.height() > 0)
        growTo(window, window->size() + lack);
}

void fitBody(QWidget *window, int topHeight, const QWidget *body)
{
    growTo(window, needed(topHeight, body));
    fitScrollBox(window);
}

} // namespace BodyFit
