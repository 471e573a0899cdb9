/*
 * Builds the label for a mixed can. It turns a logged batch into Data, names and measures the
 * label sizes, and lays the texts out label by label beside a QR code. layOut moves a slot counter
 * over the labels: one per page on a roll, or eight in two columns on an A4 sheet. Every new label
 * gets the same code before text goes on. Text lines wrap to the width left beside the code and
 * run on to the next label rather than being cut.
 */
#include "core/report/canlabel.h"

#include "core/text/numbertext.h"

#include <QCoreApplication>

#include <algorithm>

namespace CanLabel {

namespace {

QString grams(long double value)
{
    return NumberText::formatAmount(value).trimmed();
}

constexpr double kMargin = 3;

} // namespace

const QList<Size> &sizes()
{
    // Built once and shared; sizeOf tries the codes in this order.
    static const QList<Size> list{Size::Label62x100, Size::Label100x50, Size::A4Sheet};
    return list;
}

std::optional<Size> sizeOf(const QString &code)
{
    // Surrounding spaces and case are ignored. The label sizes also match their code with its 'x'
    // replaced by the character given here. Any other text yields no size.
    const QString c = code.trimmed().toLower();
    for (Size s : sizes())
        if (codeOf(s) == c ||
            (s != Size::A4Sheet && QString(codeOf(s)).replace(QLatin1Char('x'), QChar(0xd7)) == c))
            return s;
    return std::nullopt;
}

Size sizeFrom(const QString &setting)
{
    // An unknown or empty setting falls back to the 62 × 100 label.
    return sizeOf(setting).value_or(Size::Label62x100);
}

Data fromBatch(const BatchLog::Batch &batch)
{
    Data data;
    data.recipe = batch.recipe;
    data.kind = batch.kind;
    data.total = batch.total;
    data.date = batch.time.date();
    // Components with nothing poured (zero or less) are left off the label.
    for (const BatchLog::Component &c : batch.components)
        if (c.poured > 0)
            data.components.push_back({c.colour, c.poured});
    data.job = batch.note;
    data.batch = batch.number;
    return data;
}

QString codeOf(Size size)
{
    switch (size) {
    case Size::Label62x100:
        return QStringLiteral("62x100");
    case Size::Label100x50:
        return QStringLiteral("100x50");
    case Size::A4Sheet:
        break;
    }
    return QStringLiteral("a4");
}

QString sizeText(Size size)
{
    switch (size) {
    case Size::Label62x100:
        return QCoreApplication::translate("CanLabel", "Etikett 62 × 100 mm");
    case Size::Label100x50:
        return QCoreApplication::translate("CanLabel", "Etikett 100 × 50 mm");
    case Size::A4Sheet:
        break;
    }
    return QCoreApplication::translate("CanLabel", "A4-Bogen mit 8 Etiketten");
}

QSizeF paperOf(Size size)
{
    return size == Size::A4Sheet ? QSizeF(210, 297) : labelOf(size);
}

QSizeF labelOf(Size size)
{
    switch (size) {
    case Size::Label62x100:
        return {62, 100};
    case Size::Label100x50:
        return {100, 50};
    case Size::A4Sheet:
        break;
    }
    // One sheet label: 2 × 105 = 210 mm across and 4 × 74.25 = 297 mm down fill the A4 page.
    return {105, 74.25};
}

QString qrText(const Data &data)
{
    // A logged batch (number above 0) is found by its number; otherwise the code carries recipe,
    // total and ISO date on three lines.
    if (data.batch > 0)
        return QStringLiteral("Velmora-Charge %1").arg(data.batch);
    return QStringLiteral("%1\n%2 g\n%3")
        .arg(data.recipe, grams(data.total), data.date.toString(Qt::ISODate));
}

Report::Pages layOut(const Data &data, Size size, const Report::TextMeasure &measure)
{
    Report::Pages out =
        Report::Pages::inReportFont(QCoreApplication::translate("CanLabel", "Etikett %1").arg(data.recipe),
                                    paperOf(size), measure.lineHeightMm());
    const double line = measure.lineHeightMm();
    const QSizeF label = labelOf(size);
    // The labels of a sheet, in reading order; a roll has one a page.
    const int perPage = size == Size::A4Sheet ? 8 : 1;
    int used = 0;
    QPointF origin;
    double y = 0;
    double bottom = 0;
    // The code is a square within the label's height less its margins, and at most 38 % of the
    // label's width. The text gets what is left after three margins. Example for 62 × 100: qr =
    // min(94, 23.56) = 23.56 mm, and text width = 62 − 9 − 23.56 = 29.44 mm.
    const double qr = std::min(label.height() - 2 * kMargin, label.width() * 0.38);
    const double textWidth = label.width() - 3 * kMargin - qr;

    const auto nextLabel = [&] {
        // A page is added for the first label and then after every perPage labels: each label on a
        // roll, every eighth on a sheet.
        if (used % perPage == 0) {
            Report::Page page;
            page.number = int(out.pages.size()) + 1;
            out.pages << page;
        }
        const int slot = used % perPage;
        // Slots fill two columns row by row, so slot 5 on a sheet lands at (105, 148.5).
        origin = QPointF((slot % 2) * label.width(), (slot / 2) * label.height());
        y = origin.y() + kMargin;
        bottom = origin.y() + label.height() - kMargin;
        ++used;
        // Every label of the can carries the code.
        Report::Item code;
        code.kind = Report::Item::Kind::Qr;
        code.rect = QRectF(origin.x() + label.width() - kMargin - qr, origin.y() + kMargin, qr, qr);
        code.lines = {qrText(data)};
        code.element = QStringLiteral("QR");
        code.band = QStringLiteral("Etikett");
        out.pages.last().items << code;
    };
    // A text wrapped beside the code, line by line onto further labels where it must.
    const auto text = [&](const QString &element, const QString &value,
                          Report::Alignment alignment = Report::Alignment::Left) {
        for (const QString &l : Report::wrapText(value, textWidth, measure)) {
            // The tiny tolerance keeps a line that ends exactly at the bottom on this label.
            if (y + line > bottom + 1e-9)
                nextLabel();
            Report::Item item;
            item.rect = QRectF(origin.x() + kMargin, y, textWidth, line);
            item.lines = {l};
            item.alignment = alignment;
            item.element = element;
            item.band = QStringLiteral("Etikett");
            out.pages.last().items << item;
            y += line;
        }
    };

    nextLabel();
    text(QStringLiteral("Rezeptur"),
         data.kind.isEmpty() ? data.recipe : QStringLiteral("%1 (%2)").arg(data.recipe, data.kind));
    text(QStringLiteral("Menge"),
         QCoreApplication::translate("CanLabel", "%1 g, %2")
             .arg(grams(data.total), data.date.toString(QStringLiteral("dd.MM.yyyy"))));
    if (data.batch > 0)
        text(QStringLiteral("Charge"), QCoreApplication::translate("CanLabel", "Charge %1").arg(data.batch));
    // Numbered from 1 by place in the list, not by the batch's component position.
    for (size_t i = 0; i < data.components.size(); ++i)
        text(QStringLiteral("Farbe%1").arg(i + 1),
             QStringLiteral("%1: %2 g").arg(data.components[i].first, grams(data.components[i].second)));
    if (!data.job.isEmpty())
        text(QStringLiteral("Auftrag"), data.job);
    return out;
}

} // namespace CanLabel
