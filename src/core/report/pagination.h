#pragma once

#include "core/report/pages.h"
#include "core/report/reportdefinition.h"
#include "core/report/textmeasure.h"

#include <QDateTime>

class DataSet;

namespace Report {

// Lays the report out on pages. rows (open, or nullptr for none) is walked from its first
// row to its end with first() and next(), so whoever follows that data set follows the
// print; it is left at its end. now gives the printed date and time.
//
// The title prints at the top of the first page, the page footer at the bottom of every
// page with that page's number. Per row the detail band prints, then each sub-detail band.
// A band that does not fit in the space left moves to the next page; only a band taller
// than a whole page is split, between whole lines of its stretching boxes, and runs on over
// as many pages as it needs. An empty data set gives one page with title and footer when
// the definition prints if empty, and no page otherwise.
//
// Before-print steps run once for every band about to print; what they raise ends the
// pagination and leaves it.
Pages paginate(const Definition &definition, DataSet *rows, const TextMeasure &measure, const QDateTime &now);

} // namespace Report
