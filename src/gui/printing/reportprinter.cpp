/*
 * On the printer side, setUpPrinter comes before layout, and paint then titles the job, switches
 * to the pages' paper and hands the painting to ReportPainter.
 */
#include "gui/printing/reportprinter.h"

#include "render/reportpainter.h"

#include <QPrinter>

namespace ReportPrinter {

void setUpPrinter(QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(ReportPainter::pageLayout(QSizeF(210, 297)));
}

void paint(QPrinter &printer, const Report::Pages &pages)
{
    printer.setDocName(pages.title);
    printer.setPageLayout(ReportPainter::pageLayout(pages.paper));
    ReportPainter::paintAll(printer, pages);
}

} // namespace ReportPrinter
