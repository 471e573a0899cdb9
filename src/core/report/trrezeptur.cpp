/*
 * Builds the recipe sheet: a title band, a detail band per recipe with its first colour,
 * sub-detail bands for colours 2 to 6, a remark and a separator rule, and a page footer with the
 * page number. Before-print steps write the amounts for m_total into amount labels, which keep
 * those texts for the colour bands printed after them, and drop colour rows without a code and
 * empty remarks. setScaleReadings rebuilds the definition with a reading column. preparePages and
 * startPages open the data set if needed, then paginate.
 */
#include "core/report/trrezeptur.h"

#include "core/calc/scalereadings.h"
#include "core/dataset/dataset.h"
#include "core/report/pagination.h"
#include "core/schema/tables.h"
#include "core/text/messages.h"
#include "core/views/recipefields.h"

using Report::Alignment;
using Report::Band;
using Report::BandKind;
using Report::BandPrint;
using Report::Content;
using Report::Element;

namespace {
// A width of 0 makes the box as wide as its text.
Element label(const QString &name, double left, double top, double width, double height, const QString &text,
              Alignment alignment = Alignment::Left)
{
    Element e;
    e.name = name;
    e.rect = QRectF(left, top, width, height);
    e.text = text;
    e.alignment = alignment;
    e.autoWidth = width == 0;
    return e;
}

Element sysData(const QString &name, double left, double top, Content content)
{
    // Date, time and page number boxes are auto-width, 4.5 mm high, with no text of their own.
    Element e = label(name, left, top, 0, 4.5, QString());
    e.content = content;
    return e;
}

Element field(const QString &name, double left, double top, double width, double height, const QString &field,
              Alignment alignment = Alignment::Left)
{
    Element e = label(name, left, top, width, height, QString(), alignment);
    e.content = Content::Field;
    e.field = field;
    return e;
}

Element share(const QString &name, double left, double top, const QString &fieldName)
{
    // Shares print right-aligned with three decimals in a 21.2 mm box from 136.0 mm, so their
    // right edge is at 157.2 mm.
    Element e = field(name, left, top, 21.2, 4.8, fieldName, Alignment::Right);
    e.displayFormat = QStringLiteral("0.000");
    e.stretch = true;
    return e;
}

// A box on a recipe's lines never cuts its text: it wraps, and the box grows downwards.
Element whole(Element e)
{
    e.stretch = true;
    return e;
}

// The amount column may widen to the left up to a blank from the shares (right-aligned at
// 157.2 mm) before a number breaks.
constexpr double kAmountMaxWidth = 28.1;

Element amountBox(const QString &name, double left, double top, double height)
{
    Element e = whole(label(name, left, top, 26.5, height, QString(), Alignment::Right));
    // Right-aligned at 159.8 + 26.5 = 186.3 mm, the box may widen left to 186.3 − 28.1 = 158.2 mm,
    // 1 mm short of the shares' edge at 157.2 mm; shifted for readings, both move 26.5 mm and the
    // gap stays.
    e.maxWidth = kAmountMaxWidth;
    return e;
}

Element rule(const QString &name, double left, double top, double width, double height)
{
    Element e;
    e.name = name;
    e.rect = QRectF(left, top, width, height);
    e.content = Content::Rule;
    return e;
}

// Blanks and control characters, line breaks included.
bool isTrimmed(QChar c)
{
    // Code points up to 0x20 are the space and the C0 controls; Other_Control adds DEL and the C1
    // controls.
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
}

QString trimmedRemark(const QString &text)
{
    // Only the ends are trimmed; breaks inside the remark stay, and a remark made only of such
    // characters becomes empty.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// The colour box and share box names of one colour band; kColourRows[colour − 2] gives colour 2
// QRDBText5 and QRDBText8.
struct ColourRow
{
    const char *colour;
    const char *share;
};
// The elements of the rows for colours 2 to 6.
constexpr ColourRow kColourRows[] = {
    {"QRDBText5", "QRDBText8"}, {"QRDBText1", "QRDBText2"},   {"QRDBText9", "QRDBText10"},
    {"QRDBText3", "QRDBText4"}, {"QRDBText11", "QRDBText12"},
};
} // namespace

// m_rows starts on the report's own data set, a child of this object, until setDataSet points it
// elsewhere.
TRRezeptur::TRRezeptur(QObject *parent) : QObject(parent), ADOQuery1(new DataSet(this)), m_rows(ADOQuery1)
{
    setObjectName(QStringLiteral("TRRezeptur"));
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    ADOQuery1->setStatement({QStringLiteral("select * from T_Farben")});
    declareFields();
    buildDefinition();
}

TRRezeptur::~TRRezeptur() = default;

void TRRezeptur::setDataSet(DataSet *rows)
{
    // nullptr returns to the own data set, so m_rows is never null.
    m_rows = rows ? rows : ADOQuery1;
}

void TRRezeptur::declareFields()
{
    RecipeFields::declare(*ADOQuery1);
    ADOQuery1->fieldByName(Tables::Recipe::remark()).setVisible(false);
}

void TRRezeptur::buildDefinition()
{
    // Bands are appended in print order; sub-detail bands print in this order, so the colour rows
    // come before the remark and the separator.
    Report::Definition &d = m_definition;
    d.title = tr("Rezeptur");

    Band title;
    title.name = QStringLiteral("QRBand1");
    title.kind = BandKind::Title;
    title.height = 14.0;
    title.elements = {
        label(QStringLiteral("QRLabel2"), 70.4, 1.6, 0, 4.5, tr("Rezeptur")),
        label(QStringLiteral("QRLabel3"), 160.9, 0.5, 0, 4.5, tr("Datum:")),
        sysData(QStringLiteral("QRSysData3"), 174.1, 0.5, Content::Date),
        label(QStringLiteral("QRLabel4"), 160.9, 6.6, 0, 4.5, tr("Uhrzeit:")),
        sysData(QStringLiteral("QRSysData2"), 174.1, 6.6, Content::Time),
        rule(QStringLiteral("QRShape2"), -0.5, 11.9, 190.8, 2.4),
    };
    d.bands << title;

    Band detail;
    detail.name = QStringLiteral("QRBandStandard");
    detail.kind = BandKind::Detail;
    detail.height = 15.3;
    // The heading shows the total with it, however long, and the line below moves down
    // when the heading or the name takes more than one line.
    detail.elements = {
        whole(field(QStringLiteral("QRDBText14"), 3.2, 1.6, 107.7, 4.8, QStringLiteral("Rezeptname"))),
        label(QStringLiteral("QRLabel7"), 112.4, 1.6, 0, 4.8, tr("Farbe")),
        label(QStringLiteral("QRLabel8"), 136.0, 1.6, 21.2, 4.8, tr("Anteil"), Alignment::Right),
        amountBox(QStringLiteral("QRL_Menge1"), 159.8, 1.6, 4.8),
        whole(field(QStringLiteral("QRDBText15"), 3.2, 10.1, 107.7, 4.8, QStringLiteral("Beschreibung"))),
        whole(field(QStringLiteral("QRDBText16"), 112.4, 10.1, 21.2, 4.8, QStringLiteral("Farbe-1"))),
        share(QStringLiteral("QRDBText17"), 136.0, 10.1, QStringLiteral("Anteil-1")),
        amountBox(QStringLiteral("QRL1"), 159.8, 10.1, 4.8),
    };
    // The detail step sets the amount labels of every colour row, so it must run before that row's
    // sub-detail bands, which the detail kind ensures.
    detail.beforePrint = [this](BandPrint &print) { QRBandStandardBeforePrint(print); };
    d.bands << detail;

    for (int colour = 2; colour <= 6; ++colour) {
        const ColourRow &row = kColourRows[colour - 2];
        Band band;
        band.name = QStringLiteral("QRSD_Farbe%1").arg(colour);
        band.kind = BandKind::SubDetail;
        band.height = 5.8;
        // Colour 3's amount box alone sits at 0.8 mm and is 4.5 mm high; its scale reading copies
        // this top and height.
        const double amountTop = colour == 3 ? 0.8 : 0.5;
        const double amountHeight = colour == 3 ? 4.5 : 4.8;
        band.elements = {
            whole(field(QLatin1String(row.colour), 112.4, 0.5, 21.2, 4.8,
                        QStringLiteral("Farbe-%1").arg(colour))),
            share(QLatin1String(row.share), 136.0, 0.5, QStringLiteral("Anteil-%1").arg(colour)),
            amountBox(QStringLiteral("QRL%1").arg(colour), 159.8, amountTop, amountHeight),
        };
        // colour is captured by value, so each band's step tests its own Farbe-N field.
        band.beforePrint = [this, colour](BandPrint &print) { colourRowBeforePrint(colour, print); };
        d.bands << band;
    }

    Band remark;
    remark.name = QStringLiteral("QRSD_Bemerkung");
    remark.kind = BandKind::SubDetail;
    remark.height = 5.8;
    Element remarkText =
        field(QStringLiteral("QRDBText26"), 3.2, 0.5, 183.9, 4.8, QStringLiteral("Bemerkung"));
    // A long remark wraps and grows its band downwards as far as it needs.
    remarkText.stretch = true;
    remark.elements = {remarkText};
    remark.beforePrint = [this](BandPrint &print) { QRSD_BemerkungBeforePrint(print); };
    d.bands << remark;

    Band separator;
    separator.name = QStringLiteral("QRSubDetail6");
    separator.kind = BandKind::SubDetail;
    separator.height = 5.3;
    separator.elements = {rule(QStringLiteral("QRShape3"), 0.0, 1.6, 190.8, 2.1)};
    d.bands << separator;

    Band footer;
    footer.name = QStringLiteral("PageFooterBand1");
    footer.kind = BandKind::PageFooter;
    footer.height = 6.35;
    // "Seite" a blank before the number, in any language.
    Element page = label(QStringLiteral("QRLabel1"), 168.8, 0.5, 0, 4.5, tr("Seite"));
    // The label's own left of 168.8 mm is then not used; where it ends follows the number box at
    // 177.3 mm.
    page.before = QStringLiteral("QRSysData1");
    footer.elements = {page, sysData(QStringLiteral("QRSysData1"), 177.3, 0.5, Content::PageNumber)};
    d.bands << footer;
}

void TRRezeptur::setScaleReadings(bool on)
{
    // An unchanged setting keeps the definition; otherwise it is rebuilt from scratch, so
    // switching off restores the plain layout and switching on never shifts twice.
    if (on == m_scaleReadings)
        return;
    m_scaleReadings = on;
    m_definition = Report::Definition();
    buildDefinition();
    if (!on)
        return;
    // The readings take the amount's place at the right edge; colour, share and amount move
    // left by one column, and the name and description give up that room.
    constexpr double Shift = 26.5;
    constexpr double ReadingLeft = 159.8;
    const auto shiftLeft = [](Element &e) {
        // Only colour, share and amount boxes start between 112 and 160 mm: 112.4 → 85.9, 136.0 →
        // 109.5, 159.8 → 133.3, freeing 159.8 to 186.3 mm for the readings.
        if (e.rect.left() >= 112.0 && e.rect.left() < 160.0)
            e.rect.moveLeft(e.rect.left() - Shift);
    };
    for (Band &band : m_definition.bands) {
        if (band.name == QStringLiteral("QRBandStandard")) {
            for (Element &e : band.elements) {
                if (e.name == QStringLiteral("QRDBText14") || e.name == QStringLiteral("QRDBText15"))
                    e.rect.setWidth(e.rect.width() - Shift);
                shiftLeft(e);
            }
            band.elements << label(QStringLiteral("QRL_Waage"), ReadingLeft, 1.6, 26.5, 4.8, tr("Waage"),
                                   Alignment::Right)
                          << whole(label(QStringLiteral("QRW1"), ReadingLeft, 10.1, 26.5, 4.8, QString(),
                                         Alignment::Right));
        } else if (band.name.startsWith(QStringLiteral("QRSD_Farbe"))) {
            // Dropping the ten characters of QRSD_Farbe leaves the colour number, naming QRLn and
            // the new QRWn.
            const QString colour = band.name.mid(10);
            Element amount;
            for (Element &e : band.elements) {
                shiftLeft(e);
                if (e.name == QStringLiteral("QRL") + colour)
                    amount = e;
            }
            band.elements << whole(label(QStringLiteral("QRW") + colour, ReadingLeft, amount.rect.top(), 26.5,
                                         amount.rect.height(), QString(), Alignment::Right));
        }
    }
}

Report::Pages TRRezeptur::preparePages(const Report::TextMeasure &measure, const QDateTime &now)
{
    // The pagination walks the rows from their first one and needs them open; an open data set is
    // not reopened.
    QuickRepBeforePrint();
    return Report::paginate(m_definition, m_rows, measure, now);
}

std::unique_ptr<Report::PageStream> TRRezeptur::startPages(std::unique_ptr<Report::TextMeasure> measure,
                                                           const QDateTime &now)
{
    QuickRepBeforePrint();
    // The stream keeps m_definition and m_rows, so this report and its data set must outlive it.
    return std::make_unique<Report::PageStream>(m_definition, m_rows, std::move(measure), now);
}

void TRRezeptur::QuickRepBeforePrint()
{
    if (!m_rows->isActive())
        m_rows->open();
}

void TRRezeptur::QRBandStandardBeforePrint(BandPrint &print)
{
    if (m_total.isNone())
        return;
    // A total that is not a number raises its AppError here, at the first detail band, and that
    // ends the pagination.
    const double total = m_total.value();
    m_amounts = AmountCalculation::forRecipe(*print.rows(), total);
    print.setText(QStringLiteral("QRL_Menge1"), Messages::text(Messages::Key::TxtMenge) + m_total.typed());
    for (int i = 0; i < int(m_amounts.size()); ++i)
        print.setText(QStringLiteral("QRL%1").arg(i + 1), m_amounts[size_t(i)]);
    if (m_scaleReadings) {
        // Readings come from the exact amounts, not the texts above, and go to QRW1 onward the
        // same way.
        const AmountCalculation::Amounts readings =
            ScaleReadings::cumulative(AmountCalculation::exactForRecipe(*print.rows(), total));
        for (int i = 0; i < int(readings.size()); ++i)
            print.setText(QStringLiteral("QRW%1").arg(i + 1), readings[size_t(i)]);
    }
}

void TRRezeptur::colourRowBeforePrint(int colour, BandPrint &print)
{
    // The colour code alone decides, as stored: blanks are a code too.
    if (print.rows()->fieldByName(QStringLiteral("Farbe-%1").arg(colour)).asString().isEmpty())
        print.suppress();
}

void TRRezeptur::QRSD_BemerkungBeforePrint(BandPrint &print)
{
    // The trimmed remark replaces the field for this print only, so it prints without leading or
    // trailing blanks and breaks; a remark of blanks alone drops the band.
    const QString remark = trimmedRemark(print.rows()->fieldByName(QStringLiteral("Bemerkung")).asString());
    if (remark.isEmpty())
        print.suppress();
    else
        print.setText(QStringLiteral("QRDBText26"), remark);
}
