#pragma once

#include "core/report/pages.h"
#include "core/report/textmeasure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <functional>

class QPagedPaintDevice;
class QPainter;

// Painting the report's pages and writing them as PDF: Qt Gui only, so that the command
// line writes a sheet without the widget and print libraries. Printers are the GUI's.

// Measures report text with the font the pages are painted in, at the device's
// resolution, so that lines land where the page structure says.
class FontTextMeasure : public Report::TextMeasure
{
public:
    FontTextMeasure(const QFont &font, const QPaintDevice *device);
    double widthMm(const QString &text) const override;
    double lineHeightMm() const override;

private:
    QFontMetricsF m_metrics;
    double m_dotsPerMm;
    // A sheet measures the same captions, codes and amounts over and over; shaping them
    // once is enough. Bounded, since names and descriptions rarely repeat.
    mutable QHash<QString, double> m_widths;
};

namespace ReportPainter {

// The report font: the definition's family (Arial) or its metric twin, at its size.
QFont reportFont(const QString &family, double pointSize);

// Paints one page of pages onto painter, whose device is a page of pages.paper, in font
// (reportFont() of the pages' family and size; made once for many pages).
void paintPage(QPainter &painter, const Report::Pages &pages, int pageIndex, const QFont &font);

// A page of paperMm, portrait, without margins of the device's own: the page structure
// holds them, and the device's origin is the paper's corner.
QPageLayout pageLayout(const QSizeF &paperMm);
// A text measure for the report font on that device.
FontTextMeasure measureFor(const QPaintDevice *device);
// Paints every page onto a device set up with pageLayout(), one sheet each. False when
// the device refused to begin, to start a page or to finish.
bool paintAll(QPagedPaintDevice &device, const Report::Pages &pages);

// Lays out pages for a device: it receives the device's own text measure.
using PageMaker = std::function<Report::Pages(const Report::TextMeasure &)>;

// Lays the pages out with the font metrics of a PDF page (A4 until the pages name their
// paper) and writes them into a PDF file, one sheet each; raises AppError when the file
// cannot be written, and an old file then stays as it was. Errors of make propagate
// before anything is written. Returns the pages written.
Report::Pages writePdf(const QString &path, const PageMaker &make);

} // namespace ReportPainter
