#pragma once

#include <QColor>
#include <functional>

class QPalette;
class QWidget;

// Colours of our own that stay readable whatever palette the desktop gives (high contrast
// included), and colours taken from the palette that follow it when it changes.
namespace Contrast {

// The contrast ratio of two colours, 1 (same) to 21 (black on white), as accessibility
// guidelines measure it.
double ratio(const QColor &a, const QColor &b);

// wanted, darkened on a light background or lightened on a dark one until it stands out from
// background by at least least (4.5 is what normal-sized text needs).
QColor readable(const QColor &wanted, const QColor &background, double least = 4.5);

// For a box the program writes on the button face: base and text from the face's colours,
// the pair the palette makes readable.
void onButtonFace(QPalette &palette);

// Runs adjust on a copy of the application's palette for w and gives w the result: now, and
// again whenever the application's palette changes while the program runs.
void follow(QWidget *w, std::function<void(QPalette &)> adjust);

} // namespace Contrast
