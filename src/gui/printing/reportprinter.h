#pragma once

#include "core/report/pages.h"

class QPrinter;

// The report's pages on a printer (the preview's and the print dialog's); the painting
// itself is ReportPainter's, shared with the PDF file of the command line.
namespace ReportPrinter {

// A4 portrait without margins of the printer's own: the page structure holds them.
void setUpPrinter(QPrinter &printer);

// Paints pages laid out before onto the printer, one sheet each; the job is titled as
// the report.
void paint(QPrinter &printer, const Report::Pages &pages);

} // namespace ReportPrinter
