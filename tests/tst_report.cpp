/*
 * Tests text wrapping, the band paginator over a data set, and the recipe sheet report built on
 * that paginator. A fixed-width text measure makes every position an exact number. Each test slot
 * fills T_Farben in a database that init() creates and cleanup() removes. It then lays out pages
 * through paginate(), a PageStream or TRRezeptur::preparePages(), and compares the resulting
 * pages, bands and items by element name. The helpers in the anonymous namespace insert recipes,
 * find items and check the rules every page must keep. A German default locale and a comma decimal
 * separator hold for every test, so numbers and dates are expected in that form.
 */
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/report/pagination.h"
#include "core/report/trrezeptur.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "support/testsupport.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Report;

// One row of T_Farben as the tests write it: six colour and share slots, each null unless set, a
// total share that defaults to 100, and an optional remark.
struct Recipe
{
    QString name;
    QString description;
    // Exactly six entries each, because insertRecipe reads indices 0 to 5; unset slots stay null
    // QVariants.
    QList<QVariant> colours = {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    QList<QVariant> shares = {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    // Written to the "Anteil gesamt" column. The amounts the tests expect come out as share ×
    // typed total ÷ this value.
    QVariant gesamt = 100.0;
    QVariant remark;
};
// Lets Recipe travel as a QTest data column in the _data functions.
Q_DECLARE_METATYPE(Recipe)

namespace {
// Every character 2 mm wide, lines 4.5 mm apart: a 183.9 mm box holds 91 characters.
const FixedTextMeasure kMeasure(2.0, 4.5);
// Fixed clock handed to every layout, so the date and time boxes print the same text on every run.
const QDateTime kNow(QDate(2025, 3, 15), QTime(14, 5, 9));

// Inserts one recipe through a prepared statement. The bind order must follow the column list:
// name, description, the colour/share pairs 1 to 6, the total share, then the remark. Farbtyp is
// fixed in the statement itself. A failed insert stops the whole run through qFatal.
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
    // Interleaves colour i and share i to match the "Farbe-n", "Anteil-n" order of the column
    // list.
    for (int i = 0; i < 6; ++i) {
        q.addBindValue(r.colours.at(i));
        q.addBindValue(r.shares.at(i));
    }
    q.addBindValue(r.gesamt);
    q.addBindValue(r.remark);
    if (!q.exec())
        qFatal("insert failed: %s", qPrintable(q.lastError().text()));
}

// A recipe with colours 1 to `used` filled, shares 10, 20, 30 ...
Recipe fullRecipe(const QString &name, int used = 6)
{
    Recipe r;
    r.name = name;
    r.description = name + QStringLiteral(" Beschreibung");
    for (int i = 0; i < used; ++i) {
        // Codes C1, C2 … with shares 10, 20 … 60; with all six used the shares add up to 210.
        r.colours[i] = QStringLiteral("C%1").arg(i + 1);
        r.shares[i] = 10.0 * (i + 1);
    }
    // Stays 210 even when fewer colours are used. With a typed total of 210 an amount then equals
    // its share, e.g. share 20 gives 20,000.
    r.gesamt = 210.0;
    return r;
}

// Keeps only a page's body bands. It drops the title and footer names of both the engine report
// (Title, Footer) and the recipe sheet (QRBand1, PageFooterBand1).
QStringList bodyBands(const Page &page)
{
    QStringList out = page.bandNames();
    out.removeAll(QStringLiteral("QRBand1"));
    out.removeAll(QStringLiteral("PageFooterBand1"));
    out.removeAll(QStringLiteral("Title"));
    out.removeAll(QStringLiteral("Footer"));
    return out;
}

// Returns the text of the element's item, or "<missing>", so a comparison fails with a readable
// value instead of dereferencing null.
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
        // Exactly one page-number item per page, and its text must equal the page's own number.
        const QList<const Item *> numbers = page.findAll(pageNumber);
        QCOMPARE(numbers.size(), 1);
        QCOMPARE(numbers.first()->text(), QString::number(page.number));
        // -1 means no footer was found. The footer's top edge becomes the limit every other band
        // and text must stay above, with 1e-6 tolerance for floating-point sums.
        double bottom = -1;
        for (const PlacedBand &band : page.bands)
            if (band.name == footer)
                bottom = band.rect.top();
        QVERIFY2(bottom > 0, "page without footer");
        // Every band other than the footer must end at or above the footer's top.
        for (const PlacedBand &band : page.bands)
            if (band.name != footer)
                QVERIFY2(band.rect.bottom() <= bottom + 1e-6,
                         qPrintable(QStringLiteral("%1 on page %2 reaches into the footer")
                                        .arg(band.name)
                                        .arg(page.number)));
        // A text's printed height is its line count times the report's line height, not its box
        // height. A box whose lines run past the footer is caught here even if its rect is short.
        for (const Item &item : page.items)
            if (item.band != footer)
                QVERIFY2(item.rect.top() + double(item.lines.size()) * pages.lineHeightMm <= bottom + 1e-6,
                         qPrintable(QStringLiteral("a line of %1 on page %2 is cut by the footer")
                                        .arg(item.element)
                                        .arg(page.number)));
    }
}
// No two texts of a page print over each other, outside the title: each takes its box's
// width and its lines' height.
void checkNothingOverlaps(const Pages &pages)
{
    for (const Page &page : pages.pages) {
        QList<const Item *> texts;
        // Only non-blank text items count; rules and empty boxes may share space, and the title
        // band is left out of the check.
        for (const Item &item : page.items)
            if (item.kind == Item::Kind::Text && item.band != QLatin1String("QRBand1") &&
                !item.text().trimmed().isEmpty())
                texts << &item;
        // Overlap area of a text: the box's left, top and width, with the height of the lines
        // actually printed.
        const auto area = [&pages](const Item *item) {
            return QRectF(item->rect.left(), item->rect.top(), item->rect.width(),
                          double(item->lines.size()) * pages.lineHeightMm);
        };
        // Compares every pair once (i < j), so n texts take n·(n−1)/2 checks.
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j)
                QVERIFY2(!area(texts.at(i)).intersects(area(texts.at(j))),
                         qPrintable(QStringLiteral("%1 and %2 on page %3 print over each other")
                                        .arg(texts.at(i)->element, texts.at(j)->element)
                                        .arg(page.number)));
    }
}

} // namespace

// init() and cleanup() run around each test slot, so every test starts with an empty database and
// a comma decimal separator.
class TestReport : public QObject
{
    Q_OBJECT

private:
    // Holds the test database; the directory lives for the whole run while test.db inside it is
    // recreated for each test.
    QTemporaryDir m_dir;
    // Default locale from before the run, put back by cleanupTestCase().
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
        // Width 0 with autoWidth: the box takes the width of its text, starting at x 170 within
        // the footer.
        number.rect = QRectF(170, 1, 0, 5);
        number.autoWidth = true;
        number.content = Content::PageNumber;
        footer.elements << number;
        d.bands << title << detail << footer;
        return d;
    }

    // Data-bound box for the Bemerkung field, one 4.5 mm line high and 1 mm into its band. It is
    // set to stretch, so it grows by the lines its text needs.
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
            // Names are zero-padded to two digits so the query's text order matches numeric order,
            // R09 before R10.
            r.name = QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'));
            insertRecipe(r);
        }
        // With count 0 the table stays empty and the data set opens with no rows, which
        // printIfEmpty relies on.
        rows.setStatement({QStringLiteral("select * from T_Farben order by Rezeptname")});
        rows.open();
    }

    // Texts of every Name item on the page, in the order the page lists them.
    static QStringList names(const Page &page)
    {
        QStringList out;
        for (const Item *item : page.findAll(QStringLiteral("Name")))
            out << item->text();
        return out;
    }

    // Inserts the recipes, then lays out the recipe sheet with its own query. The total is read
    // from the typed text, and the fixed measure and clock are used.
    static Pages printRecipes(const QList<Recipe> &recipes, const QString &totalText)
    {
        for (const Recipe &r : recipes)
            insertRecipe(r);
        TRRezeptur report;
        report.setTotal(SheetTotal::read(totalText));
        return report.preparePages(kMeasure, kNow);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_savedLocale = QLocale();
        // German default locale for the whole run; the date texts the tests expect are in its
        // short form.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void cleanupTestCase() { QLocale::setDefault(m_savedLocale); }

    void init()
    {
        // Comma as decimal separator before each test, set back to a point in cleanup(), so
        // amounts print as 50,000.
        NumberText::setDecimalSeparator(QLatin1Char(','));
        TestSupport::createDatabase(m_dir.path());
    }

    void cleanup()
    {
        // Closes the connection before removing the file, so the next init() can create a fresh
        // database at the same path.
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
        // At 2 mm per character, "ab cd" is 10 mm. It fits a 10 mm box exactly, and at 9 mm it
        // breaks at the blank.
        QTest::newRow("fits") << QStringLiteral("ab cd") << 10.0 << QStringList{"ab cd"};
        QTest::newRow("breaks at the blank") << QStringLiteral("ab cd") << 9.0 << QStringList{"ab", "cd"};
        QTest::newRow("blanks at the break dropped")
            << QStringLiteral("ab   cd") << 9.0 << QStringList{"ab", "cd"};
        // Leading blanks count toward the width and are kept: 8 characters are 16 mm, within 26
        // mm.
        QTest::newRow("leading blanks kept") << QStringLiteral(" 625,000") << 26.0 << QStringList{" 625,000"};
        QTest::newRow("line breaks of every kind")
            << QStringLiteral("a\r\nb\rc\nd") << 20.0 << QStringList{"a", "b", "c", "d"};
        QTest::newRow("empty line kept") << QStringLiteral("a\n\nb") << 20.0 << QStringList{"a", "", "b"};
        // Width 6 holds three characters, so the long word becomes abc, def, g. "g hi" would be 8
        // mm, so hi starts its own line.
        QTest::newRow("long word broken")
            << QStringLiteral("abcdefg hi") << 6.0 << QStringList{"abc", "def", "g", "hi"};
        // cdefgh does not fit beside ab, so it starts a new line and is then cut in threes.
        QTest::newRow("long word after a word")
            << QStringLiteral("ab cdefgh") << 6.0 << QStringList{"ab", "cde", "fgh"};
        // A box narrower than one character still takes one character per line, so wrapping always
        // makes progress.
        QTest::newRow("narrower than a character") << QStringLiteral("ab") << 1.0 << QStringList{"a", "b"};
    }

    void wrap()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QStringList, lines);
        // Width is in millimetres and measured with the shared 2 mm measure.
        QCOMPARE(wrapText(text, width, kMeasure), lines);
    }

    // ---- the engine ----

    void bandThatDoesNotFitMovesToNextPage()
    {
        DataSet rows;
        openRows(rows, 12);
        const Pages pages = paginate(smallDefinition(), &rows, kMeasure, kNow);
        // Page 1 has 247 mm below the title: four 50 mm details take 200 mm, and a fifth would
        // need 250. Later pages have 267 mm, which holds five. 12 rows give 4 + 5 + 3, three
        // pages.
        QCOMPARE(pages.pages.size(), 3);
        QCOMPARE(names(pages.pages[0]), (QStringList{"R01", "R02", "R03", "R04"}));
        QCOMPARE(names(pages.pages[1]), (QStringList{"R05", "R06", "R07", "R08", "R09"}));
        QCOMPARE(names(pages.pages[2]), (QStringList{"R10", "R11", "R12"}));
        // The moved band starts at the top margin of its page.
        QCOMPARE(pages.pages[1].bands.first().rect.top(), 10.0);
        // Name sits at (5, 1) within its band; with the band at the 10 mm margins that is (15,
        // 11).
        QCOMPARE(pages.pages[1].find(QStringLiteral("Name"))->rect, QRectF(15, 11, 100, 5));
        checkPages(pages, QStringLiteral("Footer"), QStringLiteral("Number"));
    }

    void titleOnFirstPageFooterOnEvery()
    {
        DataSet rows;
        openRows(rows, 12);
        const Pages pages = paginate(smallDefinition(), &rows, kMeasure, kNow);
        QCOMPARE(pages.pages[0].bandNames().first(), QStringLiteral("Title"));
        // The title band starts at the top-left margins, 10 mm in from both edges.
        QCOMPARE(pages.pages[0].find(QStringLiteral("Heading"))->rect.topLeft(), QPointF(10, 10));
        for (const Page &page : pages.pages) {
            QCOMPARE(page.findAll(QStringLiteral("Heading")).size(), page.number == 1 ? 1 : 0);
            // The footer is each page's last band: 190 mm wide between the 10 mm side margins,
            // from y 277 down to 287.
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
        // With printIfEmpty, an empty data set or no data set at all still gives one page with
        // title and footer. Without it, an empty data set gives no page.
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
        // nullptr stands for no data set at all.
        const Pages pages = paginate(d, withDataSet ? &rows : nullptr, kMeasure, kNow);
        QCOMPARE(pages.pages.size(), pageCount);
        // The single page holds only title and footer, numbered 1.
        if (pageCount == 1) {
            QCOMPARE(pages.pages[0].bandNames(), (QStringList{"Title", "Footer"}));
            QCOMPARE(textOf(pages.pages[0], QStringLiteral("Number")), QStringLiteral("1"));
        }
    }

    // The rows printed are the data set's, in its order, and the data set is walked row by
    // row to its end; a window on it is told where it stands once a walk ends (a call of
    // the stream), not at every row.
    void walksTheCallersDataSet()
    {
        DataSet rows;
        openRows(rows, 6);
        // R03 is left out through the bound :skip value and the rows come in descending order. The
        // report must therefore print R06, R05, R04, R02, R01.
        rows.setStatement({QStringLiteral("select * from T_Farben where Rezeptname <> :skip"),
                           QStringLiteral("order by Rezeptname desc")});
        rows.bindValue(QStringLiteral(":skip"), QStringLiteral("R03"));
        rows.open();
        // The cursor is put on the last row before printing; the expected names show that the walk
        // still starts at the first row.
        rows.last();
        QStringList visited;
        // Records the current row's name at each afterScroll signal, to count how often the data
        // set announces its position.
        connect(&rows, &DataSet::afterScroll, this,
                [&] { visited << rows.fieldByName(QStringLiteral("Rezeptname")).asString(); });
        const Pages pages = paginate(smallDefinition(), &rows, kMeasure, kNow);
        QCOMPARE(names(pages.pages[0]), (QStringList{"R06", "R05", "R04", "R02"}));
        QCOMPARE(names(pages.pages[1]), (QStringList{"R01"}));
        // One announcement for the whole walk, made where it ended, on R01.
        QCOMPARE(visited, (QStringList{"R01"}));
        QVERIFY(rows.isEof());

        visited.clear();
        const Definition definition = smallDefinition();
        // The same layout step by step: a PageStream lays out a given number of rows per call,
        // using its own measure of the same size.
        PageStream stream(definition, &rows, std::make_unique<FixedTextMeasure>(2.0, 4.5), kNow);
        stream.layOutRows(2);
        {
            // While this batch lives, the move made by layOutRows(1) is not announced; the list
            // must still read R06, R04 inside the block.
            const DataSet::ScrollBatch outer(&rows); // nested: told when the outer one ends
            stream.layOutRows(1);
            QCOMPARE(visited, (QStringList{"R06", "R04"}));
        }
        // A call for 0 rows lays out none. layOutRowsUntil with a Forever deadline then finishes
        // the walk.
        stream.layOutRows(0);
        stream.layOutRowsUntil(QDeadlineTimer(QDeadlineTimer::Forever));
        QVERIFY(stream.atEnd());
        QCOMPARE(visited, (QStringList{"R06", "R04", "R02", "R01"}));
        // The stepwise walk builds the same first page as paginate() did.
        QCOMPARE(names(stream.pages().pages[0]), (QStringList{"R06", "R05", "R04", "R02"}));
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
        // 11 lines need 1 + 49.5 + 0.5 = 51 mm. That is more than the 47 mm left but less than a
        // page, so the band moves whole and page 1 prints none of it.
        QTest::newRow("moves whole to the next page") << 11 << 2 << QList<int>{0, 11};
        QTest::newRow("fills the next page") << 59 << 2 << QList<int>{0, 59};
        // 60 lines exceed the 59 a page holds, so the band is split: 10 lines fill the 47 mm left
        // on page 1 and the other 50 go to page 2.
        QTest::newRow("taller than a page: split") << 60 << 2 << QList<int>{10, 50};
        // 130 lines: 10 on page 1, 59 on each of pages 2 and 3, and the remaining 2 on page 4.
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
        // Inserted at index 2, after the detail band and before the footer, so it follows each
        // detail row.
        d.bands.insert(2, band);

        const Pages pages = paginate(d, &rows, kMeasure, kNow);
        QCOMPARE(pages.pages.size(), pageCount);
        QStringList printed;
        QList<int> counts;
        for (const Page &page : pages.pages) {
            int count = 0;
            for (const Item *item : page.findAll(QStringLiteral("Memo"))) {
                printed << item->lines;
                // Collects every part's lines. Joined over all pages, they must give back the text
                // in order, with none lost or repeated.
                count += int(item->lines.size());
                // Each part's box holds exactly its lines, on this page's body.
                QVERIFY(item->rect.height() >= item->lines.size() * 4.5 - 1e-9);
            }
            counts << count;
        }
        QCOMPARE(counts, linesPerPage);
        QCOMPARE(printed, text);
        checkPages(pages, QStringLiteral("Footer"), QStringLiteral("Number"));
        // continued marks a part carried on from the page before. It is expected only when the
        // band was split, i.e. beyond 59 lines and from page 2 on.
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
        // A reference into the copy, so the note and the before-print step go onto the detail band
        // that is paginated below.
        Band &detail = d.bands[1];
        Element note;
        note.name = QStringLiteral("Note");
        note.rect = QRectF(120, 1, 60, 5);
        detail.elements << note;
        // Runs before each detail print, with the data set on that row.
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
        // R03's band is suppressed. R02's Name shows "anders" for its own print only, and R04
        // shows its field again.
        QCOMPARE(names(pages.pages[0]), (QStringList{"R01", "anders", "R04"}));
        QStringList notes;
        for (const Item *item : pages.pages[0].findAll(QStringLiteral("Note")))
            notes << item->text();
        // Note has no field, so it starts empty for R01, and the text set at R02 is still there
        // for R04's print.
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
        // The exception thrown in the before-print step reaches the caller of paginate().
        QVERIFY_THROWS_EXCEPTION(AppError, paginate(d, &rows, kMeasure, kNow));
        // The data set is left on the row whose print failed: R03 is index 2, counting from 0 in
        // name order.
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
        // Right aligned: "abc" is 6 mm and the right edge stays at 40 + 20 = 60, so the box starts
        // at 54.
        QTest::newRow("auto width, right: grows to the left")
            << QStringLiteral("abc") << true << int(Alignment::Right) << QRectF(54, 11, 6, 10)
            << QStringList{"abc"};
        // The widest line, "abcd", is 8 mm wide.
        QTest::newRow("auto width follows the widest line")
            << QStringLiteral("ab\nabcd") << true << int(Alignment::Left) << QRectF(40, 11, 8, 10)
            << QStringList{"ab", "abcd"};
        // A fixed 20 mm width holds 10 characters. "abc def" (14 mm) fits but adding "ghi" gives
        // 22 mm, so the text wraps into two lines within the 10 mm height (2 × 4.5).
        QTest::newRow("wraps, shows the lines that fit")
            << QStringLiteral("abc def ghi jkl") << false << int(Alignment::Left) << QRectF(40, 11, 20, 10)
            << QStringList{"abc def", "ghi jkl"};
        // "abcdefghij" fills exactly 20 mm. A third line would need 13.5 mm of the 10 mm box, so
        // "uvw" is not shown.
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
        // The item's y is 1 mm into the detail band, which on page 1 starts at 30 (10 mm margin +
        // 20 mm title).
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
        // No data set: only the title page is printed, and it carries the date and time boxes
        // added to the title band.
        const Pages pages = paginate(d, nullptr, kMeasure, kNow);
        // The fixed clock printed in the German short form with a two-digit year, and its time
        // without seconds.
        QCOMPARE(textOf(pages.pages[0], QStringLiteral("Date")), QStringLiteral("15.03.25"));
        QCOMPARE(textOf(pages.pages[0], QStringLiteral("Time")), QStringLiteral("14:05"));
    }

    // ---- the recipe sheet ----

    // One recipe per row: which bands print and what the amount boxes show.
    void recipeSheet_data()
    {
        QTest::addColumn<Recipe>("recipe");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("bands");
        QTest::addColumn<QStringList>("texts"); // "element=text"

        // Every body band of a six-colour recipe: the standard detail, colour rows 2 to 6, and the
        // closing band QRSubDetail6. QRSD_Bemerkung is added only with a remark.
        const QStringList allRows = {"QRBandStandard", "QRSD_Farbe2", "QRSD_Farbe3", "QRSD_Farbe4",
                                     "QRSD_Farbe5",    "QRSD_Farbe6", "QRSubDetail6"};
        Recipe full = fullRecipe(QStringLiteral("Voll"));
        // Typed total 1050 over the recipe's 210 makes each amount share × 5: share 10 gives
        // 50,000 and share 60 gives 300,000, right-aligned in eight characters.
        QTest::newRow("amounts and heading") << full << QStringLiteral("1050,0") << allRows
                                             << QStringList{"QRL_Menge1=Menge: 1050,0",
                                                            "QRL1=  50,000",
                                                            "QRL2= 100,000",
                                                            "QRL6= 300,000",
                                                            "QRDBText17=10,000",
                                                            "QRDBText12=60,000",
                                                            "QRDBText14=Voll",
                                                            "QRDBText15=Voll Beschreibung",
                                                            "QRDBText16=C1",
                                                            "QRDBText11=C6"};
        // Empty typed total: the heading and amount boxes stay empty while the shares still print.
        QTest::newRow("empty total: no amounts, no heading")
            << full << QString() << allRows
            << QStringList{"QRL_Menge1=", "QRL1=", "QRL3=", "QRL6=", "QRDBText2=30,000"};
        // A total of 0 or below prints the heading with the typed text but leaves the amounts
        // empty.
        QTest::newRow("total 0: heading, no amounts")
            << full << QStringLiteral("0") << allRows << QStringList{"QRL_Menge1=Menge: 0", "QRL1=", "QRL6="};
        QTest::newRow("negative total: heading, no amounts")
            << full << QStringLiteral("-5") << allRows
            << QStringList{"QRL_Menge1=Menge: -5", "QRL1=", "QRL6="};

        // Only colour 1: no row bands for colours 2 to 6, and with total 210 the amount equals the
        // share.
        Recipe only1 = fullRecipe(QStringLiteral("Eins"), 1);
        QTest::newRow("only Farbe-1, no remark: detail and rule")
            << only1 << QStringLiteral("210") << QStringList{"QRBandStandard", "QRSubDetail6"}
            << QStringList{"QRL1=  10,000"};

        Recipe noFirst = fullRecipe(QStringLiteral("Ohne"), 2);
        // Colour and share 1 are cleared, yet the standard band still prints, with empty boxes.
        noFirst.colours[0] = QVariant();
        noFirst.shares[0] = QVariant();
        QTest::newRow("Farbe-1 empty still prints")
            << noFirst << QStringLiteral("210")
            << QStringList{"QRBandStandard", "QRSD_Farbe2", "QRSubDetail6"}
            << QStringList{"QRDBText16=", "QRDBText17=", "QRL1=", "QRL2=  20,000"};

        Recipe zeroShare = fullRecipe(QStringLiteral("Null"), 3);
        // Colour 3 is present with share 0: its row prints 0,000 but no amount.
        zeroShare.shares[2] = 0.0;
        QTest::newRow("Farbe-3 with share 0: row with 0,000 and no amount")
            << zeroShare << QStringLiteral("210")
            << QStringList{"QRBandStandard", "QRSD_Farbe2", "QRSD_Farbe3", "QRSubDetail6"}
            << QStringList{"QRDBText1=C3", "QRDBText2=0,000", "QRL3="};

        Recipe gap = fullRecipe(QStringLiteral("Lücke"), 5);
        // An empty colour code hides row 4 although it has share 40. Row 5 still prints, with
        // amount 50,000.
        gap.colours[3] = QString();
        QTest::newRow("Farbe-4 empty with a share: row 4 not printed")
            << gap << QStringLiteral("210")
            << QStringList{"QRBandStandard", "QRSD_Farbe2", "QRSD_Farbe3", "QRSD_Farbe5", "QRSubDetail6"}
            << QStringList{"QRL5=  50,000"};

        Recipe blankCode = fullRecipe(QStringLiteral("Blank"), 1);
        // A code of blanks is not empty: row 2 prints with the blanks kept, and an empty share box
        // because share 2 was never set.
        blankCode.colours[1] = QStringLiteral("  ");
        QTest::newRow("colour code of blanks prints its row")
            << blankCode << QString() << QStringList{"QRBandStandard", "QRSD_Farbe2", "QRSubDetail6"}
            << QStringList{"QRDBText5=  ", "QRDBText8="};

        Recipe blankRemark = fullRecipe(QStringLiteral("Leer"), 1);
        // A remark of only blanks, tabs and line breaks prints no remark band.
        blankRemark.remark = QStringLiteral("  \r\n \t\n  ");
        QTest::newRow("remark of blanks and line breaks not printed")
            << blankRemark << QString() << QStringList{"QRBandStandard", "QRSubDetail6"} << QStringList{};

        Recipe remark = fullRecipe(QStringLiteral("Text"), 1);
        // The blanks and line breaks around the remark are removed; the break between its two
        // lines is expected as "\n".
        remark.remark = QStringLiteral("\r\n  Gut rühren.\r\nKühl lagern.  \r\n\r\n");
        QTest::newRow("remark printed without the blanks around it")
            << remark << QString() << QStringList{"QRBandStandard", "QRSD_Bemerkung", "QRSubDetail6"}
            << QStringList{"QRDBText26=Gut rühren.\nKühl lagern."};
    }

    void recipeSheet()
    {
        QFETCH(Recipe, recipe);
        QFETCH(QString, total);
        QFETCH(QStringList, bands);
        QFETCH(QStringList, texts);
        const Pages pages = printRecipes({recipe}, total);
        QCOMPARE(pages.pages.size(), 1);
        const Page &page = pages.pages[0];
        QCOMPARE(bodyBands(page), bands);
        for (const QString &expected : texts) {
            // Splits each expectation at its first '='. Building "element=actual" makes a failing
            // comparison name the element.
            const qsizetype eq = expected.indexOf(QLatin1Char('='));
            QCOMPARE(expected.left(eq) + QLatin1Char('=') + textOf(page, expected.left(eq)), expected);
        }
    }

    // Nothing on the sheet is cut: a text wider than its box wraps, the box grows downwards
    // and the lines below it move down, so nothing prints over anything else.
    void sheetCutsNothing_data()
    {
        QTest::addColumn<Recipe>("recipe");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("texts"); // "element=text", compared without blanks

        // Every character 2 mm: the heading's box holds 14 of them, the name's 53.
        QTest::newRow("total wider than the heading's box")
            << fullRecipe(QStringLiteral("Voll")) << QStringLiteral("1041,379")
            << QStringList{"QRL_Menge1=Menge: 1041,379", "QRL1=49,589"};
        // 80 characters are 160 mm with no blank to break at, far more than the 53 characters (106
        // mm) the name box holds.
        Recipe longName = fullRecipe(QString(80, QLatin1Char('N')), 2);
        QTest::newRow("unbroken name of 80 characters")
            << longName << QStringLiteral("210") << QStringList{"QRDBText14=" + longName.name, "QRL1=10,000"};
        Recipe longDescription = fullRecipe(QStringLiteral("Beschrieben"), 2);
        longDescription.description = QStringLiteral("Sehr deckendes Rot für Polyester und Hart-PVC, "
                                                     "lichtecht und wetterfest, auch für Verpackungen "
                                                     "mit Lebensmittelkontakt geeignet.");
        QTest::newRow("description of three lines")
            << longDescription << QStringLiteral("210")
            << QStringList{"QRDBText15=" + longDescription.description};
        // A typed total of 10^12 over 210 makes share 10 give 47619047619,048, a 15-character
        // amount.
        QTest::newRow("amount wider than its box")
            << fullRecipe(QStringLiteral("Viel"), 2) << QStringLiteral("1000000000000")
            << QStringList{"QRL1=47619047619,048", "QRL2=95238095238,095"};
    }

    void sheetCutsNothing()
    {
        QFETCH(Recipe, recipe);
        QFETCH(QString, total);
        QFETCH(QStringList, texts);
        const Pages pages = printRecipes({recipe}, total);
        QCOMPARE(pages.pages.size(), 1);
        const Page &page = pages.pages[0];
        // Copied by value, because expected.remove() below changes it after element has been taken
        // from it.
        for (QString expected : texts) {
            const qsizetype eq = expected.indexOf(QLatin1Char('='));
            const QString element = expected.left(eq);
            // Blanks and line breaks are removed from the printed text, so wrapped text compares
            // equal to the unwrapped expectation.
            QCOMPARE(QString(element + QLatin1Char('=') + textOf(page, element))
                         .remove(QLatin1Char(' '))
                         .remove(QLatin1Char('\n')),
                     expected.remove(QLatin1Char(' ')));
        }
        // Wrapping must not make texts overlap, nor push any line into the footer.
        checkNothingOverlaps(pages);
        checkPages(pages, QStringLiteral("PageFooterBand1"), QStringLiteral("QRSysData1"));
    }

    void twoRecipesShowTheirOwnAmounts()
    {
        Recipe a = fullRecipe(QStringLiteral("A"), 2);
        a.shares = {62.5, 37.5, QVariant(), QVariant(), QVariant(), QVariant()};
        a.gesamt = 100.0;
        Recipe b = fullRecipe(QStringLiteral("B"), 2);
        // At total 250 these shares give 83.33325 and 166.66675, printed with three decimals.
        b.shares = {33.3333, 66.6667, QVariant(), QVariant(), QVariant(), QVariant()};
        b.gesamt = 100.0;
        const Pages pages = printRecipes({a, b}, QStringLiteral("250"));
        const Page &page = pages.pages[0];
        auto texts = [&](const QString &element) {
            QStringList out;
            for (const Item *item : page.findAll(element))
                out << item->text();
            return out;
        };
        QCOMPARE(texts(QStringLiteral("QRDBText14")), (QStringList{"A", "B"}));
        // Each recipe's amounts come from its own shares: 62.5 × 250 ÷ 100 = 156,250 for A, and
        // 33.3333 × 2.5 = 83,333 for B.
        QCOMPARE(texts(QStringLiteral("QRL1")), (QStringList{" 156,250", "  83,333"}));
        QCOMPARE(texts(QStringLiteral("QRL2")), (QStringList{"  93,750", " 166,667"}));
        QCOMPARE(texts(QStringLiteral("QRDBText8")), (QStringList{"37,500", "66,667"}));
        // The heading repeats the same typed total on each recipe.
        QCOMPARE(texts(QStringLiteral("QRL_Menge1")), (QStringList{"Menge: 250", "Menge: 250"}));
    }

    // The reading column: the running sum of the exact amounts beside each amount, the
    // columns to its left moved over; switched off again, the sheet is as without it.
    void scaleReadingColumn()
    {
        Recipe a = fullRecipe(QStringLiteral("A"), 3);
        // 1.0004 + 1.0004 + 97.9992 add up to exactly 100, so the last running sum prints 100,000.
        a.shares = {1.0004, 1.0004, 97.9992, QVariant(), QVariant(), QVariant()};
        a.gesamt = 100.0;
        insertRecipe(a);
        auto texts = [](const Page &page, const QString &element) {
            QStringList out;
            for (const Item *item : page.findAll(element))
                out << item->text();
            return out;
        };
        TRRezeptur plain;
        plain.setTotal(SheetTotal::read(QStringLiteral("100")));
        const Pages before = plain.preparePages(kMeasure, kNow);

        TRRezeptur report;
        report.setTotal(SheetTotal::read(QStringLiteral("100")));
        report.setScaleReadings(true);
        const Pages on = report.preparePages(kMeasure, kNow);
        const Page &page = on.pages[0];
        // With total 100 and share total 100 each amount equals its share, rounded here to 1,000.
        QCOMPARE(texts(page, QStringLiteral("QRL2")), QStringList{"   1,000"});
        QCOMPARE(texts(page, QStringLiteral("QRW1")), QStringList{"   1,000"});
        // 1,0004 + 1,0004: summed exactly, not from the rounded texts.
        QCOMPARE(texts(page, QStringLiteral("QRW2")), QStringList{"   2,001"});
        QCOMPARE(texts(page, QStringLiteral("QRW3")), QStringList{" 100,000"});
        QCOMPARE(texts(page, QStringLiteral("QRL_Waage")), QStringList{"Waage"});
        const Item *amount = page.find(QStringLiteral("QRL2"));
        const Item *reading = page.find(QStringLiteral("QRW2"));
        QVERIFY(amount && reading);
        QCOMPARE(amount->rect.top(), reading->rect.top());
        QVERIFY(amount->rect.right() <= reading->rect.left());

        // The same report object, switched back, must lay out exactly like a report that never had
        // the column.
        report.setScaleReadings(false);
        const Pages off = report.preparePages(kMeasure, kNow);
        // Compared page by page and item by item: band names, element names, boxes and lines.
        QCOMPARE(off.pages.size(), before.pages.size());
        for (int p = 0; p < off.pages.size(); ++p) {
            QCOMPARE(off.pages[p].bandNames(), before.pages[p].bandNames());
            QCOMPARE(off.pages[p].items.size(), before.pages[p].items.size());
            for (int i = 0; i < off.pages[p].items.size(); ++i) {
                QCOMPARE(off.pages[p].items[i].element, before.pages[p].items[i].element);
                QCOMPARE(off.pages[p].items[i].rect, before.pages[p].items[i].rect);
                QCOMPARE(off.pages[p].items[i].lines, before.pages[p].items[i].lines);
            }
        }
    }

    void totalThatIsNotANumberEndsTheReport()
    {
        insertRecipe(fullRecipe(QStringLiteral("A")));
        TRRezeptur report;
        // "12x" is kept as a not-a-number total. Its error comes only when preparePages needs the
        // value for the inserted recipe.
        report.setTotal(SheetTotal::read(QStringLiteral("12x")));
        try {
            report.preparePages(kMeasure, kNow);
            // Reached only if preparePages returned without throwing.
            QFAIL("no error");
        } catch (const AppError &e) {
            QCOMPARE(e.text(), QStringLiteral("'12x' ist kein gültiger Gleitkommawert"));
        }
    }

    // The total is read once, where it was typed, and keeps what it was: none, a number, or
    // a text whose error comes, the same every time, only where a number is needed; a sheet
    // with no recipe on it still prints whatever the total.
    void totalIsReadOnceAndKeepsItsKind_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("none") << QString() << int(SheetTotal::Kind::None) << 0.0 << QString();
        QTest::newRow("number") << QStringLiteral("1041,379") << int(SheetTotal::Kind::Number) << 1041.379
                                << QString();
        QTest::newRow("not a number") << QStringLiteral("12x") << int(SheetTotal::Kind::NotANumber) << 0.0
                                      << QStringLiteral("'12x' ist kein gültiger Gleitkommawert");
    }

    void totalIsReadOnceAndKeepsItsKind()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(double, value);
        QFETCH(QString, error);
        const SheetTotal total = SheetTotal::read(typed);
        QCOMPARE(int(total.kind()), kind);
        QCOMPARE(total.typed(), typed);
        // Asked twice: a number gives the same value each time, and a not-a-number total throws
        // the same text each time. If value() throws where no error is expected, the comparison
        // with the empty error fails. If it returns where one is expected, QVERIFY fails.
        for (int ask = 0; ask < 2; ++ask) {
            try {
                QCOMPARE(total.value(), value);
                QVERIFY(error.isEmpty());
            } catch (const AppError &e) {
                QCOMPARE(e.text(), error);
            }
        }
        TRRezeptur report;
        report.setTotal(total);
        // The table is empty here, so no amount is computed and even "12x" gives one page.
        QCOMPARE(report.preparePages(kMeasure, kNow).pages.size(), 1);
    }

    void emptyDataSetGivesOnePageWithTitleAndFooter()
    {
        // No recipes are inserted, so the sheet prints only title and footer.
        const Pages pages = printRecipes({}, QStringLiteral("1000"));
        QCOMPARE(pages.title, QStringLiteral("Rezeptur"));
        QCOMPARE(pages.pages.size(), 1);
        const Page &page = pages.pages[0];
        QCOMPARE(page.bandNames(), (QStringList{"QRBand1", "PageFooterBand1"}));
        QCOMPARE(textOf(page, QStringLiteral("QRLabel2")), QStringLiteral("Rezeptur"));
        QCOMPARE(textOf(page, QStringLiteral("QRLabel3")), QStringLiteral("Datum:"));
        QCOMPARE(textOf(page, QStringLiteral("QRSysData3")), QStringLiteral("15.03.25"));
        QCOMPARE(textOf(page, QStringLiteral("QRLabel4")), QStringLiteral("Uhrzeit:"));
        QCOMPARE(textOf(page, QStringLiteral("QRSysData2")), QStringLiteral("14:05"));
        QCOMPARE(page.find(QStringLiteral("QRShape2"))->kind, Item::Kind::Rule);
        QCOMPARE(textOf(page, QStringLiteral("QRLabel1")), QStringLiteral("Seite"));
        QCOMPARE(textOf(page, QStringLiteral("QRSysData1")), QStringLiteral("1"));
        // The footer closes the page at the bottom margin of A4.
        QCOMPARE(page.bands.last().rect.bottom(), 287.0);
        // The page number box starts at x 187.3, y 281.15, inside the footer that ends at 287.
        QCOMPARE(page.find(QStringLiteral("QRSysData1"))->rect.topLeft(), QPointF(187.3, 281.15));
        // "Seite" ends a blank before its number.
        QCOMPARE(page.find(QStringLiteral("QRLabel1"))->rect.right() + kMeasure.widthMm(QStringLiteral(" ")),
                 187.3);
    }

    void longRemarkWrapsOverLinesAndPages()
    {
        Recipe r = fullRecipe(QStringLiteral("Lang"), 6);
        QStringList words;
        // 3000 words Wort0 … Wort2999, far more than one page of 91-character lines holds.
        for (int i = 0; i < 3000; ++i)
            words << QStringLiteral("Wort%1").arg(i);
        r.remark = words.join(QLatin1Char(' '));
        const Pages pages = printRecipes({r}, QStringLiteral("100"));
        // Ensures the remark really spans several pages.
        QVERIFY(pages.pages.size() >= 3);
        QStringList printed;
        for (const Page &page : pages.pages) {
            const QList<const Item *> parts = page.findAll(QStringLiteral("QRDBText26"));
            // Each page carries exactly one part of the remark.
            QCOMPARE(parts.size(), 1);
            for (const QString &line : parts.first()->lines)
                QVERIFY(kMeasure.widthMm(line) <= 183.9);
            printed << parts.first()->lines;
        }
        // Joining the parts with blanks gives the remark back, so each break drops only the one
        // blank between two words.
        QCOMPARE(printed.join(QLatin1Char(' ')), r.remark.toString());
        // The rule follows the remark's end on the last page.
        QCOMPARE(bodyBands(pages.pages.last()), (QStringList{"QRSD_Bemerkung", "QRSubDetail6"}));
        checkPages(pages, QStringLiteral("PageFooterBand1"), QStringLiteral("QRSysData1"));
    }

    // A full sheet of recipes: the band that no longer fits opens the next page, so no
    // colour row is cut by a page end, and the footer closes both pages.
    void recipesRunOverPages()
    {
        // A recipe with six colours and a one-line remark takes
        // 15.3 + 5 × 5.8 + 5.8 + 5.3 = 55.4 mm; four leave 35.05 mm of the 256.65 mm below
        // the title: the fifth has room for its detail band and three colour rows.
        QList<Recipe> recipes;
        for (int i = 1; i <= 5; ++i) {
            recipes << fullRecipe(QStringLiteral("R%1").arg(i));
            recipes.last().remark = QStringLiteral("Gut rühren.");
        }
        const Pages pages = printRecipes(recipes, QStringLiteral("100"));
        QCOMPARE(pages.pages.size(), 2);
        // Page 1 ends after colour row 4, the last band that fits in the 35.05 mm left.
        QCOMPARE(bodyBands(pages.pages[0]).last(), QStringLiteral("QRSD_Farbe4"));
        QCOMPARE(bodyBands(pages.pages[1]),
                 (QStringList{"QRSD_Farbe5", "QRSD_Farbe6", "QRSD_Bemerkung", "QRSubDetail6"}));
        QCOMPARE(pages.pages[1].bands.first().rect.top(), 10.0);
        // Share 50 × 100 ÷ 210 = 23.8095, printed as 23,810.
        QCOMPARE(textOf(pages.pages[1], QStringLiteral("QRL5")), QStringLiteral("  23,810"));
        checkPages(pages, QStringLiteral("PageFooterBand1"), QStringLiteral("QRSysData1"));
    }

    // The report's own query lists the table when nobody replaced its statement; a caller's
    // data set is walked in the caller's order and format.
    void ownQueryAndCallersDataSet()
    {
        insertRecipe(fullRecipe(QStringLiteral("Zulu"), 1));
        insertRecipe(fullRecipe(QStringLiteral("Alpha"), 1));
        TRRezeptur report;
        // No data set is given, so the report lays out from its own query ADOQuery1.
        const Pages own = report.preparePages(kMeasure, kNow);
        QVERIFY(report.ADOQuery1->isActive());
        QStringList names;
        for (const Item *item : own.pages[0].findAll(QStringLiteral("QRDBText14")))
            names << item->text();
        // The test expects the report's own query to list the rows in insertion order, Zulu before
        // Alpha.
        QCOMPARE(names, (QStringList{"Zulu", "Alpha"}));

        // The calling window's query, ordered by name, shares without a display format.
        DataSet window;
        window.setStatement({QStringLiteral("select * from T_Farben order by Rezeptname")});
        window.open();
        TRRezeptur second;
        // A caller's data set takes the place of the report's own query, which then stays closed.
        second.setDataSet(&window);
        const Pages pages = second.preparePages(kMeasure, kNow);
        QVERIFY(!second.ADOQuery1->isActive());
        names.clear();
        for (const Item *item : pages.pages[0].findAll(QStringLiteral("QRDBText14")))
            names << item->text();
        QCOMPARE(names, (QStringList{"Alpha", "Zulu"}));
        // Share 10 prints as 10,000 from the caller's data set.
        QCOMPARE(textOf(pages.pages[0], QStringLiteral("QRDBText17")), QStringLiteral("10,000"));
        // The caller's data set is walked to its end.
        QVERIFY(window.isEof());
    }
};

// Runs the tests without a GUI application object; the moc output for the Q_OBJECT class in this
// file is included below.
QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
