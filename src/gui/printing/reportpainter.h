#pragma once

#include "core/report/pages.h"
#include "core/report/textmeasure.h"

#include <QFont>
#include <QFontMetricsF>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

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
};

namespace ReportPainter {

// The report font: the definition's family (Arial) or its metric twin, at its size.
QFont reportFont(const QString &family, double pointSize);

// Paints one page of pages onto painter, whose device is a page of pages.paper.
void paintPage(QPainter &painter, const Report::Pages &pages, int pageIndex);

// A4 portrait without margins of the printer's own: the page structure holds them.
void setUpPrinter(QPrinter &printer);
// A text measure for the report font on that device.
FontTextMeasure measureFor(const QPaintDevice *device);
// Paints pages laid out before onto the printer, one sheet each; the job is titled as
// the report.
void paint(QPrinter &printer, const Report::Pages &pages);

// Lays out pages for a device: it receives the device's own text measure.
using PageMaker = std::function<Report::Pages(const Report::TextMeasure &)>;

// Sets the printer up for the report (A4 portrait, no margins of its own: the page
// structure holds them; the job titled as the report), lays the pages out with the
// printer's font metrics and paints them, one sheet each. Errors of make propagate
// before anything is painted. Returns the pages painted.
Report::Pages print(QPrinter &printer, const PageMaker &make);

// The same into a PDF file; raises AppError when the file cannot be written.
Report::Pages writePdf(const QString &path, const PageMaker &make);

} // namespace ReportPainter
