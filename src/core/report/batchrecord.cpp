/*
 * Lays out the printed record of a logged batch as report pages, on A4 or on a 62 × 100 mm label.
 * layOut writes a fixed run of blocks through Flow: title, recipe, description, time, amount, the
 * component table, corrections, cost and note. Flow owns the running vertical position and appends
 * Text and Rule items to the last page of the Pages it was given. It opens the first page itself
 * and opens another whenever a block reaches the bottom margin.
 */
#include "core/report/batchrecord.h"

#include "core/text/numbertext.h"

#include <QCoreApplication>

#include <algorithm>

namespace BatchRecord {

namespace {

// Grams as NumberText formats them, trimmed so they sit flush in a sentence or a right-aligned
// cell.
QString grams(long double value)
{
    return NumberText::formatAmount(value).trimmed();
}

// Fills pages from the top down; a block that does not fit what is left of a page starts
// the next one.
class Flow
{
public:
    // Opening the first page here means place, rule and row always have a last page to append to.
    Flow(Report::Pages &out, QSizeF paper, double margin, const Report::TextMeasure &measure)
        : m_out(out), m_paper(paper), m_margin(margin), m_measure(measure), m_line(measure.lineHeightMm())
    {
        newPage();
    }

    // Example: A4 with a 15 mm margin leaves 210 − 30 = 180 mm; the label with 3 mm leaves 62 − 6
    // = 56 mm.
    double width() const { return m_paper.width() - 2 * m_margin; }
    double left() const { return m_margin; }

    // A text over the whole width, wrapped.
    void paragraph(const QString &element, const QString &text)
    {
        row({{element, text, 0, width(), Report::Alignment::Left}});
    }

    // x and width are in millimetres, and x is counted from the left margin, which place adds.
    struct Cell
    {
        QString element;
        QString text;
        double x = 0; // from the left margin
        double width = 0;
        Report::Alignment alignment = Report::Alignment::Left;
    };

    // Cells side by side, each wrapped in its width; the row is as tall as its tallest cell.
    // A row that does not fit what is left of the page starts the next; one taller than a
    // whole page runs on over pages line by line.
    void row(const QList<Cell> &cells)
    {
        QList<QStringList> wrapped;
        // Starting at one keeps every row at least one line tall, even when its cells wrap to
        // nothing.
        qsizetype lines = 1;
        for (const Cell &c : cells) {
            wrapped << Report::wrapText(c.text, c.width, m_measure);
            lines = std::max(lines, wrapped.last().size());
        }
        const double height = double(lines) * m_line;
        // A page is left only if it already holds something, since a fresh page gives no more
        // room. Example with 5 mm lines on A4: a 3-line row at 270 mm needs 285 > 282, so it
        // starts a new page.
        if (m_y + height > bottom() && m_y > m_margin)
            newPage();
        // After any page break the row fits whole, so each cell becomes one item with all its
        // lines.
        if (m_y + height <= bottom()) {
            for (qsizetype i = 0; i < cells.size(); ++i)
                place(cells[i], wrapped[i]);
            m_y += height;
            return;
        }
        // Otherwise the row is taller than a page. Each line of each cell becomes its own item,
        // the cells' same lines share a page, and a page breaks when the next line would cross the
        // bottom.
        for (qsizetype line = 0; line < lines; ++line) {
            if (m_y + m_line > bottom())
                newPage();
            for (qsizetype i = 0; i < cells.size(); ++i)
                if (line < wrapped[i].size())
                    place(cells[i], {wrapped[i][line]});
            m_y += m_line;
        }
    }

    // Passing the bottom drops the rest of the gap, so the next block starts at the top margin.
    void gap(double mm)
    {
        m_y += mm;
        if (m_y > bottom())
            newPage();
    }

    void rule()
    {
        // A full line of room is required although the rule takes only half a line.
        if (m_y + m_line > bottom())
            newPage();
        Report::Item item;
        item.kind = Report::Item::Kind::Rule;
        item.rect = QRectF(m_margin, m_y, width(), m_line / 2);
        item.element = QStringLiteral("Linie");
        item.band = QStringLiteral("Charge");
        m_out.pages.last().items << item;
        m_y += m_line / 2;
    }

private:
    double bottom() const { return m_paper.height() - m_margin; }

    // A Text item at the current height, offset by the margin, as tall as its lines.
    void place(const Cell &c, const QStringList &lines)
    {
        Report::Item item;
        item.rect = QRectF(m_margin + c.x, m_y, c.width, double(lines.size()) * m_line);
        item.lines = lines;
        item.alignment = c.alignment;
        item.element = c.element;
        item.band = QStringLiteral("Charge");
        m_out.pages.last().items << item;
    }

    void newPage()
    {
        Report::Page page;
        page.number = int(m_out.pages.size()) + 1;
        m_out.pages << page;
        m_y = m_margin;
    }

    Report::Pages &m_out;
    QSizeF m_paper;
    double m_margin;
    const Report::TextMeasure &m_measure;
    double m_line;
    double m_y = 0;
};

} // namespace

QSizeF paperOf(Format format)
{
    return format == Format::Label ? QSizeF(62, 100) : QSizeF(210, 297);
}

QString formatText(Format format)
{
    return format == Format::Label ? QCoreApplication::translate("BatchRecord", "Etikett 62 × 100 mm")
                                   : QCoreApplication::translate("BatchRecord", "A4");
}

Report::Pages layOut(const BatchLog::Batch &batch, Format format, const Report::TextMeasure &measure)
{
    const bool label = format == Format::Label;
    Report::Pages out =
        Report::Pages::inReportFont(QCoreApplication::translate("BatchRecord", "Charge %1").arg(batch.number),
                                    paperOf(format), measure.lineHeightMm());
    // The label gets a 3 mm margin and A4 a 15 mm margin; the rest of the layout is shared.
    Flow flow(out, out.paper, label ? 3 : 15, measure);
    const double w = flow.width();

    flow.paragraph(
        QStringLiteral("Titel"),
        QCoreApplication::translate("BatchRecord", "Mischprotokoll – Charge %1").arg(batch.number));
    flow.rule();
    // The ink system is added only when it is set and differs from the kind, so an equal value is
    // not printed twice.
    const QString kind = batch.kind == batch.inkSystem || batch.inkSystem.isEmpty()
                             ? batch.kind
                             : QStringLiteral("%1, %2").arg(batch.kind, batch.inkSystem);
    flow.paragraph(QStringLiteral("Rezeptur"),
                   QCoreApplication::translate("BatchRecord", "Rezeptur: %1 (%2)").arg(batch.recipe, kind));
    if (!batch.description.trimmed().isEmpty())
        flow.paragraph(QStringLiteral("Beschreibung"), batch.description);
    flow.paragraph(QStringLiteral("Zeit"), QCoreApplication::translate("BatchRecord", "Gemischt: %1, %2")
                                               .arg(BatchLog::timeText(batch.time), batch.station));
    // The starting amount appears only when it differs from the final total.
    flow.paragraph(QStringLiteral("Menge"),
                   batch.startTotal == batch.total
                       ? QCoreApplication::translate("BatchRecord", "Menge: %1 g").arg(grams(batch.total))
                       : QCoreApplication::translate("BatchRecord", "Menge: %1 g (begonnen mit %2 g)")
                             .arg(grams(batch.total), grams(batch.startTotal)));
    flow.gap(out.lineHeightMm / 2);

    // The components: colour, target, poured and where the weight came from; on a label
    // the colour and what is in the can.
    using A = Report::Alignment;
    if (label) {
        // Example with w = 56 mm: the poured column is 25.2 mm wide and starts at 30.8 mm, which
        // leaves 30.8 mm for the colour.
        const double number = w * 0.45;
        flow.row({{QStringLiteral("KopfFarbe"), QCoreApplication::translate("BatchRecord", "Farbe"), 0,
                   w - number, A::Left},
                  {QStringLiteral("KopfIst"), QCoreApplication::translate("BatchRecord", "Ist (g)"),
                   w - number, number, A::Right}});
        flow.rule();
        for (const BatchLog::Component &c : batch.components) {
            const QString n = QString::number(c.position);
            flow.row({{QStringLiteral("Farbe") + n, c.colour, 0, w - number, A::Left},
                      {QStringLiteral("Ist") + n, grams(c.poured), w - number, number, A::Right}});
        }
    } else {
        // A4 is cut into sixths. With w = 180 and col = 30: colour 0–60, share 60–90, target
        // 90–120, poured 120–150, and source from 153 to 180, 3 mm clear of the poured column.
        const double col = w / 6;
        flow.row({{QStringLiteral("KopfFarbe"), QCoreApplication::translate("BatchRecord", "Farbe"), 0,
                   2 * col, A::Left},
                  {QStringLiteral("KopfAnteil"), QCoreApplication::translate("BatchRecord", "Anteil"),
                   2 * col, col, A::Right},
                  {QStringLiteral("KopfSoll"), QCoreApplication::translate("BatchRecord", "Soll (g)"),
                   3 * col, col, A::Right},
                  {QStringLiteral("KopfIst"), QCoreApplication::translate("BatchRecord", "Ist (g)"), 4 * col,
                   col, A::Right},
                  {QStringLiteral("KopfQuelle"), QCoreApplication::translate("BatchRecord", "Quelle"),
                   5 * col + 3, col - 3, A::Left}});
        flow.rule();
        for (const BatchLog::Component &c : batch.components) {
            const QString n = QString::number(c.position);
            flow.row(
                {{QStringLiteral("Farbe") + n, QStringLiteral("%1: %2").arg(n, c.colour), 0, 2 * col,
                  A::Left},
                 {QStringLiteral("Anteil") + n, NumberText::formatGeneral(c.share), 2 * col, col, A::Right},
                 {QStringLiteral("Soll") + n, grams(c.target), 3 * col, col, A::Right},
                 {QStringLiteral("Ist") + n, grams(c.poured), 4 * col, col, A::Right},
                 {QStringLiteral("Quelle") + n, BatchLog::sourceText(BatchLog::sourceCode(c.source)),
                  5 * col + 3, col - 3, A::Left}});
        }
    }
    flow.rule();
    // Corrections are numbered from 1 in list order, not by component position.
    int i = 0;
    for (const BatchLog::Correction &c : batch.corrections) {
        QString colour;
        // The colour is matched by position. With no match it stays empty; with several matches
        // the last one wins.
        for (const BatchLog::Component &component : batch.components)
            if (component.position == c.position)
                colour = component.colour;
        flow.paragraph(QStringLiteral("Korrektur%1").arg(++i),
                       QCoreApplication::translate("BatchRecord",
                                                   "Überdosiert: Farbe %1 (%2) mit %3 g, Menge %4 g → %5 g")
                           .arg(c.position)
                           .arg(colour, grams(c.poured), grams(c.totalBefore), grams(c.totalAfter)));
    }
    // Trimming keeps an empty currency from leaving a trailing space. Without a cost, a notice
    // that not every colour has a price is printed instead.
    flow.paragraph(
        QStringLiteral("Kosten"),
        batch.cost ? QCoreApplication::translate("BatchRecord", "Kosten: %1 %2")
                         .arg(NumberText::formatMoney(*batch.cost), batch.currency)
                         .trimmed()
                   : QCoreApplication::translate("BatchRecord", "Kosten: nicht für jede Farbe ein Preis"));
    if (!batch.note.trimmed().isEmpty())
        flow.paragraph(QStringLiteral("Notiz"),
                       QCoreApplication::translate("BatchRecord", "Notiz: %1").arg(batch.note));
    return out;
}

} // namespace BatchRecord
