/*
 * Measures contrast between colours, shifts a colour towards black or white until it reaches a
 * wanted ratio, and keeps palette adjustments on widgets. follow() creates a Follower owned by the
 * widget; it filters the widget's palette-change events and reapplies the adjustment to a fresh
 * copy of the application palette.
 */
#include "gui/services/contrast.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <QtMath>

namespace {

// Relative luminance, 0 for black to 1 for white: each sRGB channel is linearised, then weighted,
// with green counting most.
double luminance(const QColor &c)
{
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// Applies its adjustment again after each change of the application's palette.
class Follower : public QObject
{
public:
    Follower(QWidget *w, std::function<void(QPalette &)> adjust)
        : QObject(w), m_widget(w), m_adjust(std::move(adjust))
    {
        w->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The widget's palette is resolved anew from the application's: ours goes on top.
        if (watched == m_widget && !m_applying &&
            (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange))
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        QPalette palette = QApplication::palette(m_widget);
        m_adjust(palette);
        // setPalette sends the widget a PaletteChange, and this flag stops eventFilter from
        // calling apply() again.
        m_applying = true;
        m_widget->setPalette(palette);
        m_applying = false;
    }

    QWidget *m_widget;
    bool m_applying = false;
    std::function<void(QPalette &)> m_adjust;
};

} // namespace

namespace Contrast {

double ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 offset keeps the ratio finite: black on white gives 1.05 / 0.05 = 21, and equal
    // colours give 1.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor readable(const QColor &wanted, const QColor &background, double least)
{
    // Mid-grey 128,128,128 has a luminance near 0.216, so it counts as light and the colour is
    // darkened.
    const bool dark = luminance(background) < 0.18;
    QColor c = wanted.toRgb();
    // Small steps keep the hue; black or white end the search in any case.
    for (int i = 0; i < 64 && ratio(c, background) < least; ++i)
        c = dark ? QColor(qMin(255, c.red() + 8), qMin(255, c.green() + 8), qMin(255, c.blue() + 8))
                 : QColor(qMax(0, c.red() - 8), qMax(0, c.green() - 8), qMax(0, c.blue() - 8));
    return c;
}

void onButtonFace(QPalette &palette)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Button));
        palette.setColor(group, QPalette::Text, palette.color(group, QPalette::ButtonText));
    }
}

void follow(QWidget *w, std::function<void(QPalette &)> adjust)
{
    new Follower(w, std::move(adjust));
}

} // namespace Contrast
