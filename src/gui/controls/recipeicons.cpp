/*
 * Draws the four 18-by-18 glyphs of the recipe windows with a QPainter and wraps each one in a
 * QIcon. Every public function starts from canvas() and paints with antialiasing. It ends the
 * painter so the pixmap is finished before QIcon takes it. calculate() adds its arrow tips through
 * arrowHead.
 */
#include "gui/controls/recipeicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace RecipeIcons {

namespace {
QPixmap canvas()
{
    QPixmap pm(18, 18);
    // Transparent first: a new pixmap's pixels are undefined, and every glyph leaves its corners
    // unpainted.
    pm.fill(Qt::transparent);
    return pm;
}

void arrowHead(QPainter &p, QPointF tip, qreal angleDegrees)
{
    // save and restore keep this translation and rotation out of the caller's later drawing.
    p.save();
    p.translate(tip);
    p.rotate(angleDegrees);
    // A triangle pointing along +x, with its tip at the origin and its base 5 px back and 7 px
    // wide. The rotation turns it to angleDegrees.
    QPainterPath head;
    head.moveTo(0, 0);
    head.lineTo(-5, -3.5);
    head.lineTo(-5, 3.5);
    head.closeSubpath();
    // Filled in the pen colour with no outline, so the head matches the arc it ends.
    p.fillPath(head, p.pen().color());
    p.restore();
}
} // namespace

QIcon calculate()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1e, 0x9e, 0x3c), 2.2));
    const QRectF circle(3, 3, 12, 12);
    // Angles are in sixteenths of a degree. Arcs over 20–160 and 200–340 degrees leave two
    // 40-degree gaps, at the left and right of the circle.
    p.drawArc(circle, 20 * 16, 140 * 16);
    p.drawArc(circle, 200 * 16, 140 * 16);
    // One tip sits at each gap, beside the arcs' ends, and both point counterclockwise on screen.
    arrowHead(p, QPointF(3.6, 11.5), 100);
    arrowHead(p, QPointF(14.4, 6.5), -80);
    p.end();
    return QIcon(pm);
}

QIcon question()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2b, 0x5c, 0xb8));
    // The disc has no outline; the pen turns white afterwards only for the mark.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, 16, 16));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    // Pixel size, not point size, so the mark fills the 16-pixel disc on any screen resolution.
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(QRectF(1, 1, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    p.end();
    return QIcon(pm);
}

QIcon printer()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    // Half-pixel coordinates put 1-px pen lines on whole pixels, keeping them sharp under
    // antialiasing.
    p.drawRect(QRectF(5.5, 1.5, 7, 5)); // paper in
    p.setBrush(QColor(0x90, 0x90, 0x98));
    p.drawRoundedRect(QRectF(1.5, 6.5, 15, 7), 1.5, 1.5); // body
    p.setBrush(Qt::white);
    // Drawn after the body, so this sheet covers the body's lower edge.
    p.drawRect(QRectF(4.5, 11.5, 9, 5)); // paper out
    p.setBrush(QColor(0x1e, 0x9e, 0x3c));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(13, 8, 2, 2));
    p.end();
    return QIcon(pm);
}

QIcon copy()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(QColor(0xe8, 0xe8, 0xf0));
    p.drawRect(QRectF(1.5, 1.5, 9, 11)); // the template
    p.setBrush(Qt::white);
    // Drawn second and offset down-right, so it lies over the template.
    p.drawRect(QRectF(6.5, 5.5, 9, 11)); // the copy in front
    p.setPen(QPen(QColor(0x1e, 0x5e, 0xb4), 1));
    for (qreal y : {8.5, 11.0, 13.5})
        p.drawLine(QPointF(8.5, y), QPointF(13.5, y));
    p.end();
    return QIcon(pm);
}

} // namespace RecipeIcons
