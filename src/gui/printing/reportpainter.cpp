/*
 * Paints report pages, whose items are placed in millimetres, onto printers and PDF writers. print
 * and writePdf first give the device an A4 portrait layout with zero margins and build a
 * FontTextMeasure on it, so that the PageMaker lays lines out with that device's metrics. They
 * then switch the layout to the pages' own paper and paint every page. paintPage turns millimetres
 * into device dots through the logical DPI.
 */
#include "gui/printing/reportpainter.h"

#include "core/text/apperror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace {

// Dots per millimetre are the DPI divided by this; at 600 dpi that is about 23.6.
constexpr double mmPerInch = 25.4;

// With no margins, device coordinates start at the paper's corner, which is where the items'
// millimetre rectangles are measured from.
QPageLayout layoutFor(const QSizeF &paperMm)
{
    const QPageSize size(paperMm, QPageSize::Millimeter);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The device is set up without margins: its origin is the paper's corner.
void paintAll(QPagedPaintDevice &device, const Report::Pages &pages)
{
    QPainter painter(&device);
    for (int i = 0; i < pages.pages.size(); ++i) {
        // A new page is opened before every page but the first, so n pages give n sheets; with no
        // pages, only the painter is opened.
        if (i > 0)
            device.newPage();
        ReportPainter::paintPage(painter, pages, i);
    }
}

} // namespace

// Dots per millimetre come from the device's vertical logical DPI and are fixed at construction.
FontTextMeasure::FontTextMeasure(const QFont &font, const QPaintDevice *device)
    : m_metrics(font, device), m_dotsPerMm(device->logicalDpiY() / mmPerInch)
{
}

double FontTextMeasure::widthMm(const QString &text) const
{
    // The advance is in device dots; at 600 dpi, 236 dots give 10 mm.
    return m_metrics.horizontalAdvance(text) / m_dotsPerMm;
}

double FontTextMeasure::lineHeightMm() const
{
    return m_metrics.height() / m_dotsPerMm;
}

namespace ReportPainter {

QFont reportFont(const QString &family, double pointSize)
{
    QFont font(family);
    // Arial is not on a Linux desktop; Liberation Sans has the same metrics.
    font.setStyleHint(QFont::SansSerif);
    if (!QFontDatabase::hasFamily(family) && QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        font.setFamily(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(pointSize);
    return font;
}

void paintPage(QPainter &painter, const Report::Pages &pages, int pageIndex)
{
    const Report::Page &page = pages.pages.at(pageIndex);
    QPaintDevice *device = painter.device();
    const double dotsX = device->logicalDpiX() / mmPerInch;
    const double dotsY = device->logicalDpiY() / mmPerInch;
    auto toDevice = [&](const QRectF &mm) {
        return QRectF(mm.left() * dotsX, mm.top() * dotsY, mm.width() * dotsX, mm.height() * dotsY);
    };
    // save and restore leave the caller's pen and font as they were, so pages can be painted one
    // after another on one painter.
    painter.save();
    painter.setFont(reportFont(pages.fontFamily, pages.fontPointSize));
    QPen rule(Qt::black);
    rule.setWidthF(0.3 * dotsY); // a hairline that prints
    // Line spacing comes from the pages, not from the font, so lines land where the layout put
    // them.
    const double lineHeight = pages.lineHeightMm * dotsY;
    for (const Report::Item &item : page.items) {
        const QRectF r = toDevice(item.rect);
        if (item.kind == Report::Item::Kind::Rule) {
            painter.setPen(rule);
            // A rule is a horizontal line through the vertical centre of its rectangle.
            painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
            continue;
        }
        painter.setPen(Qt::black);
        // The box is drawn twice as wide, growing away from its aligned edge, so that a line
        // measured to fit never wraps or clips in the painter.
        const bool right = item.alignment == Report::Alignment::Right;
        for (int i = 0; i < item.lines.size(); ++i) {
            // An empty line draws nothing but still takes its slot, because the offset uses i.
            if (item.lines.at(i).isEmpty())
                continue;
            // For a right-aligned item with a left edge of 100 and a width of 30, the box runs
            // from 70 to 130 and the text ends at 130.
            const QRectF line(right ? r.right() - 2 * r.width() : r.left(), r.top() + i * lineHeight,
                              2 * r.width(), lineHeight);
            painter.drawText(
                line, int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop) | Qt::TextSingleLine,
                item.lines.at(i));
        }
    }
    painter.restore();
}

void setUpPrinter(QPrinter &printer)
{
    // Full-page mode places the origin at the paper's corner, not at the printable area.
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(QSizeF(210, 297)));
}

FontTextMeasure measureFor(const QPaintDevice *device)
{
    return FontTextMeasure(reportFont(QStringLiteral("Arial"), 10), device);
}

void paint(QPrinter &printer, const Report::Pages &pages)
{
    printer.setDocName(pages.title);
    printer.setPageLayout(layoutFor(pages.paper));
    paintAll(printer, pages);
}

Report::Pages print(QPrinter &printer, const PageMaker &make)
{
    setUpPrinter(printer);
    const Report::Pages pages = make(measureFor(&printer));
    paint(printer, pages);
    return pages;
}

Report::Pages writePdf(const QString &path, const PageMaker &make)
{
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Velmora"));
    // The measure is made after this, so the layout is done at 600 dpi.
    writer.setResolution(600);
    writer.setPageLayout(layoutFor(QSizeF(210, 297)));
    const Report::Pages pages = make(measureFor(&writer));
    writer.setTitle(pages.title);
    // The A4 layout only served the measuring; the pages' own paper is set before painting.
    writer.setPageLayout(layoutFor(pages.paper));
    paintAll(writer, pages);
    // The painter of paintAll has ended by here; a file missing now raises AppError naming the
    // path with native separators.
    if (!QFile::exists(path))
        throw AppError(
            QCoreApplication::translate("ReportPainter", "Die Datei %1 kann nicht geschrieben werden.")
                .arg(QDir::toNativeSeparators(path)));
    return pages;
}

} // namespace ReportPainter
