/*
 * Turns a report definition and a data set into pages. The first Title band goes on page 1, the
 * Detail band and then each SubDetail band print once per row, and the first PageFooter band goes
 * at the foot of every page. Paginator keeps the open page and the running height m_y: begin opens
 * the first page, each layOutRow prints one row's bands and moves on, and the last row closes the
 * pages. paginate does this in one go; PageStream keeps a Paginator alive and lays out rows in
 * steps, handing out only complete pages. A band taller than a page is split along its stretching
 * boxes.
 */
#include "core/report/pagination.h"

#include "core/dataset/dataset.h"
#include "core/text/numbertext.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace Report {

namespace {
// Millimetres summed from decimal positions carry rounding noise; what fits exactly fits.
constexpr double kTolerance = 1e-6;

// Digits after the point of a display format: "0.00" gives 2, and a format with no point gives 0.
int decimalsOf(const QString &format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(format.size() - point - 1);
}

// Only these numeric types are redone with an element's own decimals; any other value keeps the
// field's display text.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

struct LaidElement
{
    const Element *element = nullptr;
    QRectF rect; // in the band, the width settled
    QStringList lines;
};

struct LaidBand
{
    const Band *band = nullptr;
    QList<LaidElement> elements;
    double height = 0;
};

class Paginator
{
public:
    Paginator(const Definition &def, DataSet *rows, const TextMeasure &measure, const QDateTime &now)
        : m_def(def), m_rows(rows), m_measure(measure), m_lineHeight(measure.lineHeightMm()),
          m_date(QLocale().toString(now.date(), QLocale::ShortFormat)),
          m_time(QLocale().toString(now.time(), QLocale::ShortFormat))
    {
        // Only the first Title, Detail and PageFooter band count, while every SubDetail band is
        // kept in definition order. Label texts from all bands are gathered by element name, and a
        // later label replaces an earlier one with the same name.
        for (const Band &band : def.bands) {
            switch (band.kind) {
            case BandKind::Title:
                m_title = m_title ? m_title : &band;
                break;
            case BandKind::Detail:
                m_detail = m_detail ? m_detail : &band;
                break;
            case BandKind::SubDetail:
                m_subDetails << &band;
                break;
            case BandKind::PageFooter:
                m_footer = m_footer ? m_footer : &band;
                break;
            }
            for (const Element &e : band.elements)
                if (e.content == Content::Label)
                    m_labels.insert(e.name, e.text);
        }
        // The footer's space is kept free on every page. Example: on A4 with a 10 mm bottom margin
        // and an 8 mm footer, bands may reach down to 279 mm.
        m_bottom = def.paper.height() - def.margins.bottom() - (m_footer ? m_footer->height : 0.0);
    }

    // Sets out the pages' frame and the first page; false when there is nothing to print.
    bool begin()
    {
        m_out.title = m_def.title;
        m_out.paper = m_def.paper;
        m_out.fontFamily = m_def.fontFamily;
        m_out.fontPointSize = m_def.fontPointSize;
        m_out.lineHeightMm = m_lineHeight;

        Q_ASSERT(!m_rows || m_rows->isActive());
        bool empty = true;
        if (m_rows) {
            m_rows->first();
            empty = m_rows->isEof();
        }
        // With no rows there are two outcomes. Either no page is made, or, when the definition
        // prints when empty, one page with title and footer is finished at once. Both set m_done,
        // so layOutRow never touches a null data set.
        if (empty && !m_def.printIfEmpty) {
            m_done = true;
            return false;
        }
        startPage();
        if (empty)
            finish();
        return true;
    }

    // Lays out the row the data set stands on and moves on; the last row finishes the pages.
    void layOutRow()
    {
        if (m_done)
            return;
        if (m_detail)
            printBand(*m_detail);
        for (const Band *band : std::as_const(m_subDetails))
            printBand(*band);
        // The end is checked after moving on, so the last row's bands are followed at once by the
        // page footer.
        m_rows->next();
        if (m_rows->isEof())
            finish();
    }

    DataSet *rows() const { return m_rows; }
    bool done() const { return m_done; }
    // Pages no later row can change: all of them once done, else all but the open one.
    int completePages() const { return int(m_pages.size()) - (m_done ? 0 : 1); }
    const QList<Page> &pages() const { return m_pages; }
    const Pages &frame() const { return m_out; }

    Pages run()
    {
        if (begin())
            while (!m_done)
                layOutRow();
        Pages out = m_out;
        out.pages = std::move(m_pages);
        return out;
    }

private:
    void finish()
    {
        finishPage();
        m_done = true;
    }

    // The open page's number equals the page count, and PageNumber boxes show it.
    int pageNumber() const { return int(m_pages.size()); }
    Page &page() { return m_pages.last(); }
    double room() const { return m_bottom - m_y; }
    bool fits(double height) const { return height <= room() + kTolerance; }
    // The space of a page without title, between the top margin and the page footer.
    double pageSpace() const { return m_bottom - m_def.margins.top(); }
    // Nothing printed on the page yet: no band can do better on the next one.
    bool pageIsFresh() const { return m_y <= m_def.margins.top() + kTolerance; }

    void startPage()
    {
        Page p;
        p.number = int(m_pages.size()) + 1;
        m_pages << p;
        m_y = m_def.margins.top();
        // The title prints only on page 1 and only when its step allows it; the first band then
        // starts below it.
        if (m_title && p.number == 1) {
            QHash<QString, QString> fieldTexts;
            if (beforePrint(*m_title, fieldTexts)) {
                const LaidBand laid = layout(*m_title, fieldTexts);
                emitBand(laid, m_y, laid.height, {}, false);
                m_y += laid.height;
            }
        }
    }

    void finishPage()
    {
        if (!m_footer)
            return;
        QHash<QString, QString> fieldTexts;
        if (beforePrint(*m_footer, fieldTexts)) {
            const LaidBand laid = layout(*m_footer, fieldTexts);
            // The footer goes at m_bottom, in its reserved space, however far down the bands above
            // reached.
            emitBand(laid, m_bottom, laid.height, {}, false);
        }
    }

    void newPage()
    {
        finishPage();
        startPage();
    }

    // Runs the band's step; texts it set for this band's data-bound boxes go to fieldTexts,
    // the others are kept as labels. Returns whether the band prints.
    bool beforePrint(const Band &band, QHash<QString, QString> &fieldTexts)
    {
        if (!band.beforePrint)
            return true;
        // The step sees the band, the data set at its current row, and the current page number.
        BandPrint print(band, m_rows, pageNumber());
        band.beforePrint(print);
        // Texts for this band's own Field boxes apply to this printing only. Any other name goes
        // into m_labels and stays for every later band and page with a label of that name.
        for (auto it = print.texts().cbegin(); it != print.texts().cend(); ++it) {
            const auto own = std::find_if(band.elements.cbegin(), band.elements.cend(),
                                          [&](const Element &e) { return e.name == it.key(); });
            if (own != band.elements.cend() && own->content == Content::Field)
                fieldTexts.insert(it.key(), it.value());
            else
                m_labels.insert(it.key(), it.value());
        }
        return print.willPrint();
    }

    QString fieldText(const Element &e) const
    {
        if (!m_rows || m_rows->isEmpty())
            return QString();
        const DataField &f = m_rows->fieldByName(e.field);
        // The field's text is kept when the element asks for no format or for the field's own.
        // Otherwise a number is redone with the element's decimals and the local separator.
        // Example: 3.14159 with "0.00" becomes "3.14", then "3,14" where the separator is a comma.
        if (e.displayFormat.isEmpty() || e.displayFormat == f.displayFormat())
            return f.displayText();
        const QVariant v = f.value();
        if (v.isNull() || !isNumber(v))
            return f.displayText();
        QString s = QString::number(v.toDouble(), 'f', decimalsOf(e.displayFormat));
        return s.replace(QLatin1Char('.'), NumberText::decimalSeparator());
    }

    QString textOf(const Element &e, const QHash<QString, QString> &fieldTexts) const
    {
        switch (e.content) {
        case Content::Label:
            return m_labels.value(e.name);
        case Content::Field:
            // A text set by beforePrint wins over the data set's value.
            return fieldTexts.contains(e.name) ? fieldTexts.value(e.name) : fieldText(e);
        case Content::Date:
            return m_date;
        case Content::Time:
            return m_time;
        case Content::PageNumber:
            // Read at layout time, which is why a band moved to a new page is laid out again.
            return QString::number(pageNumber());
        case Content::Rule:
            break;
        }
        return QString();
    }

    double widestLine(const QStringList &lines) const
    {
        double width = 0;
        for (const QString &line : lines)
            width = std::max(width, m_measure.widthMm(line));
        return width;
    }

    // The width of a box away from its aligned edge.
    static void setWidth(QRectF &rect, double width, Alignment alignment)
    {
        // A right-aligned box keeps its right edge and changes size to the left; any other
        // alignment keeps the left edge.
        if (alignment == Alignment::Right)
            rect.setLeft(rect.right() - width);
        else
            rect.setWidth(width);
    }

    // moveDown: stretching boxes push the boxes below them down; a band split over pages
    // keeps its boxes in place.
    LaidBand layout(const Band &band, const QHash<QString, QString> &fieldTexts, bool moveDown = true) const
    {
        LaidBand laid;
        laid.band = &band;
        QList<double> growth;
        for (const Element &e : band.elements) {
            LaidElement le;
            le.element = &e;
            le.rect = e.rect;
            double grows = 0;
            if (e.content != Content::Rule) {
                const QString text = textOf(e, fieldTexts);
                if (e.autoWidth) {
                    // Not wrapped: each line break starts a line, and the box takes the widest
                    // line's width.
                    le.lines = splitLines(text);
                    setWidth(le.rect, widestLine(le.lines), e.alignment);
                } else if (e.wordWrap) {
                    // The box first widens to its widest unbroken line, held between its drawn
                    // width and maxWidth, then wraps. Example: drawn 40 mm, maxWidth 80 mm and a
                    // 60 mm line give a 60 mm box.
                    if (e.maxWidth > e.rect.width())
                        setWidth(le.rect,
                                 std::clamp(widestLine(splitLines(text)), e.rect.width(), e.maxWidth),
                                 e.alignment);
                    le.lines = wrapText(text, le.rect.width(), m_measure);
                } else {
                    le.lines = splitLines(text);
                }
                if (e.stretch) {
                    // The box grows by what its lines need beyond its drawn height. Example: 3
                    // lines of 5 mm in a 10 mm box grow it by 5 mm.
                    grows = std::max(0.0, double(le.lines.size()) * m_lineHeight - e.rect.height());
                } else {
                    // A fixed box keeps at least one line and drops the lines that do not fit.
                    // Example: 12 mm with 5 mm lines keeps 2.
                    const int room =
                        std::max(1, int(std::floor(e.rect.height() / m_lineHeight + kTolerance)));
                    if (le.lines.size() > room)
                        le.lines = le.lines.mid(0, room);
                }
            }
            laid.elements << le;
            growth << grows;
        }
        // Top to bottom, each box moves down as far as the lowest of the grown boxes above it
        // ends below its own place.
        QList<int> order(laid.elements.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&band](int a, int b) {
            return band.elements.at(a).rect.top() < band.elements.at(b).rect.top();
        });
        QList<double> shift(laid.elements.size(), 0.0);
        double grow = 0;
        // Example: A at 0–10 grows 5 mm. B at 12–20 lies below A and shifts 5 mm. C at 22–30 takes
        // the larger of A's 0 + 5 and B's 5 + 0, so it shifts 5 mm. The band grows by 5 mm.
        for (int i : std::as_const(order)) {
            if (moveDown)
                for (int j : std::as_const(order))
                    if (j != i &&
                        band.elements.at(j).rect.bottom() <= band.elements.at(i).rect.top() + kTolerance)
                        shift[i] = std::max(shift.at(i), shift.at(j) + growth.at(j));
            laid.elements[i].rect.translate(0, shift.at(i));
            grow = std::max(grow, shift.at(i) + growth.at(i));
        }
        // A caption ends one blank before its value begins.
        for (LaidElement &le : laid.elements) {
            if (le.element->before.isEmpty())
                continue;
            for (const LaidElement &value : std::as_const(laid.elements))
                if (value.element->name == le.element->before)
                    le.rect.moveRight(value.rect.left() - m_measure.widthMm(QStringLiteral(" ")));
        }
        laid.height = band.height + grow;
        return laid;
    }

    // Puts (a part of) a laid band at top. shown holds, per element, the range of lines of
    // a stretching box this part prints; empty for the whole band.
    void emitBand(const LaidBand &laid, double top, double height, const QList<std::pair<int, int>> &shown,
                  bool continued)
    {
        const double left = m_def.margins.left();
        page().bands << PlacedBand{laid.band->name, QRectF(left, top, m_def.bandWidth(), height), continued};
        for (int i = 0; i < laid.elements.size(); ++i) {
            const LaidElement &le = laid.elements.at(i);
            const Element &e = *le.element;
            Item item;
            item.element = e.name;
            item.band = laid.band->name;
            item.alignment = e.alignment;
            // Element rectangles are band-relative; the left margin and the band's top turn them
            // into page coordinates.
            item.rect = le.rect.translated(left, top);
            if (e.content == Content::Rule) {
                // A continued part repeats no rules and no fixed boxes; only stretching boxes
                // carry on with their further lines.
                if (continued)
                    continue;
                item.kind = Item::Kind::Rule;
            } else if (!shown.isEmpty() && e.stretch) {
                const auto [from, count] = shown.at(i);
                if (continued && count == 0)
                    continue;
                item.lines = le.lines.mid(from, count);
            } else {
                if (continued)
                    continue;
                item.lines = le.lines;
            }
            if (e.stretch) {
                const double linesHeight = double(item.lines.size()) * m_lineHeight;
                // In the first part a stretching box keeps at least its drawn height; a continued
                // part is only as tall as the lines it shows.
                item.rect.setHeight(continued ? linesHeight : std::max(e.rect.height(), linesHeight));
            }
            page().items << item;
        }
    }

    void printBand(const Band &band)
    {
        QHash<QString, QString> fieldTexts;
        if (!beforePrint(band, fieldTexts))
            return;
        LaidBand laid = layout(band, fieldTexts);
        // A band is split only when it would not fit even a whole page and holds a stretching box
        // of more than one line. Otherwise it moves to a new page, or is placed as it is when the
        // page is still empty.
        if (!fits(laid.height)) {
            if (laid.height > pageSpace() + kTolerance && canSplit(laid)) {
                split(band, fieldTexts);
                return;
            }
            if (!pageIsFresh()) {
                newPage();
                laid = layout(band, fieldTexts); // the page number has changed
            }
        }
        emitBand(laid, m_y, laid.height, {}, false);
        m_y += laid.height;
    }

    static bool canSplit(const LaidBand &laid)
    {
        return std::any_of(laid.elements.cbegin(), laid.elements.cend(),
                           [](const LaidElement &le) { return le.element->stretch && le.lines.size() > 1; });
    }

    // A band taller than a page: its fixed boxes and the first lines of its stretching
    // boxes where it begins, then the further lines page by page, never half a line.
    void split(const Band &band, const QHash<QString, QString> &fieldTexts)
    {
        // The opening part needs at least the band's drawn height. If that is not left and the
        // page holds something, it starts on a new page.
        if (!fits(band.height) && !pageIsFresh())
            newPage();
        bool first = true;
        QList<int> next(band.elements.size(), 0);
        for (;;) {
            // Laid out again each round for the current page number. Boxes keep their drawn
            // places, so every part repeats the space above a box.
            const LaidBand laid = layout(band, fieldTexts, false);
            QList<std::pair<int, int>> shown(laid.elements.size(), {0, 0});
            double height = first ? band.height : 0.0;
            bool progress = false;
            bool done = true;
            for (int i = 0; i < laid.elements.size(); ++i) {
                const LaidElement &le = laid.elements.at(i);
                if (!le.element->stretch)
                    continue;
                const int left = int(le.lines.size()) - next.at(i);
                const double top = le.rect.top();
                // pad is the band's space below the box, kept under the lines of every part.
                const double pad = std::max(0.0, band.height - le.rect.bottom());
                // Example: 50 mm of room, a box top at 10 mm, a 5 mm pad and 5 mm lines give
                // floor(35 / 5) = 7 lines here, or fewer if fewer remain.
                int count = int(std::floor((room() - top - pad) / m_lineHeight + kTolerance));
                count = std::clamp(count, 0, left);
                if (count == 0 && left > 0 && pageIsFresh() && !progress)
                    count = 1; // a line taller than a page still prints, once
                shown[i] = {next.at(i), count};
                if (count > 0) {
                    progress = true;
                    height = std::max(height, top + double(count) * m_lineHeight + pad);
                }
                next[i] += count;
                done = done && next.at(i) >= le.lines.size();
            }
            // Nothing could be placed yet lines remain, so the round is tried again on a new page.
            if (!progress && !done) {
                newPage();
                continue;
            }
            emitBand(laid, m_y, height, shown, !first);
            m_y += height;
            first = false;
            if (done)
                return;
            newPage();
        }
    }

    const Definition &m_def;
    DataSet *m_rows;
    const TextMeasure &m_measure;
    const double m_lineHeight;
    const QString m_date;
    const QString m_time;
    const Band *m_title = nullptr;
    const Band *m_detail = nullptr;
    QList<const Band *> m_subDetails;
    const Band *m_footer = nullptr;
    QHash<QString, QString> m_labels;
    Pages m_out;
    QList<Page> m_pages;
    bool m_done = false;
    double m_bottom = 0; // where the page footer begins
    double m_y = 0;
};
} // namespace

Pages paginate(const Definition &definition, DataSet *rows, const TextMeasure &measure, const QDateTime &now)
{
    const DataSet::ScrollBatch once(rows);
    return Paginator(definition, rows, measure, now).run();
}

struct PageStream::State
{
    // measure is declared before paginator, so it is built first and the reference the paginator
    // keeps already points at it.
    State(const Definition &definition, DataSet *rows, std::unique_ptr<TextMeasure> measure,
          const QDateTime &now)
        : measure(std::move(measure)), paginator(definition, rows, *this->measure, now)
    {
    }
    std::unique_ptr<TextMeasure> measure;
    Paginator paginator;
};

PageStream::PageStream(const Definition &definition, DataSet *rows, std::unique_ptr<TextMeasure> measure,
                       const QDateTime &now)
    : m_state(std::make_unique<State>(definition, rows, std::move(measure), now))
{
    // begin runs here, so a new stream either holds its open first page or is already at its end.
    m_state->paginator.begin();
}

PageStream::~PageStream() = default;

bool PageStream::atEnd() const
{
    return m_state->paginator.done();
}

int PageStream::completePages() const
{
    return m_state->paginator.completePages();
}

void PageStream::layOutRows(int count)
{
    const DataSet::ScrollBatch once(m_state->paginator.rows());
    for (int i = 0; i < count && !atEnd(); ++i)
        m_state->paginator.layOutRow();
}

void PageStream::layOutRowsUntil(const QDeadlineTimer &deadline)
{
    const DataSet::ScrollBatch once(m_state->paginator.rows());
    if (atEnd())
        return;
    // At least one row is laid out even when the deadline has already passed, so every call makes
    // progress.
    do
        m_state->paginator.layOutRow();
    while (!atEnd() && !deadline.hasExpired());
}

void PageStream::layOutPages(int count)
{
    const DataSet::ScrollBatch once(m_state->paginator.rows());
    // Stops once count pages are complete, or at the end of the data.
    while (!atEnd() && completePages() < count)
        m_state->paginator.layOutRow();
}

Pages PageStream::pages() const
{
    Pages out = m_state->paginator.frame();
    // Only complete pages are copied out, so the open page is never handed out half laid out.
    out.pages = m_state->paginator.pages().mid(0, completePages());
    return out;
}

const Page &PageStream::page(int index) const
{
    // index must name a complete page; the open page is not reachable here.
    Q_ASSERT(index >= 0 && index < completePages());
    return m_state->paginator.pages().at(index);
}

} // namespace Report
