/*
 * Tests the CSV import path from raw bytes to database rows, against a fresh temporary SQLite
 * database for each test. ImportFile turns bytes or a file into lines: it picks UTF-8, UTF-16 by
 * its mark or Windows-1252 for the whole file and drops the header line. ImportText splits and
 * trims the fields. Three line importers write one line each into T_Farben, T_Farbverbrauch or
 * T_Grundfarben and return Added, Overwritten or Skipped, or throw AppError. importAll and
 * ImportRun drive an importer over a file, asking a callback before each line, and ImportRun also
 * works in time-budgeted slices. Whole tables are dumped as text and compared, and a forked child
 * killed mid-run checks what survives on disk.
 */
#include "core/database/database.h"
#include "core/import/consumptionlineimporter.h"
#include "core/import/importfile.h"
#include "core/import/importrun.h"
#include "core/import/pricelineimporter.h"
#include "core/import/recipelineimporter.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

// Lets LineResult be a data column fetched with QFETCH.
Q_DECLARE_METATYPE(LineResult)

namespace {

// A whole table as text, one row per entry in rowid order: columns in the table's order
// joined by "|", null as "-", so that an empty text ("") and an empty column differ.
QStringList dump(const QString &table)
{
    QSqlQuery q(Database::connection());
    // rowid order shows which line wrote first. A failed query gives one marker row, which matches
    // no expected list.
    if (!q.exec(QStringLiteral("select * from %1 order by rowid").arg(table)))
        return {QStringLiteral("query failed")};
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            // Nulls print as '-' so that an empty text dumps as an empty cell, as in the 'gap'
            // recipe row "X|50||0".
            if (v.isNull())
                cells << QStringLiteral("-");
            else if (v.typeId() == QMetaType::Double)
                cells << QString::number(v.toDouble(), 'g', 15);
            else
                cells << v.toString();
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

void execSql(const QString &sql)
{
    QSqlQuery q(Database::connection());
    // On failure QVERIFY2 returns from this helper only; the failure is recorded and the calling
    // test carries on.
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// A stored recipe with all six pairs, a remark and a type, so that an overwrite shows
// which columns it empties.
const QString kStoredRecipe =
    QStringLiteral("Alt|Altbeschreibung|A|10|B|20|C|30|D|15|E|15|F|10|100|Altbemerkung|2K");
// Inserts exactly the row that kStoredRecipe dumps. Its 17 columns are name, description, six
// colour/share pairs, total, remark and type.
const QString kStoredRecipeSql = QStringLiteral(
    "insert into T_Farben values ('Alt', 'Altbeschreibung', 'A', 10, 'B', 20, 'C', 30, 'D', 15, "
    "'E', 15, 'F', 10, 100, 'Altbemerkung', '2K')");

} // namespace

// init gives each test, and each data row, its own directory and database, and cleanup removes
// them, so no table content carries over.
class TestLineImport : public QObject
{
    Q_OBJECT

private:
    // Owned here: made in init and deleted in cleanup after the database is closed.
    QTemporaryDir *m_dir = nullptr;

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        TestSupport::createDatabase(m_dir->path());
        // Comma is the default separator; the data-driven tests set their own per row.
        NumberText::setDecimalSeparator(QLatin1Char(','));
    }

    void cleanup()
    {
        // The database is closed before its directory and file are deleted.
        Database::close();
        delete m_dir;
        m_dir = nullptr;
        // The separator is global, so it is put back to '.' for whatever runs next.
        NumberText::setDecimalSeparator(QLatin1Char('.'));
    }

    void splitFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("three") << "a;b;c" << QStringList{"a", "b", "c"};
        QTest::newRow("adjacent") << "a;;b" << QStringList{"a", "", "b"};
        // Splitting is on ';' alone: n semicolons give n+1 fields, and blanks and quotes stay
        // inside the fields.
        QTest::newRow("lone semicolon") << ";" << QStringList{"", ""};
        QTest::newRow("trailing") << "abc;" << QStringList{"abc", ""};
        QTest::newRow("no delimiter") << "abc" << QStringList{"abc"};
        // An empty line is the one case that gives no field at all rather than one empty field.
        QTest::newRow("empty line") << "" << QStringList{};
        QTest::newRow("blank line") << " " << QStringList{" "};
        QTest::newRow("not trimmed, quotes kept") << " \"a\" ; b" << QStringList{" \"a\" ", " b"};
    }

    void splitFields()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(ImportText::splitFields(line), fields);
    }

    void trimField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks and tabs") << " \tabc \t"
                                         << "abc";
        // Trimming removes blanks, tabs and controls such as 0x01 and 0x1F at both ends. It keeps
        // 0x7F, inner blanks and the no-break space.
        QTest::newRow("control characters") << QString("\x01\x1f"
                                                       "a b"
                                                       "\x7f")
                                            << QString("a b\x7f");
        QTest::newRow("inner blanks kept") << "  a  b  "
                                           << "a  b";
        QTest::newRow("no-break space kept") << QString(QChar(0xA0)) + "a" << QString(QChar(0xA0)) + "a";
        QTest::newRow("all blank") << " \t "
                                   << "";
    }

    void trimField()
    {
        QFETCH(QString, field);
        QFETCH(QString, trimmed);
        QCOMPARE(ImportText::trimField(field), trimmed);
    }

    void fileContent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no line at all") << QByteArray() << QStringList{};
        // The first line is always taken as the header and dropped, even when it looks like data,
        // so a file of one line or none has no lines.
        QTest::newRow("header only") << QByteArray("Name;Farbe\r\n") << QStringList{};
        QTest::newRow("header looking like data") << QByteArray("A;B;1;C\nD;E;2;F") << QStringList{"D;E;2;F"};
        // CR LF, a lone CR and a lone LF each end one line. A break at the very end adds no empty
        // line, but an empty line between breaks counts.
        QTest::newRow("CR LF, final break adds no line")
            << QByteArray("h\r\na\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("LF and CR mixed") << QByteArray("h\na\rb\r\n\nc") << QStringList{"a", "b", "", "c"};
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFh\n\xC3\x84tzgr\xC3\xBCn")
                                    << QStringList{"Ätzgrün"};
        QTest::newRow("UTF-8 without mark") << QByteArray("h\n\xC3\x96ko") << QStringList{"Öko"};
        // Bytes that are not valid UTF-8 make the file read as Windows-1252.
        QTest::newRow("Windows-1252") << QByteArray("h\n\xC4tzgr\xFCn \x80") << QStringList{"Ätzgrün €"};
        // The explicit length keeps the zero bytes, which the plain char* constructor would stop
        // at; UTF-16 is taken from its mark.
        QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFEh\0\n\0\xC4\0;\0", 10) << QStringList{"Ä;"};
        QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\0h\0\r\0\n\0\xD6", 10) << QStringList{"Ö"};
        // In UTF-16 too, CR LF is one break and a final lone CR adds no line; a surrogate pair
        // stays one character.
        QTest::newRow("UTF-16 LE, CR LF, a surrogate pair, CR last")
            << QByteArray("\xFF\xFEh\0\r\0\n\0=\xD8\x08\xDE\r\0\n\0\r\0\xC4\0\r\0", 22)
            << QStringList{QString::fromUtf8("\xF0\x9F\x98\x88"), "", "Ä"};
        // One invalid byte at the very end turns every earlier line into Windows-1252 as well, so
        // each valid UTF-8 pair reads as two characters. The encoding is chosen for the whole
        // file, not per line.
        QTest::newRow("UTF-8 until the last byte, so Windows-1252")
            << QByteArray("h\r\n\xC3\x96ko\r\n\xE2\x82\xAC\r\n\xFC") << QStringList{"Ã–ko", "â‚¬", "ü"};
        // The header ends at the first CR, so the second CR gives an empty line. A CR followed by
        // CR LF ends two lines, the second of them empty.
        QTest::newRow("four-byte UTF-8 and CR CR")
            << QByteArray("h\r\r\xF0\x9F\x98\x88;\xC3\xA4\r\r\n")
            << QStringList{"", QString::fromUtf8("\xF0\x9F\x98\x88;ä"), ""};
    }

    // The file is read in blocks: lines, characters and CR LF cross their ends.
    void fileContent()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        // Blocks of 1, 2, 3 and 5 bytes cut CR LF pairs, multi-byte UTF-8 sequences and UTF-16
        // units across block ends, and the lines must still come out the same.
        for (const qsizetype block :
             {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(5), ImportFile::DefaultBlockSize}) {
            const ImportFile file = ImportFile::fromBytes(bytes, QString(), block);
            QCOMPARE(file.lineCount(), lines.size());
            QStringList read;
            for (int i = 0; i < file.lineCount(); ++i)
                read.append(file.line(i));
            QCOMPARE(read, lines);
            // Going back reads the same.
            for (int i = file.lineCount() - 1; i >= 0; --i)
                QCOMPARE(file.line(i), lines.at(i));
            if (!lines.isEmpty()) {
                // After remember on the last index, line must still return the first and the last
                // line unchanged.
                file.remember(lines.size() - 1);
                QCOMPARE(file.line(0), lines.at(0));
                QCOMPARE(file.line(lines.size() - 1), lines.last());
            }
        }
    }

    void recipeLine_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("line");
        QTest::addColumn<LineResult>("result");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("table");

        const auto added = LineResult::Added;
        const auto overwritten = LineResult::Overwritten;
        const auto skipped = LineResult::Skipped;

        // Fields are name, five colour/share pairs, total, type, description and remark. Pairs are
        // stored by share, largest first, and unused pairs are null. Example: X 25 and Y 75 become
        // Y|75|X|25.
        QTest::newRow("15 fields, sorted by share")
            << "," << false << "Neu;X;25;Y;75;;;;;;;100;1K;Beschreibung;" << added << ""
            << QStringList{"Neu|Beschreibung|Y|75|X|25|-|-|-|-|-|-|-|-|100|-|1K"};
        // Only 15 fields are read; the 16th and 17th are dropped.
        QTest::newRow("fields after the 15th ignored")
            << "," << false << "Neu;X;1;;;;;;;;;1;2K;B;R;zuviel;mehr" << added << ""
            << QStringList{"Neu|B|X|1|-|-|-|-|-|-|-|-|-|-|1|R|2K"};
        // A line of fewer than four fields is skipped without an error and writes nothing.
        QTest::newRow("3 fields skipped") << "," << false << "Neu;X;25" << skipped << "" << QStringList{};
        // The trailing ';' makes a fourth, empty field, which is enough for the line to count.
        QTest::newRow("4 fields with trailing semicolon")
            << "," << false << "Neu;X;25;" << added << ""
            << QStringList{"Neu|-|X|25|-|-|-|-|-|-|-|-|-|-|-|-|-"};
        QTest::newRow("empty line skipped") << "," << false << "" << skipped << "" << QStringList{};
        QTest::newRow("empty name skipped") << "," << false << ";X;25;Y;75" << skipped << "" << QStringList{};
        // A name that trims to nothing is skipped like an empty one.
        QTest::newRow("blank name skipped")
            << "," << false << " \t;X;25;Y;75" << skipped << "" << QStringList{};
        QTest::newRow("fields trimmed")
            << "," << false << " Neu\t; X ;\t25 ;;;;;;;;; 25 ; 1K ; B ; R " << added << ""
            << QStringList{"Neu|B|X|25|-|-|-|-|-|-|-|-|-|-|25|R|1K"};
        QTest::newRow("apostrophe and quotes in a name")
            << "," << false << "Müller's \"Hausrot\";040;100;;;;;;;;;100;1K" << added << ""
            << QStringList{"Müller's \"Hausrot\"|-|040|100|-|-|-|-|-|-|-|-|-|-|100|-|1K"};
        // With P 10, Q 10 and R 30, R leads and the tie comes out as Q before P. This row fixes
        // that order, so a change in the sort shows here.
        QTest::newRow("ties keep the pass's order")
            << "," << false << "T;P;10;Q;10;R;30;;;;;50;1K" << added << ""
            << QStringList{"T|-|R|30|Q|10|P|10|-|-|-|-|-|-|50|-|1K"};
        // Only the empty pair that the sort moves behind X 50 becomes empty text and 0. The empty
        // pairs after the last filled one stay null.
        QTest::newRow("gap: moved empty pair becomes empty text and 0")
            << "," << false << "G;;;X;50;;;;;;;50;1K" << added << ""
            << QStringList{"G|-|X|50||0|-|-|-|-|-|-|-|-|50|-|1K"};
        // A comma is read as the decimal mark under either separator, but a point only under a
        // point separator. '1E2' shows that exponents are read, giving 100.
        QTest::newRow("decimal comma, separator comma")
            << "," << false << "D;X;12,5;Y;87,5;;;;;;;1E2;1K" << added << ""
            << QStringList{"D|-|Y|87.5|X|12.5|-|-|-|-|-|-|-|-|100|-|1K"};
        QTest::newRow("decimal comma, separator point")
            << "." << false << "D;X;12,5;Y;87,5;;;;;;;1E2;1K" << added << ""
            << QStringList{"D|-|Y|87.5|X|12.5|-|-|-|-|-|-|-|-|100|-|1K"};
        QTest::newRow("decimal point, separator point")
            << "." << false << "D;X;12.5;" << added << ""
            << QStringList{"D|-|X|12.5|-|-|-|-|-|-|-|-|-|-|-|-|-"};
        QTest::newRow("decimal point, separator comma")
            << "," << false << "D;X;12.5;" << skipped << "'12.5' ist kein gültiger Gleitkommawert"
            << QStringList{};
        QTest::newRow("letter in a share")
            << "," << false << "D;X;x;" << skipped << "'x' ist kein gültiger Gleitkommawert" << QStringList{};
        // Under a point separator the message shows '1,2,3' as '1.2.3', so commas are turned into
        // the separator before conversion.
        QTest::newRow("error names the converted text")
            << "." << false << "D;X;1,2,3;" << skipped << "'1.2.3' ist kein gültiger Gleitkommawert"
            << QStringList{};
        // A bad total fails the line after good shares, and nothing is written.
        QTest::newRow("bad total after good shares")
            << "," << false << "D;X;50;Y;50;;;;;;;hundert;1K" << skipped
            << "'hundert' ist kein gültiger Gleitkommawert" << QStringList{};

        // An overwrite replaces the whole row: description, remark, type and pairs not in the line
        // become null, and Y without a share gets a null share.
        QTest::newRow("overwrite with 4 fields empties the rest")
            << "," << true << "Alt;X;25;Y" << overwritten << ""
            << QStringList{"Alt|-|X|25|Y|-|-|-|-|-|-|-|-|-|-|-|-"};
        QTest::newRow("overwrite empties pair 6")
            << "," << true << "Alt;X;25;Y;75;;;;;;;100;1K;Beschreibung;" << overwritten << ""
            << QStringList{"Alt|Beschreibung|Y|75|X|25|-|-|-|-|-|-|-|-|100|-|1K"};
        // The name is matched after trimming and without regard to case, and the stored spelling
        // 'Alt' is kept.
        QTest::newRow("overwrite finds the name in any case, keeps the stored name")
            << "," << true << "ALT;X;1;" << overwritten << ""
            << QStringList{"Alt|-|X|1|-|-|-|-|-|-|-|-|-|-|-|-|-"};
        QTest::newRow("overwrite finds a name written with blanks")
            << "," << true << "  Alt ;X;1;" << overwritten << ""
            << QStringList{"Alt|-|X|1|-|-|-|-|-|-|-|-|-|-|-|-|-"};
        // A new name is appended after the stored row, which stays as it was.
        QTest::newRow("other name added after the stored one")
            << "," << true << "Neu;X;1;" << added << ""
            << QStringList{kStoredRecipe, "Neu|-|X|1|-|-|-|-|-|-|-|-|-|-|-|-|-"};
        // A failing conversion leaves the stored row whole, so no column is changed before every
        // field has converted.
        QTest::newRow("bad number leaves the stored recipe whole")
            << "," << true << "Alt;X;1;Y;zwei" << skipped << "'zwei' ist kein gültiger Gleitkommawert"
            << QStringList{kStoredRecipe};
        QTest::newRow("short line leaves the stored recipe whole")
            << "," << true << "Alt;X;1" << skipped << "" << QStringList{kStoredRecipe};
    }

    void recipeLine()
    {
        QFETCH(QString, separator);
        QFETCH(bool, stored);
        QFETCH(QString, line);
        QFETCH(LineResult, result);
        QFETCH(QString, error);
        QFETCH(QStringList, table);

        NumberText::setDecimalSeparator(separator.at(0));
        if (stored)
            execSql(kStoredRecipeSql);
        RecipeLineImporter importer(Database::connection());
        // importLine either returns, and then no error may be expected, or throws an AppError
        // whose text must equal the expected one. The table is compared in both cases.
        try {
            QCOMPARE(importer.importLine(line), result);
            QVERIFY2(error.isEmpty(), "the line should have failed");
        } catch (const AppError &e) {
            QCOMPARE(e.text(), error);
        }
        QCOMPARE(dump(QStringLiteral("T_Farben")), table);
    }

    void recipeSameNameTwice()
    {
        // Among several stored recipes of one name only the first is overwritten; a name
        // repeated in a file overwrites what its first line wrote.
        execSql(kStoredRecipeSql);
        execSql(kStoredRecipeSql);
        RecipeLineImporter importer(Database::connection());
        QCOMPARE(importer.importLine("Alt;X;1;"), LineResult::Overwritten);
        QCOMPARE(importer.importLine("Neu;X;1;"), LineResult::Added);
        // The importer finds 'Neu', which it added itself one call earlier, and overwrites it.
        QCOMPARE(importer.importLine("Neu;Y;2;"), LineResult::Overwritten);
        QCOMPARE(dump(QStringLiteral("T_Farben")),
                 (QStringList{"Alt|-|X|1|-|-|-|-|-|-|-|-|-|-|-|-|-", kStoredRecipe,
                              "Neu|-|Y|2|-|-|-|-|-|-|-|-|-|-|-|-|-"}));
    }

    void consumptionLine_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("line");
        QTest::addColumn<LineResult>("result");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("table");

        const auto added = LineResult::Added;
        const auto overwritten = LineResult::Overwritten;
        const auto skipped = LineResult::Skipped;
        // The columns are mesh, area and consumption, in the same order as the line's fields.
        const QString storedRow = QStringLiteral("77-55 Y|10|0.22");

        QTest::newRow("new row") << "," << false << "90-48 Y;10;0,19" << added << ""
                                 << QStringList{"90-48 Y|10|0.19"};
        QTest::newRow("fields after the 3rd ignored")
            << "," << false << " 90-48 Y ;10;0,19;x;y" << added << "" << QStringList{"90-48 Y|10|0.19"};
        // Three fields are needed, so two are skipped.
        QTest::newRow("2 fields skipped") << "," << false << "90-48 Y;10" << skipped << "" << QStringList{};
        // The trailing ';' gives an empty third field, which is stored as null.
        QTest::newRow("trailing semicolon, new row")
            << "," << false << "90-48 Y;10;" << added << "" << QStringList{"90-48 Y|10|-"};
        QTest::newRow("empty mesh skipped") << "," << false << ";10;1" << skipped << "" << QStringList{};
        QTest::newRow("blank mesh skipped") << "," << false << "  ;10;1" << skipped << "" << QStringList{};
        QTest::newRow("empty line skipped") << "," << false << "" << skipped << "" << QStringList{};
        QTest::newRow("apostrophe in a mesh")
            << "," << false << "Sieb 'fein';1;0,1" << added << "" << QStringList{"Sieb 'fein'|1|0.1"};
        QTest::newRow("1,5 under comma")
            << "," << false << "M;1,5;1" << added << "" << QStringList{"M|1.5|1"};
        QTest::newRow("1,5 under point")
            << "." << false << "M;1,5;1" << added << "" << QStringList{"M|1.5|1"};
        QTest::newRow("1.5 under point")
            << "." << false << "M;1.5;1" << added << "" << QStringList{"M|1.5|1"};
        // The same separator rule as for recipes: '1.5' fails under a comma.
        QTest::newRow("1.5 under comma") << "," << false << "M;1.5;1" << skipped
                                         << "'1.5' ist kein gültiger Gleitkommawert" << QStringList{};

        QTest::newRow("overwrite, trailing semicolon empties consumption")
            << "," << true << "77-55 Y;5;" << overwritten << "" << QStringList{"77-55 Y|5|-"};
        // 'y' matches the stored 'Y' without regard to case, the stored spelling is kept, and the
        // empty area becomes null.
        QTest::newRow("overwrite, empty area")
            << "," << true << "77-55 y;;5" << overwritten << "" << QStringList{"77-55 Y|-|5"};
        QTest::newRow("overwrite with a bad number leaves the row whole")
            << "," << true << "77-55 Y;1;x" << skipped << "'x' ist kein gültiger Gleitkommawert"
            << QStringList{storedRow};
        QTest::newRow("other mesh added")
            << "," << true << "77-55 W;10;0,22" << added << "" << QStringList{storedRow, "77-55 W|10|0.22"};
    }

    void consumptionLine()
    {
        QFETCH(QString, separator);
        QFETCH(bool, stored);
        QFETCH(QString, line);
        QFETCH(LineResult, result);
        QFETCH(QString, error);
        QFETCH(QStringList, table);

        NumberText::setDecimalSeparator(separator.at(0));
        if (stored)
            execSql(QStringLiteral("insert into T_Farbverbrauch values ('77-55 Y', 10, 0.22)"));
        ConsumptionLineImporter importer(Database::connection());
        try {
            QCOMPARE(importer.importLine(line), result);
            QVERIFY2(error.isEmpty(), "the line should have failed");
        } catch (const AppError &e) {
            QCOMPARE(e.text(), error);
        }
        QCOMPARE(dump(QStringLiteral("T_Farbverbrauch")), table);
    }

    void priceLine_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("line");
        QTest::addColumn<LineResult>("result");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("table");

        const auto added = LineResult::Added;
        const auto overwritten = LineResult::Overwritten;
        const auto skipped = LineResult::Skipped;
        // The columns are colour code, name, price, currency and density; a line carries only the
        // first three.
        const QString storedRow = QStringLiteral("072|Gelb alt|12.5|EUR|1.4");

        QTest::newRow("new row") << "," << false << "072;Zitronengelb;12,80" << added << ""
                                 << QStringList{"072|Zitronengelb|12.8|-|-"};
        QTest::newRow("fields trimmed, later ones ignored")
            << "," << false << " 072 ; Gelb ;\t12,80 ;EUR;mehr" << added << ""
            << QStringList{"072|Gelb|12.8|-|-"};
        QTest::newRow("2 fields skipped") << "," << false << "072;Gelb" << skipped << "" << QStringList{};
        QTest::newRow("empty colour skipped") << "," << false << " ;Gelb;1" << skipped << "" << QStringList{};
        QTest::newRow("empty line skipped") << "," << false << "" << skipped << "" << QStringList{};
        // Only the code is required; an empty name and an empty price are stored as null.
        QTest::newRow("no price, no name")
            << "," << false << "072;;" << added << "" << QStringList{"072|-|-|-|-"};
        QTest::newRow("12,5 under point")
            << "." << false << "072;G;12,5" << added << "" << QStringList{"072|G|12.5|-|-"};
        QTest::newRow("12.5 under comma") << "," << false << "072;G;12.5" << skipped
                                          << "'12.5' ist kein gültiger Gleitkommawert" << QStringList{};
        QTest::newRow("price in words") << "," << false << "072;G;zwölf Euro" << skipped
                                        << "'zwölf Euro' ist kein gültiger Gleitkommawert" << QStringList{};

        // Unlike an overwrite in the other two tables, this one keeps currency and density, the
        // columns the line does not carry.
        QTest::newRow("overwrite keeps currency and density")
            << "," << true << "072;Gelb neu;13,10" << overwritten << ""
            << QStringList{"072|Gelb neu|13.1|EUR|1.4"};
        // The code is found after trimming, and its name and price become null.
        QTest::newRow("overwrite finds the code in any case")
            << "," << true << " 072 ;;" << overwritten << "" << QStringList{"072|-|-|EUR|1.4"};
        QTest::newRow("overwrite with a bad price leaves the row whole")
            << "," << true << "072;Gelb neu;x" << skipped << "'x' ist kein gültiger Gleitkommawert"
            << QStringList{storedRow};
        QTest::newRow("other code added")
            << "," << true << "045;Rot;20" << added << "" << QStringList{storedRow, "045|Rot|20|-|-"};
    }

    void priceLine()
    {
        QFETCH(QString, separator);
        QFETCH(bool, stored);
        QFETCH(QString, line);
        QFETCH(LineResult, result);
        QFETCH(QString, error);
        QFETCH(QStringList, table);

        NumberText::setDecimalSeparator(separator.at(0));
        if (stored)
            execSql(QStringLiteral("insert into T_Grundfarben values ('072', 'Gelb alt', 12.5, 'EUR', 1.4)"));
        PriceLineImporter importer(Database::connection());
        try {
            QCOMPARE(importer.importLine(line), result);
            QVERIFY2(error.isEmpty(), "the line should have failed");
        } catch (const AppError &e) {
            QCOMPARE(e.text(), error);
        }
        QCOMPARE(dump(QStringLiteral("T_Grundfarben")), table);
    }

    void priceFile()
    {
        // The header is passed over; a code met twice overwrites what its first line wrote;
        // a failing line stops the run with the lines before it stored.
        const ImportFile file = ImportFile::fromBytes("Farbe;Bezeichnung;Preis je kg\r\n"
                                                      "072;Gelb;12,80\r\n"
                                                      "Weiß;Deckweiß;9,5\r\n"
                                                      "WEIß;Deckweiß;9,75\r\n"
                                                      "045;Rot;zwanzig\r\n"
                                                      "010;Blau;30\r\n");
        PriceLineImporter importer(Database::connection());
        try {
            // Without a callback importAll runs to the end of the file or to the first exception.
            importAll(file, importer);
            QFAIL("the run should stop at the bad price");
        } catch (const AppError &e) {
            QCOMPARE(e.text(), QStringLiteral("'zwanzig' ist kein gültiger Gleitkommawert"));
        }
        QCOMPARE(dump(QStringLiteral("T_Grundfarben")),
                 (QStringList{"072|Gelb|12.8|-|-", "Weiß|Deckweiß|9.75|-|-"}));
    }

    void priceFileNeedsItsTable()
    {
        execSql(QStringLiteral("drop table T_Grundfarben"));
        try {
            // The constructor checks for its table, so the error comes before any line is read.
            PriceLineImporter importer(Database::connection());
            QFAIL("an importer without its table");
        } catch (const AppError &e) {
            QCOMPARE(e.text(), QStringLiteral("Die Tabelle T_Grundfarben fehlt."));
        }
    }

    void consumptionOverwriteEmptiesEveryLaterColumn()
    {
        // A table with a column the file does not know: an overwrite empties it too,
        // whatever its place after the mesh.
        execSql(QStringLiteral("drop table T_Farbverbrauch"));
        // The columns come in another order and include an extra Notiz. 10 lands in Druckfläche
        // and 0,5 in Farbverbrauch, so fields are written by column name, and the unknown Notiz
        // becomes null.
        execSql(QStringLiteral("create table T_Farbverbrauch (Siebgewebe TEXT COLLATE NOCASE, "
                               "Farbverbrauch REAL, Notiz TEXT, \"Druckfläche\" REAL)"));
        execSql(QStringLiteral("insert into T_Farbverbrauch values ('M', 1, 'alt', 2)"));
        ConsumptionLineImporter importer(Database::connection());
        QCOMPARE(importer.importLine("M;10;0,5"), LineResult::Overwritten);
        QCOMPARE(dump(QStringLiteral("T_Farbverbrauch")), QStringList{"M|0.5|-|10"});
    }

    void importAllFromFile()
    {
        // Windows-1252 with CR LF, a short line, an empty line, an apostrophe, and a name
        // that comes twice: the second line overwrites the first.
        const ImportFile file =
            ImportFile::read(QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/import/rezepturen-ansi.csv"));
        // Five lines after the header, the short and the empty one counted.
        QCOMPARE(file.lineCount(), 5);
        RecipeLineImporter importer(Database::connection());
        QList<QPair<int, int>> calls;
        // The callback gets the 1-based line number and the total before each line, and true goes
        // on. done counts every line handled, skipped lines included.
        const int done = importAll(file, importer, [&](int number, int total) {
            calls.append({number, total});
            return true;
        });
        QCOMPARE(done, 5);
        QCOMPARE(calls, (QList<QPair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
        QCOMPARE(dump(QStringLiteral("T_Farben")),
                 (QStringList{"Ätzgrün|Überarbeitet|072|60|010|40|-|-|-|-|-|-|-|-|100|€ 12 je kg|1K",
                              "Müller's Hausrot|Hausfarbe|040|66|045|34|-|-|-|-|-|-|-|-|100|-|1K"}));
    }

    void importAllStopsOnRequestAndOnError()
    {
        const ImportFile file = ImportFile::fromBytes("Siebgewebe;Fläche;Verbrauch\nA;1;1\nB;1;x\nC;1;1\n");
        {
            ConsumptionLineImporter importer(Database::connection());
            const int done = importAll(file, importer, [](int number, int) { return number < 2; });
            QCOMPARE(done, 1);
            QCOMPARE(dump(QStringLiteral("T_Farbverbrauch")), QStringList{"A|1|1"});
        }
        {
            // A failing line stops the run; lines before it stay stored.
            execSql(QStringLiteral("delete from T_Farbverbrauch"));
            ConsumptionLineImporter importer(Database::connection());
            // Without a callback the run reaches B's 'x' and throws.
            QVERIFY_THROWS_EXCEPTION(AppError, importAll(file, importer));
            QCOMPARE(dump(QStringLiteral("T_Farbverbrauch")), QStringList{"A|1|1"});
        }
    }

    void databaseRefusalRaises()
    {
        // A write the database refuses is an error, never a line reported as done.
        execSql(QStringLiteral("create trigger refuse before insert on T_Farben when new.Rezeptname = 'Nein' "
                               "begin select raise(abort, 'abgelehnt'); end"));
        RecipeLineImporter importer(Database::connection());
        try {
            importer.importLine("Nein;X;1;");
            QFAIL("the refused line should raise");
        } catch (const AppError &e) {
            // The database's own message is carried into the AppError text.
            QVERIFY2(e.text().contains(QStringLiteral("abgelehnt")), qPrintable(e.text()));
        }
        QCOMPARE(dump(QStringLiteral("T_Farben")), QStringList{});
    }

    void unreadableFile()
    {
        try {
            // The error text must name the missing file.
            ImportFile::read(m_dir->filePath(QStringLiteral("fehlt.csv")));
            QFAIL("a missing file should raise");
        } catch (const AppError &e) {
            QVERIFY2(e.text().contains(QStringLiteral("fehlt.csv")), qPrintable(e.text()));
        }
    }

    // Files that hold no text are refused whole, before anything is written.
    void notText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // The length argument keeps the zero bytes the data holds.
        QByteArray picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("binary") << picture
                                << "Die Datei bild.csv ist keine Textdatei und wird nicht eingelesen.";
        QTest::newRow("a line of megabytes")
            << (QByteArray("Name;Farbe\nA;B;1;\n") + QByteArray(3 << 20, 'x'))
            << "Zeile 3 der Datei bild.csv ist länger als 65536 Zeichen; die Datei wird nicht eingelesen.";
        // Two bytes a character in UTF-8, but one a character in Windows-1252, which the
        // byte in the last line makes of the whole file.
        const QByteArray umlauts =
            QByteArray(ImportFile::MaxLineLength / 2 + 1, 'a').replace('a', "\xC3\xA4");
        // Max/2+1 pairs are Max/2+1 characters in UTF-8, within the limit, but Max+2 characters
        // once the final byte makes the file Windows-1252, so the line is refused.
        QTest::newRow("a long line of Windows-1252")
            << (QByteArray("h\r\nA;B;1;\r\n") + umlauts + "\r\n\xFC")
            << "Zeile 3 der Datei bild.csv ist länger als 65536 Zeichen; die Datei wird nicht eingelesen.";
        // The NUL comes after the over-long line, yet the file is refused as non-text, so that
        // verdict wins over the length error found earlier.
        QTest::newRow("NUL after an over-long line")
            << (QByteArray("h\n") + QByteArray(ImportFile::MaxLineLength + 1, 'x') + "\nA;B;1;\n" +
                QByteArray(5000, 'y') + '\0')
            << "Die Datei bild.csv ist keine Textdatei und wird nicht eingelesen.";
        // UTF-16 lengths count characters: 2*(Max+1) bytes are Max+1 characters, one over, and the
        // last line has no break.
        QTest::newRow("UTF-16, a long last line without a break")
            << (QByteArray("\xFF\xFEh\0\n\0", 6) + QByteArray(2 * (ImportFile::MaxLineLength + 1), 'x'))
            << "Zeile 2 der Datei bild.csv ist länger als 65536 Zeichen; die Datei wird nicht eingelesen.";
    }

    void notText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QFile f(m_dir->filePath(QStringLiteral("bild.csv")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // Blocks of 7 bytes end inside lines, characters and CR LF, and the verdict must be the
        // same as with the default size.
        for (const qsizetype block : {qsizetype(7), ImportFile::DefaultBlockSize}) {
            try {
                ImportFile::read(f.fileName(), block);
                QFAIL("the file should be refused");
            } catch (const AppError &e) {
                // The expected text uses bild.csv, while the message holds the path that
                // f.fileName() returns.
                QCOMPARE(e.text(), QString(error).replace(QStringLiteral("bild.csv"), f.fileName()));
            }
        }
        // The longest line allowed still reads, in UTF-8 as many characters as in bytes.
        QCOMPARE(ImportFile::fromBytes("h\n" + QByteArray(ImportFile::MaxLineLength, 'y')).lineCount(), 1);
        const QByteArray umlauts = QByteArray(ImportFile::MaxLineLength, 'a').replace('a', "\xC3\xA4");
        // MaxLineLength umlauts are twice as many bytes, but in UTF-8 they count as MaxLineLength
        // characters. Blocks of 1000 bytes split the line many times.
        const ImportFile longest = ImportFile::fromBytes("h\r\n" + umlauts + "\r\n", QString(), 1000);
        QCOMPARE(longest.lineCount(), 1);
        QCOMPARE(longest.line(0), QString(ImportFile::MaxLineLength, QChar(0xE4)));
    }

    // Names and meshes are found whatever their case, umlauts included, also names the
    // same run added a line before.
    void lookupFoldsCaseOfUmlauts()
    {
        // Names in capitals with umlauts. Lower-case lookups must still find them, which SQLite's
        // own NOCASE does not do beyond ASCII.
        execSql(QStringLiteral("insert into T_Farben (Rezeptname, \"Farbe-1\") values ('GRÜN', 'alt')"));
        execSql(QStringLiteral("insert into T_Farbverbrauch values ('ÜBER 77', 1, 1)"));
        RecipeLineImporter recipes(Database::connection());
        QCOMPARE(recipes.importLine("grün;X;1;"), LineResult::Overwritten);
        QCOMPARE(recipes.importLine("Öko;X;1;"), LineResult::Added);
        // ' ÖKO ' finds the row added one line before and overwrites it, keeping the spelling Öko.
        QCOMPARE(recipes.importLine(" ÖKO ;Y;2;"), LineResult::Overwritten);
        QCOMPARE(dump(QStringLiteral("T_Farben")), (QStringList{"GRÜN|-|X|1|-|-|-|-|-|-|-|-|-|-|-|-|-",
                                                                "Öko|-|Y|2|-|-|-|-|-|-|-|-|-|-|-|-|-"}));
        ConsumptionLineImporter meshes(Database::connection());
        QCOMPARE(meshes.importLine("über 77;2;3"), LineResult::Overwritten);
        QCOMPARE(dump(QStringLiteral("T_Farbverbrauch")), QStringList{"ÜBER 77|2|3"});
        // Nothing of ours in the schema: any SQLite tool may still write the file.
        QSqlQuery q(Database::connection());
        // Counts schema entries that name a collation other than NOCASE; none may exist.
        QVERIFY(q.exec(QStringLiteral("select count(*) from sqlite_master where sql like '%collate%' "
                                      "and sql not like '%NOCASE%'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    // Slices of a run: whatever stops it, the lines before the stop are committed (another
    // connection sees them) and none after; no transaction stays open.
    void runStopsWithEveryLineBeforeStored_data()
    {
        QTest::addColumn<int>("budgetMs");
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("fails");
        QTest::newRow("cancel, one line per slice") << 0 << 41 << 40 << false;
        QTest::newRow("cancel, one slice") << 60000 << 41 << 40 << false;
        QTest::newRow("failing line, one line per slice") << 0 << 0 << 69 << true;
        QTest::newRow("failing line, one slice") << 60000 << 0 << 69 << true;
    }

    void runStopsWithEveryLineBeforeStored()
    {
        QFETCH(int, budgetMs);
        QFETCH(int, cancelAt);
        QFETCH(int, stored);
        QFETCH(bool, fails);
        QByteArray bytes("Name;Farbe;Anteil;Farbe\n");
        for (int i = 1; i <= 100; ++i)
            bytes += QStringLiteral("R%1;X;%2;\n")
                         .arg(i)
                         .arg(i == 70 ? QStringLiteral("x") : QString::number(i))
                         .toUtf8();
        RecipeLineImporter importer(Database::connection());
        ImportRun run(ImportFile::fromBytes(bytes), importer);
        QCOMPARE(run.total(), 100);
        QList<int> numbers;
        auto onLine = [&](int number, int total) {
            numbers << number;
            return total == 100 && number != cancelAt;
        };
        try {
            // A cancel makes atEnd true with stopped set; a failing line throws out of step.
            while (!run.atEnd())
                run.step(std::chrono::milliseconds(budgetMs), onLine);
            QVERIFY(!fails);
            QVERIFY(run.stopped());
        } catch (const AppError &e) {
            QVERIFY(fails);
            QCOMPARE(e.text(), QStringLiteral("'x' ist kein gültiger Gleitkommawert"));
        }
        QCOMPARE(run.done(), stored);
        // The callback was last asked for the line after the last one stored, where the run was
        // refused or failed.
        QCOMPARE(numbers.last(), stored + 1);
        // No transaction may stay open after either kind of stop.
        QVERIFY(!Sql::inTransaction(Database::connection()));

        // A second connection sees only committed rows.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(Database::connection().databaseName());
        QVERIFY(other.open());
        {
            QSqlQuery q(other);
            QVERIFY(q.exec(
                QStringLiteral("select min(rowid), max(rowid), count(*), max(\"Anteil-1\") from T_Farben")));
            QVERIFY(q.next());
            QCOMPARE(q.value(2).toInt(), stored);
            QCOMPARE(q.value(3).toInt(), stored);
        }
        other.close();
        // The handle is dropped before removeDatabase, which warns while a QSqlDatabase of that
        // name still exists.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }

    // Over a large table the names are read in slices of their own before any line, each
    // asking first, so that a stop is heard; afterwards every name is found, the first
    // stored row among duplicates far apart included.
    void runReadsStoredNamesInSlices_data()
    {
        QTest::addColumn<bool>("stopWhileReading");
        QTest::newRow("stop while the names are read") << true;
        QTest::newRow("run to the end") << false;
    }

    void runReadsStoredNamesInSlices()
    {
        QFETCH(bool, stopWhileReading);
        QSqlDatabase db = Database::connection();
        // 5000 rows in one transaction, with 'Doppelt' as both the first and the last.
        QVERIFY(db.transaction());
        {
            QSqlQuery q(db);
            QVERIFY(q.prepare(
                QStringLiteral("insert into T_Farben (Rezeptname, \"Farbe-1\") values (?, 'alt')")));
            for (int i = 1; i <= 5000; ++i) {
                q.addBindValue(i == 1 || i == 5000 ? QStringLiteral("Doppelt")
                                                   : QStringLiteral("R%1").arg(i));
                QVERIFY(q.exec());
            }
        }
        QVERIFY(db.commit());
        const ImportFile file =
            ImportFile::fromBytes("Name;Farbe;Anteil;Farbe\ndoppelt;X;1;\nr4999;Y;2;\nNeu;Z;3;\n");
        RecipeLineImporter importer(db);
        ImportRun run(file, importer);
        QList<int> asked;
        bool goOn = true;
        const auto onLine = [&](int number, int) {
            asked << number;
            return goOn;
        };
        // The first step, with budget 0, only reads names: nothing is done yet, and the callback
        // was asked once, with number 1.
        run.step(std::chrono::milliseconds(0), onLine);
        QCOMPARE(run.done(), 0);
        QCOMPARE(asked, QList<int>{1});
        // Stopping now, while names are still being read, must leave all 5000 rows unchanged.
        goOn = !stopWhileReading;
        while (!run.atEnd())
            run.step(std::chrono::milliseconds(0), onLine);

        const QStringList rows = dump(QStringLiteral("T_Farben"));
        QCOMPARE(rows.size(), stopWhileReading ? 5000 : 5001);
        QCOMPARE(run.done(), stopWhileReading ? 0 : 3);
        QCOMPARE(rows.at(0).section(QLatin1Char('|'), 2, 3), stopWhileReading ? "alt|-" : "X|1");
        QCOMPARE(rows.at(4998).section(QLatin1Char('|'), 2, 3), stopWhileReading ? "alt|-" : "Y|2");
        // Row 5000, the second Doppelt, is left as stored in both cases.
        QCOMPARE(rows.at(4999).section(QLatin1Char('|'), 2, 3), QStringLiteral("alt|-"));
        if (!stopWhileReading)
            QCOMPARE(rows.at(5000).section(QLatin1Char('|'), 0, 3), QStringLiteral("Neu|-|Z|3"));
    }

    // A run may take more page cache while it lasts; the connection gets its own back, also
    // when a second run overlapped it.
    void runLeavesThePageCacheAsItWas()
    {
        const auto cacheSize = [] {
            QSqlQuery q(Database::connection());
            return q.exec(QStringLiteral("pragma cache_size")) && q.next() ? q.value(0).toInt() : 0;
        };
        // A negative cache_size is in KiB, so -1000 asks for about 1000 KiB.
        execSql(QStringLiteral("pragma cache_size = -1000"));
        const ImportFile file = ImportFile::fromBytes("Name;A;B;C\nA;1;1;\n");
        RecipeLineImporter recipes(Database::connection());
        ConsumptionLineImporter meshes(Database::connection());
        {
            auto first = std::make_unique<ImportRun>(file, recipes);
            ImportRun second(file, meshes);
            // The first run ends before the second, the reverse of their start, and the connection
            // must still end up with -1000.
            first->step(std::chrono::milliseconds(25));
            first.reset();
            second.step(std::chrono::milliseconds(25));
        }
        QCOMPARE(cacheSize(), -1000);
    }

    // The program killed in the middle of a run: the file stays sound and holds whole
    // lines from the start of the file, in order.
    void killedRunLeavesACleanPrefix_data()
    {
        QTest::addColumn<int>("budgetMs");
        QTest::addColumn<int>("stored");
        // Budget 0 commits each line in its own step, so the 49 lines before the kill survive. One
        // slice of 60000 ms is one transaction, so nothing survives.
        QTest::newRow("one line per slice") << 0 << 49;
        QTest::newRow("all in one slice") << 60000 << 0;
    }

    void killedRunLeavesACleanPrefix()
    {
        QFETCH(int, budgetMs);
        QFETCH(int, stored);
        QByteArray bytes("Name;Farbe;Anteil;Farbe\n");
        for (int i = 1; i <= 100; ++i)
            bytes += QStringLiteral("R%1;X;%1;Y;1;;;;;;;100;1K;lang %2\n")
                         .arg(i)
                         .arg(QString(200, QLatin1Char('z')))
                         .toUtf8();
        const ImportFile file = ImportFile::fromBytes(bytes);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // As a kill would: gone at line 50, in the middle of a slice, nothing cleaned up.
            RecipeLineImporter importer(Database::connection());
            ImportRun run(file, importer);
            while (true)
                run.step(std::chrono::milliseconds(budgetMs), [](int number, int) {
                    if (number == 50)
                        _exit(0);
                    return true;
                });
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // The parent closes its own connection and opens a fresh one, so it reads only what the
        // child left in the file.
        Database::close();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("after"));
        db.setDatabaseName(m_dir->filePath(QStringLiteral("test.db")));
        QVERIFY(db.open());
        {
            QSqlQuery q(db);
            // integrity_check returns the single row 'ok' for a sound file.
            QVERIFY(q.exec(QStringLiteral("pragma integrity_check")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
            QVERIFY(q.exec(QStringLiteral(
                "select Rezeptname, \"Anteil-1\", Beschreibung from T_Farben order by rowid")));
            int n = 0;
            while (q.next()) {
                ++n;
                // Rows must be R1, R2 and so on in rowid order with matching shares: a gapless
                // prefix of the file.
                QCOMPARE(q.value(0).toString(), QStringLiteral("R%1").arg(n));
                QCOMPARE(q.value(1).toInt(), n);
                QCOMPARE(q.value(2).toString().size(), 205);
            }
            QCOMPARE(n, stored);
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("after"));
    }
};

// Runs under a QCoreApplication, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestLineImport)
#include "tst_lineimport.moc"
