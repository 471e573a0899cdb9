/*
 * Imports foreign CSV bytes through the real importers and ImportRun into a fresh database per
 * test function and checks what is stored or which conversion error is raised. The init slot seeds
 * three rows and snapshots the schema and those rows through the survivors helper. The cleanup
 * slot compares against that snapshot and runs an integrity check, so every case also proves that
 * nothing else changed. The importBytes helper drives a run to its end and returns the first error
 * text, and storedRow reads a row back through a bound parameter in a fixed text form that the
 * data tables compare against.
 */
#include "core/database/database.h"
#include "core/import/consumptionlineimporter.h"
#include "core/import/importfile.h"
#include "core/import/importrun.h"
#include "core/import/recipelineimporter.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Files someone else produced: text that looks like SQL, quotes, control characters, very
// long fields and extreme numbers are stored as they stand or refused with the conversion
// error; nothing in them ever reaches the database as a statement.
namespace {

// Holds semicolons, so any importer cuts it into several fields rather than reading it as one
// value.
const QString kSql = QStringLiteral("x'); DELETE FROM T_Farben; --");

// Everything that must survive any import: a stored recipe, an own recipe, a mesh, and the
// schema itself.
struct Survivors
{
    // Names of every schema object, sorted by name.
    QStringList tables;
    // The three seeded key values, found again by their keys.
    QStringList rows;
};

QStringList column(const QString &sql)
{
    QStringList out;
    QSqlQuery q(Database::connection());
    if (!q.exec(sql))
        return {QStringLiteral("query failed: ") + sql};
    while (q.next())
        out << q.value(0).toString();
    return out;
}

Survivors survivors()
{
    // Any dropped or renamed table, index or other schema object, or any deleted or changed seeded
    // row, alters one of these two lists.
    return {column(QStringLiteral("select name from sqlite_master order by name")),
            column(QStringLiteral("select Rezeptname from T_Farben where Rezeptname = 'Alt' union all "
                                  "select Rezeptname from T_FarbenEigen union all "
                                  "select Siebgewebe from T_Farbverbrauch where Siebgewebe = '77-55 W'"))};
}

QString integrity()
{
    const QStringList r = column(QStringLiteral("pragma integrity_check"));
    // A sound database answers with the single row "ok", so the join equals "ok" only then.
    return r.join(QLatin1Char('\n'));
}

// Runs bytes through ImportRun as the import window does; returns the error text of the
// line that failed, empty when every line went in.
template <typename Importer> QString importBytes(const QByteArray &bytes)
{
    try {
        Importer importer(Database::connection());
        ImportRun run(ImportFile::fromBytes(bytes, QStringLiteral("fremd.csv")), importer);
        // Steps in 25 ms slices until the run reports its end; an AppError from any step leaves
        // the loop, so no further step is taken.
        while (!run.atEnd())
            run.step(std::chrono::milliseconds(25));
    } catch (const AppError &e) {
        return e.text();
    }
    return QString();
}

// One row read back through bound parameters, columns joined by "|", null as "-".
QString storedRow(const QString &table, const QString &keyColumn, const QString &key)
{
    QSqlQuery q(Database::connection());
    // Table and column names cannot be bound, so they are put into the text; only the key value
    // goes through a bound parameter.
    q.prepare(QStringLiteral("select * from %1 where %2 = ? order by rowid").arg(table, keyColumn));
    q.addBindValue(key);
    if (!q.exec() || !q.next())
        return QStringLiteral("(none)");
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i) {
        const QVariant v = q.value(i);
        if (v.isNull())
            cells << QStringLiteral("-");
        else if (v.typeId() == QMetaType::Double)
            cells << (std::signbit(v.toDouble()) && v.toDouble() == 0
                          ? QStringLiteral("-0")
                          : QString::number(v.toDouble(), 'g', 17));
        else
            cells << v.toString();
    }
    return cells.join(QLatin1Char('|'));
}

QString floatError(const QString &text)
{
    // Builds the expected conversion error for the field text that was refused.
    return QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text);
}

} // namespace

class TestHostileInput : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    Survivors m_before;

private slots:
    void init()
    {
        // Each test function gets its own directory and database, created here and deleted in
        // cleanup.
        m_dir = new QTemporaryDir;
        QSqlDatabase db = TestSupport::createDatabase(m_dir->path());
        // Imported numbers use a comma as decimal separator, which the "-0,0" field relies on;
        // cleanup sets the separator back to '.'.
        NumberText::setDecimalSeparator(QLatin1Char(','));
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("insert into T_Farben (Rezeptname, \"Farbe-1\", \"Anteil-1\") "
                                      "values ('Alt', '010', 100)")));
        QVERIFY(q.exec(QStringLiteral("insert into T_FarbenEigen (Rezeptname) values ('Eigen')")));
        QVERIFY(q.exec(QStringLiteral("insert into T_Farbverbrauch values ('77-55 W', 10, 0.5)")));
        m_before = survivors();
        // All three seeded rows must be found, otherwise the snapshot could not detect a lost row.
        QCOMPARE(m_before.rows.size(), 3);
    }

    void cleanup()
    {
        // Whatever a case did, nothing else was touched and the file is sound.
        const Survivors after = survivors();
        QCOMPARE(after.tables, m_before.tables);
        QCOMPARE(after.rows, m_before.rows);
        QCOMPARE(integrity(), QStringLiteral("ok"));
        // Closes the connection before the directory holding the database file is removed.
        Database::close();
        delete m_dir;
        NumberText::setDecimalSeparator(QLatin1Char('.'));
    }

    void recipeLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");   // the stored recipe's name, empty when refused
        QTest::addColumn<QString>("stored"); // its first five columns
        QTest::addColumn<QString>("error");
        // The literal is split so that "B" is not taken as part of the \x7f hex escape.
        const QString ctl = QStringLiteral("A\x01\x07\x1b\x7f"
                                           "B");
        // 10,000 copies of one non-ASCII character, so each such field is 20,000 bytes of UTF-8.
        const QString longText(10000, QChar(0x00E4));

        // The expected text follows the table's column order, not the line's: the fourteenth field
        // "it's" comes second, after the name.
        QTest::newRow("apostrophe") << "Müller's Rot;0'10;50;;;;;;;;;50;1K;it's;'"
                                    << "Müller's Rot"
                                    << "Müller's Rot|it's|0'10|50|-"
                                    << "";
        QTest::newRow("double quotes") << "\"Rot\";\"010\";50;"
                                       << "\"Rot\""
                                       << "\"Rot\"|-|\"010\"|50|-"
                                       << "";
        // A line with too few fields is skipped without an error and stores nothing.
        QTest::newRow("SQL, too few fields for a recipe") << "x') OR 1=1; --"
                                                          << ""
                                                          << ""
                                                          << "";
        // The file's semicolons cut SQL-looking text into fields: here its tail lands where a
        // share belongs and is refused, its head is stored nowhere.
        QTest::newRow("SQL in the name") << kSql + ";010;50"
                                         << ""
                                         << "" << floatError(QStringLiteral("--"));
        // The colour field takes only "x')", and the share field receives " DELETE FROM T_Farben";
        // the expected error quotes it without the leading space.
        QTest::newRow("SQL in a colour") << "Rot;" + kSql << ""
                                         << "" << floatError(QStringLiteral("DELETE FROM T_Farben"));
        // Only the text up to the kSql's first semicolon, "x')", reaches the description.
        QTest::newRow("SQL in the description") << "Rot;010;50;;;;;;;;;50;1K;" + kSql << "Rot"
                                                << "Rot|x')|010|50|-"
                                                << "";
        // The semicolon leaves "1)" as the share, which is not a number.
        QTest::newRow("SQL-looking share") << "Rot;010;1); DROP TABLE T_Farben"
                                           << ""
                                           << "" << floatError(QStringLiteral("1)"));
        QTest::newRow("control characters inside")
            << ctl + ";" + ctl + ";1;" << ctl << ctl + "|-|" + ctl + "|1|-"
            << "";
        QTest::newRow("10,000 characters") << longText + ";" + longText + ";1;;;;;;;;;1;1K;" + longText
                                           << longText << longText + "|" + longText + "|" + longText + "|1|-"
                                           << "";
        // The uppercase exponent in "1E308" is accepted too, and the share reads back as 1e+308 in
        // 'g' form.
        QTest::newRow("1e308") << "Groß;010;1e308;;;;;;;;;1E308"
                               << "Groß"
                               << "Groß|-|010|1e+308|-"
                               << "";
        // Both "-0" and the comma form "-0,0" are accepted, and the share reads back as plain 0.
        QTest::newRow("-0") << "Null;010;-0;;;;;;;;;-0,0"
                            << "Null"
                            << "Null|-|010|0|-"
                            << "";
        // NaN and INF are refused as text, not stored as special values.
        QTest::newRow("NaN") << "Nan;010;NaN;"
                             << ""
                             << "" << floatError(QStringLiteral("NaN"));
        QTest::newRow("Infinity") << "Inf;010;INF;"
                                  << ""
                                  << "" << floatError(QStringLiteral("INF"));
        // 1e309 exceeds the largest double and is refused rather than stored as infinity.
        QTest::newRow("beyond double") << "Zu groß;010;1e309;"
                                       << ""
                                       << "" << floatError(QStringLiteral("1e309"));
        QTest::newRow("subnormal 1e-320") << "Winzig;010;1e-320;"
                                          << "Winzig"
                                          << "Winzig|-|010|9.9998886718268301e-321|-"
                                          << "";
    }

    void recipeLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QString, error);
        // The header line is prepended and the test line encoded as UTF-8, as a file on disk would
        // be.
        const QString text = importBytes<RecipeLineImporter>("Rezeptname;Farbe-1;Anteil-1\n" + line.toUtf8());
        QCOMPARE(text, error);
        if (name.isEmpty()) {
            // Only the survivors: a refused line leaves nothing of itself.
            QCOMPARE(column(QStringLiteral("select count(*) from T_Farben")), QStringList{"1"});
        } else {
            QCOMPARE(storedRow(QStringLiteral("T_Farben"), QStringLiteral("Rezeptname"), name)
                         .section(QLatin1Char('|'), 0, 4),
                     stored);
        }
    }

    void consumptionLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("stored"); // the stored row, empty when refused
        QTest::addColumn<QString>("error");
        QTest::newRow("SQL-looking mesh") << "x') OR '1'='1' --;1;2"
                                          << "x') OR '1'='1' --|1|2"
                                          << "";
        // The second field, " DELETE FROM T_Farben", must be numeric and is refused.
        QTest::newRow("SQL with semicolons")
            << kSql << "" << floatError(QStringLiteral("DELETE FROM T_Farben"));
        // The key differs from the seeded "77-55 W" only by the apostrophe, so the seeded row must
        // survive, which cleanup checks.
        QTest::newRow("apostrophe overwrites only its own mesh") << "77-55 W';3;4"
                                                                 << "77-55 W'|3|4"
                                                                 << "";
        QTest::newRow("10,000 characters")
            << QString(10000, QLatin1Char('W')) + ";1;1" << QString(10000, QLatin1Char('W')) + "|1|1"
            << "";
        QTest::newRow("1e308 and 1e-320") << "Extrem;1e308;1e-320"
                                          << "Extrem|1e+308|9.9998886718268301e-321"
                                          << "";
        QTest::newRow("NaN") << "Nan;NaN;1"
                             << "" << floatError(QStringLiteral("NaN"));
    }

    void consumptionLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, stored);
        QFETCH(QString, error);
        const QString text =
            importBytes<ConsumptionLineImporter>("Siebgewebe;Druckfläche;Farbverbrauch\n" + line.toUtf8());
        QCOMPARE(text, error);
        if (stored.isEmpty())
            QCOMPARE(column(QStringLiteral("select count(*) from T_Farbverbrauch")), QStringList{"1"});
        else
            QCOMPARE(storedRow(QStringLiteral("T_Farbverbrauch"), QStringLiteral("Siebgewebe"),
                               stored.section(QLatin1Char('|'), 0, 0)),
                     stored);
    }

    // A file of a million lines goes through a run like any other: every line counted, the
    // few that hold a recipe stored, the rest (empty or short lines) skipped.
    void millionLines()
    {
        constexpr int kLines = 1000000;
        QByteArray bytes("Rezeptname;Farbe-1;Anteil-1\r\n");
        // Each filler line is four bytes, so this reserves nearly the whole buffer at once.
        bytes.reserve(kLines * 4);
        for (int i = 1; i <= kLines; ++i)
            bytes +=
                i % 100000 == 0 ? QStringLiteral("R%1;010;%1;\r\n").arg(i).toLatin1() : QByteArray("x;\r\n");
        RecipeLineImporter importer(Database::connection());
        ImportRun run(ImportFile::fromBytes(bytes), importer);
        // The total is known before any step and excludes the header line.
        QCOMPARE(run.total(), kLines);
        int last = 0;
        while (!run.atEnd())
            run.step(std::chrono::milliseconds(200), [&](int number, int) {
                // Keeps the last line number reported, which must reach the final line.
                last = number;
                return true;
            });
        QCOMPARE(run.done(), kLines);
        QCOMPARE(last, kLines);
        // Ten imported recipes plus the seeded 'Alt' row.
        QCOMPARE(column(QStringLiteral("select count(*) from T_Farben")), QStringList{"11"});
        QCOMPARE(
            storedRow(QStringLiteral("T_Farben"), QStringLiteral("Rezeptname"), QStringLiteral("R1000000"))
                .section(QLatin1Char('|'), 0, 3),
            QStringLiteral("R1000000|-|010|1000000"));
    }
};

QTEST_GUILESS_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
