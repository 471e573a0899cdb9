/*
 * Shows a busy animation: two sheets fly in arcs from a left folder to a right folder. A 60 ms
 * timer steps through 24 frames, about 1.4 s per pass. The widget keeps a fixed 60 px height and
 * keeps its room when hidden, and it paints nothing while not running.
 */
#include "gui/services/busyanimation.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr int Frames = 24;

void paintFolder(QPainter &p, const QRectF &r, const QColor &colour)
{
    QPainterPath tab;
    tab.addRoundedRect(QRectF(r.left(), r.top() - 5, r.width() * 0.4, 8), 2, 2);
    p.fillPath(tab, colour.darker(115));
    QPainterPath body;
    body.addRoundedRect(r, 3, 3);
    p.fillPath(body, colour);
}

} // namespace

BusyAnimation::BusyAnimation(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A hidden animation keeps its place, so the layout around it does not jump.
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    setFixedHeight(60);
    m_timer.setInterval(60);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % Frames;
        update();
    });
}

void BusyAnimation::start()
{
    // Each start begins the pass from the left folder.
    m_frame = 0;
    m_timer.start();
    update();
}

void BusyAnimation::stop()
{
    m_timer.stop();
    // One more repaint, after which paintEvent draws nothing if the widget no longer counts as
    // running.
    update();
}

void BusyAnimation::paintEvent(QPaintEvent *)
{
    if (!isRunning())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor folder = palette().color(QPalette::Highlight).lighter(150);
    const qreal w = 40, h = 24, y = height() - h - 6;
    // Both folders are centred around the middle with their outer edges 220 px apart, 6 px above
    // the bottom.
    const QRectF from(width() / 2.0 - 110, y, w, h);
    const QRectF to(width() / 2.0 + 110 - w, y, w, h);
    paintFolder(p, from, folder);
    paintFolder(p, to, folder);

    // Two sheets half a loop apart, each on an arc from one folder to the other.
    for (int sheet = 0; sheet < 2; ++sheet) {
        // The second sheet runs 12 frames ahead; at frame 5 the sheets are at t 5/24 and 17/24.
        const qreal t = qreal((m_frame + sheet * Frames / 2) % Frames) / Frames;
        const qreal x = from.center().x() + t * (to.center().x() - from.center().x());
        // The lift is 0 at both folders and 16 px halfway between them.
        const qreal lift = qSin(t * M_PI) * 16;
        const QRectF page(x - 7, from.top() - 4 - lift, 14, 18);
        p.save();
        p.translate(page.center());
        // Each sheet tilts from -20° to +20° about its own centre as it travels.
        p.rotate(-20 + 40 * t);
        p.translate(-page.center());
        p.setPen(palette().color(QPalette::Mid));
        p.setBrush(palette().color(QPalette::Base));
        p.drawRect(page);
        for (int line = 0; line < 3; ++line)
            p.drawLine(QPointF(page.left() + 3, page.top() + 5 + 4 * line),
                       QPointF(page.right() - 3, page.top() + 5 + 4 * line));
        p.restore();
    }
}
