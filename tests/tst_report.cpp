#include "core/calc/numbertext.h"
#include "core/data/database.h"
#include "core/data/dataset.h"
#include "core/report/pagination.h"
#include "core/text/apperror.h"
#include "support/testsupport.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Report;

struct Recipe
{
    QString name;
    QString description;
    QList<QVariant> colours = {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    QList<QVariant> shares = {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    QVariant gesamt = 100.0;
    QVariant remark;
};

namespace {
// Every character 2 mm wide, lines 4.5 mm apart: a 183.9 mm box holds 91 characters.
const FixedTextMeasure kMeasure(2.0, 4.5);
const QDateTime kNow(QDate(2025, 3, 15), QTime(14, 5, 9));

void insertRecipe(const Recipe &r)
{
    QSqlQuery q(Database::connection());
    q.prepare(
        QStringLiteral("INSERT INTO T_Farben (Rezeptname, Beschreibung, \"Farbe-1\", \"Anteil-1\", "
                       "\"Farbe-2\", \"Anteil-2\", \"Farbe-3\", \"Anteil-3\", \"Farbe-4\", \"Anteil-4\", "
                       "\"Farbe-5\", \"Anteil-5\", \"Farbe-6\", \"Anteil-6\", \"Anteil gesamt\", "
                       "Bemerkung, Farbtyp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1K')"));
    q.addBindValue(r.name);
    q.addBindValue(r.description);
    for (int i = 0; i < 6; ++i) {
        q.addBindValue(r.colours.at(i));
        q.addBindValue(r.shares.at(i));
    }
    q.addBindValue(r.gesamt);
    q.addBindValue(r.remark);
    if (!q.exec())
        qFatal("insert failed: %s", qPrintable(q.lastError().text()));
}

QString textOf(const Page &page, const QString &element)
{
    const Item *item = page.find(element);
    return item ? item->text() : QStringLiteral("<missing>");
}

// What holds for every page of every report: one footer at the bottom with the page's
// number, no body band reaching into it, and no text box ending in half a line.
void checkPages(const Pages &pages, const QString &footer, const QString &pageNumber)
{
    for (const Page &page : pages.pages) {
        const QList<const Item *> numbers = page.findAll(pageNumber);
        QCOMPARE(numbers.size(), 1);
        QCOMPARE(numbers.first()->text(), QString::number(page.number));
        double bottom = -1;
        for (const PlacedBand &band : page.bands)
            if (band.name == footer)
                bottom = band.rect.top();
        QVERIFY2(bottom > 0, "page without footer");
        for (const PlacedBand &band : page.bands)
            if (band.name != footer)
                QVERIFY2(band.rect.bottom() <= bottom + 1e-6,
                         qPrintable(QStringLiteral("%1 on page %2 reaches into the footer")
                                        .arg(band.name)
                                        .arg(page.number)));
        for (const Item &item : page.items)
            if (item.band != footer)
                QVERIFY2(item.rect.top() + double(item.lines.size()) * pages.lineHeightMm <= bottom + 1e-6,
                         qPrintable(QStringLiteral("a line of %1 on page %2 is cut by the footer")
                                        .arg(item.element)
                                        .arg(page.number)));
    }
}
} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QLocale m_savedLocale;

    // A small engine report: title 20 mm, detail 50 mm with the recipe's name, footer 10 mm
    // with the page number; between title and footer 247 mm on the first page, 267 mm after.
    static Definition smallDefinition()
    {
        Definition d;
        Band title;
        title.name = QStringLiteral("Title");
        title.kind = BandKind::Title;
        title.height = 20;
        Element heading;
        heading.name = QStringLiteral("Heading");
        heading.rect = QRectF(0, 0, 100, 5);
        heading.text = QStringLiteral("Kopf");
        title.elements << heading;
        Band detail;
        detail.name = QStringLiteral("Detail");
        detail.kind = BandKind::Detail;
        detail.height = 50;
        Element name;
        name.name = QStringLiteral("Name");
        name.rect = QRectF(5, 1, 100, 5);
        name.content = Content::Field;
        name.field = QStringLiteral("Rezeptname");
        detail.elements << name;
        Band footer;
        footer.name = QStringLiteral("Footer");
        footer.kind = BandKind::PageFooter;
        footer.height = 10;
        Element number;
        number.name = QStringLiteral("Number");
        number.rect = QRectF(170, 1, 0, 5);
        number.autoWidth = true;
        number.content = Content::PageNumber;
        footer.elements << number;
        d.bands << title << detail << footer;
        return d;
    }

    static Element memo(double width = 100)
    {
        Element e;
        e.name = QStringLiteral("Memo");
        e.rect = QRectF(0, 1, width, 4.5);
        e.content = Content::Field;
        e.field = QStringLiteral("Bemerkung");
        e.stretch = true;
        return e;
    }

    // Rows R01 ... Rnn in T_Farben, opened in name order.
    void openRows(DataSet &rows, int count)
    {
        for (int i = 1; i <= count; ++i) {
            Recipe r;
            r.name = QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'));
            insertRecipe(r);
        }
        rows.setStatement({QStringLiteral("select * from T_Farben order by Rezeptname")});
        rows.open();
    }

    static QStringList names(const Page &page)
    {
        QStringList out;
        for (const Item *item : page.findAll(QStringLiteral("Name")))
            out << item->text();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void cleanupTestCase() { QLocale::setDefault(m_savedLocale); }

    void init()
    {
        NumberText::setDecimalSeparator(QLatin1Char(','));
        TestSupport::createDatabase(m_dir.path());
    }

    void cleanup()
    {
        Database::close();
        QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("test.db")));
        NumberText::setDecimalSeparator(QLatin1Char('.'));
    }

    // ---- text breaking ----

    void wrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty text has no line") << QString() << 20.0 << QStringList();
        QTest::newRow("fits") << QStringLiteral("ab cd") << 10.0 << QStringList{"ab cd"};
        QTest::newRow("breaks at the blank") << QStringLiteral("ab cd") << 9.0 << QStringList{"ab", "cd"};
        QTest::newRow("blanks at the break dropped")
            << QStringLiteral("ab   cd") << 9.0 << QStringList{"ab", "cd"};
        QTest::newRow("leading blanks kept") << QStringLiteral(" 625,000") << 26.0 << QStringList{" 625,000"};
        QTest::newRow("line breaks of every kind")
            << QStringLiteral("a\r\nb\rc\nd") << 20.0 << QStringList{"a", "b", "c", "d"};
        QTest::newRow("empty line kept") << QStringLiteral("a\n\nb") << 20.0 << QStringList{"a", "", "b"};
        QTest::newRow("long word broken")
            << QStringLiteral("abcdefg hi") << 6.0 << QStringList{"abc", "def", "g", "hi"};
        QTest::newRow("long word after a word")
            << QStringLiteral("ab cdefgh") << 6.0 << QStringList{"ab", "cde", "fgh"};
        QTest::newRow("narrower than a character") << QStringLiteral("ab") << 1.0 << QStringList{"a", "b"};
    }

    void wrap()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QStringList, lines);
        QCOMPARE(wrapText(text, width, kMeasure), lines);
    }

    // ---- the engine ----

    void bandThatDoesNotFitMovesToNextPage()
    {
        DataSet rows;
        openRows(rows, 12);
        const Pages pages = paginate(smallDefinition(), &rows, kMeasure, kNow);
        QCOMPARE(pages.pages.size(), 3);
        QCOMPARE(names(pages.pages[0]), (QStringList{"R01", "R02", "R03", "R04"}));
        QCOMPARE(names(pages.pages[1]), (QStringList{"R05", "R06", "R07", "R08", "R09"}));
        QCOMPARE(names(pages.pages[2]), (QStringList{"R10", "R11", "R12"}));
        // The moved band starts at the top margin of its page.
        QCOMPARE(pages.pages[1].bands.first().rect.top(), 10.0);
        QCOMPARE(pages.pages[1].find(QStringLiteral("Name"))->rect, QRectF(15, 11, 100, 5));
        checkPages(pages, QStringLiteral("Footer"), QStringLiteral("Number"));
    }

    void titleOnFirstPageFooterOnEvery()
    {
        DataSet rows;
        openRows(rows, 12);
        const Pages pages = paginate(smallDefinition(), &rows, kMeasure, kNow);
        QCOMPARE(pages.pages[0].bandNames().first(), QStringLiteral("Title"));
        QCOMPARE(pages.pages[0].find(QStringLiteral("Heading"))->rect.topLeft(), QPointF(10, 10));
        for (const Page &page : pages.pages) {
            QCOMPARE(page.findAll(QStringLiteral("Heading")).size(), page.number == 1 ? 1 : 0);
            QCOMPARE(page.bandNames().last(), QStringLiteral("Footer"));
            // The footer sits on the bottom margin.
            QCOMPARE(page.bands.last().rect, QRectF(10, 277, 190, 10));
        }
    }

    void printIfEmpty_data()
    {
        QTest::addColumn<bool>("printIfEmpty");
        QTest::addColumn<bool>("withDataSet");
        QTest::addColumn<int>("pageCount");
        QTest::newRow("empty data set prints one page") << true << true << 1;
        QTest::newRow("no data set prints one page") << true << false << 1;
        QTest::newRow("empty data set, not print if empty") << false << true << 0;
    }

    void printIfEmpty()
    {
        QFETCH(bool, printIfEmpty);
        QFETCH(bool, withDataSet);
        QFETCH(int, pageCount);
        DataSet rows;
        openRows(rows, 0);
        Definition d = smallDefinition();
        d.printIfEmpty = printIfEmpty;
        const Pages pages = paginate(d, withDataSet ? &rows : nullptr, kMeasure, kNow);
        QCOMPARE(pages.pages.size(), pageCount);
        if (pageCount == 1) {
            QCOMPARE(pages.pages[0].bandNames(), (QStringList{"Title", "Footer"}));
            QCOMPARE(textOf(pages.pages[0], QStringLiteral("Number")), QStringLiteral("1"));
        }
    }

    // The rows printed are the data set's, in its order, and the data set is walked row by
    // row to its end, so a window on it follows the print.
    void walksTheCallersDataSet()
    {
        DataSet rows;
        openRows(rows, 6);
        rows.setStatement({QStringLiteral("select * from T_Farben where Rezeptname <> :skip"),
                           QStringLiteral("order by Rezeptname desc")});
        rows.bindValue(QStringLiteral(":skip"), QStringLiteral("R03"));
        rows.open();
        rows.last();
        QStringList visited;
        connect(&rows, &DataSet::afterScroll, this,
                [&] { visited << rows.fieldByName(QStringLiteral("Rezeptname")).asString(); });
        const Pages pages = paginate(smallDefinition(), &rows, kMeasure, kNow);
        QCOMPARE(names(pages.pages[0]), (QStringList{"R06", "R05", "R04", "R02"}));
        QCOMPARE(names(pages.pages[1]), (QStringList{"R01"}));
        QCOMPARE(visited, (QStringList{"R06", "R05", "R04", "R02", "R01"}));
        QVERIFY(rows.isEof());
    }

    // A band that does not fit in the space left but fits a page moves whole; only a band
    // taller than a page is split, between whole lines, and continues with a footer on
    // every page.
    void stretchingBand_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QList<int>>("linesPerPage");
        // Memo band: 1 mm above and 0.5 mm below the lines. After four details (200 mm
        // below the 20 mm title) 47 mm are left on page 1: 10 lines; a page holds 59.
        QTest::newRow("fits in the space left") << 10 << 1 << QList<int>{10};
        QTest::newRow("moves whole to the next page") << 11 << 2 << QList<int>{0, 11};
        QTest::newRow("fills the next page") << 59 << 2 << QList<int>{0, 59};
        QTest::newRow("taller than a page: split") << 60 << 2 << QList<int>{10, 50};
        QTest::newRow("over three pages") << 130 << 4 << QList<int>{10, 59, 59, 2};
    }

    void stretchingBand()
    {
        QFETCH(int, lines);
        QFETCH(int, pageCount);
        QFETCH(QList<int>, linesPerPage);
        DataSet rows;
        openRows(rows, 4);
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QStringLiteral("Zeile %1").arg(i);
        Definition d = smallDefinition();
        Band band;
        band.name = QStringLiteral("Memo band");
        band.kind = BandKind::SubDetail;
        band.height = 6;
        band.elements << memo();
        // Only after the last row, so the four details fill page 1 first.
        band.beforePrint = [&](BandPrint &print) {
            if (print.rows()->fieldByName(QStringLiteral("Rezeptname")).asString() == QStringLiteral("R04"))
                print.setText(QStringLiteral("Memo"), text.join(QLatin1Char('\n')));
            else
                print.suppress();
        };
        d.bands.insert(2, band);

        const Pages pages = paginate(d, &rows, kMeasure, kNow);
        QCOMPARE(pages.pages.size(), pageCount);
        QStringList printed;
        QList<int> counts;
        for (const Page &page : pages.pages) {
            int count = 0;
            for (const Item *item : page.findAll(QStringLiteral("Memo"))) {
                printed << item->lines;
                count += int(item->lines.size());
                // Each part's box holds exactly its lines, on this page's body.
                QVERIFY(item->rect.height() >= item->lines.size() * 4.5 - 1e-9);
            }
            counts << count;
        }
        QCOMPARE(counts, linesPerPage);
        QCOMPARE(printed, text);
        checkPages(pages, QStringLiteral("Footer"), QStringLiteral("Number"));
        for (const Page &page : pages.pages)
            for (const PlacedBand &band : page.bands)
                if (band.name == QStringLiteral("Memo band"))
                    QCOMPARE(band.continued, page.number > 1 && lines > 59);
    }

    // A before-print step: a label keeps the text it was given for later prints, a
    // data-bound box shows a given text for one print only, and suppressing skips the band.
    void beforePrintSteps()
    {
        DataSet rows;
        openRows(rows, 4);
        Definition d = smallDefinition();
        Band &detail = d.bands[1];
        Element note;
        note.name = QStringLiteral("Note");
        note.rect = QRectF(120, 1, 60, 5);
        detail.elements << note;
        detail.beforePrint = [](BandPrint &print) {
            const QString name = print.rows()->fieldByName(QStringLiteral("Rezeptname")).asString();
            if (name == QStringLiteral("R02")) {
                print.setText(QStringLiteral("Name"), QStringLiteral("anders"));
                print.setText(QStringLiteral("Note"), QStringLiteral("ab R02"));
            }
            if (name == QStringLiteral("R03"))
                print.suppress();
        };
        const Pages pages = paginate(d, &rows, kMeasure, kNow);
        QCOMPARE(names(pages.pages[0]), (QStringList{"R01", "anders", "R04"}));
        QStringList notes;
        for (const Item *item : pages.pages[0].findAll(QStringLiteral("Note")))
            notes << item->text();
        QCOMPARE(notes, (QStringList{"", "ab R02", "ab R02"}));
    }

    void errorInBeforePrintEndsTheReport()
    {
        DataSet rows;
        openRows(rows, 4);
        Definition d = smallDefinition();
        d.bands[1].beforePrint = [](BandPrint &print) {
            if (print.rows()->fieldByName(QStringLiteral("Rezeptname")).asString() == QStringLiteral("R03"))
                throw AppError(QStringLiteral("kaputt"));
        };
        QVERIFY_THROWS_EXCEPTION(AppError, paginate(d, &rows, kMeasure, kNow));
        QCOMPARE(rows.currentRow(), 2);
    }

    void boxes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("autoWidth");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QStringList>("lines");
        // The box: 30 mm from the band's left, 20 mm wide, 10 mm high (two lines).
        QTest::newRow("auto width, left: grows to the right")
            << QStringLiteral("abc def ghi jkl") << true << int(Alignment::Left) << QRectF(40, 11, 30, 10)
            << QStringList{"abc def ghi jkl"};
        QTest::newRow("auto width, right: grows to the left")
            << QStringLiteral("abc") << true << int(Alignment::Right) << QRectF(54, 11, 6, 10)
            << QStringList{"abc"};
        QTest::newRow("auto width follows the widest line")
            << QStringLiteral("ab\nabcd") << true << int(Alignment::Left) << QRectF(40, 11, 8, 10)
            << QStringList{"ab", "abcd"};
        QTest::newRow("wraps, shows the lines that fit")
            << QStringLiteral("abc def ghi jkl") << false << int(Alignment::Left) << QRectF(40, 11, 20, 10)
            << QStringList{"abc def", "ghi jkl"};
        QTest::newRow("shows only whole lines")
            << QStringLiteral("abcdefghij klmnopqrst uvw") << false << int(Alignment::Right)
            << QRectF(40, 11, 20, 10) << QStringList{"abcdefghij", "klmnopqrst"};
    }

    void boxes()
    {
        QFETCH(QString, text);
        QFETCH(bool, autoWidth);
        QFETCH(int, alignment);
        QFETCH(QRectF, rect);
        QFETCH(QStringList, lines);
        DataSet rows;
        openRows(rows, 1);
        Definition d = smallDefinition();
        Element box;
        box.name = QStringLiteral("Box");
        box.rect = QRectF(30, 1, 20, 10);
        box.text = text;
        box.autoWidth = autoWidth;
        box.alignment = Alignment(alignment);
        d.bands[1].elements << box;
        const Pages pages = paginate(d, &rows, kMeasure, kNow);
        const Item *item = pages.pages[0].find(QStringLiteral("Box"));
        QVERIFY(item);
        // The detail band begins below the 20 mm title.
        QCOMPARE(item->rect.translated(0, -20), rect);
        QCOMPARE(item->lines, lines);
        QCOMPARE(int(item->alignment), alignment);
    }

    void dateAndTimeInTheUsersLocale()
    {
        Definition d = smallDefinition();
        Element date;
        date.name = QStringLiteral("Date");
        date.content = Content::Date;
        date.autoWidth = true;
        date.rect = QRectF(100, 0, 0, 5);
        Element time = date;
        time.name = QStringLiteral("Time");
        time.content = Content::Time;
        d.bands[0].elements << date << time;
        const Pages pages = paginate(d, nullptr, kMeasure, kNow);
        QCOMPARE(textOf(pages.pages[0], QStringLiteral("Date")), QStringLiteral("15.03.25"));
        QCOMPARE(textOf(pages.pages[0], QStringLiteral("Time")), QStringLiteral("14:05"));
    }
};

QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
