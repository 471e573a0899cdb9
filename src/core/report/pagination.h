#pragma once

#include "core/report/pages.h"
#include "core/report/reportdefinition.h"
#include "core/report/textmeasure.h"

#include <QDateTime>
#include <QDeadlineTimer>

#include <memory>

class DataSet;

namespace Report {

// Lays the report out on pages. rows (open, or nullptr for none) is walked from its first
// row to its end with first() and next() and left at its end; whoever follows that data
// set is told once, when the walk ends, where it stands (DataSet::ScrollBatch). now gives
// the printed date and time.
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

// The same pagination a row at a time, so that the first pages can be shown while the
// rest is laid out. Made, it has walked to the first row and begun the first page; the
// pages it gives are the same paginate() gives. What a before-print step raises comes out
// of the call that laid out that row, and the stream is done with then.
// definition and rows must outlive the stream. Each call that lays out rows tells the rows'
// followers once, at its end, where the data set stands.
class PageStream
{
public:
    PageStream(const Definition &definition, DataSet *rows, std::unique_ptr<TextMeasure> measure,
               const QDateTime &now);
    ~PageStream();
    PageStream(const PageStream &) = delete;
    PageStream &operator=(const PageStream &) = delete;

    // Every row laid out and the last page finished.
    bool atEnd() const;
    // Pages that later rows cannot change any more.
    int completePages() const;
    // Lays out up to count more rows.
    void layOutRows(int count);
    // Lays out rows until the deadline has passed (at least one while any is left).
    void layOutRowsUntil(const QDeadlineTimer &deadline);
    // Lays out rows until count pages are complete, or to the end.
    void layOutPages(int count);
    // The complete pages, with the report's title, paper and font.
    Pages pages() const;
    const Page &page(int index) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Report
