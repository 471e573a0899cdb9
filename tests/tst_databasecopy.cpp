// Copying the program's data between databases: a file onto a server and back, every cell
// as it was, all or nothing. The server's cases need the test run's cluster.
#include "core/database/database.h"
#include "core/database/databasecopy.h"
#include "core/schema/tables.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "support/testserver.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstring>
#include <limits>

namespace {

using Type = Sql::Statement::Type;

// Renders a double as its 64-bit pattern plus 17 significant digits, so two values compare equal
// only when every bit matches; 0.1 + 0.2 and 0.3 print alike at 15 digits but differ here, as do
// 0.0 and -0.0.
QString realCell(double d)
{
    quint64 bits = 0;
    // Copying the object representation is well-defined, where reading the double through an
    // integer pointer would break strict aliasing.
    std::memcpy(&bits, &d, sizeof bits);
    // Field width 16, base 16 and fill '0' give a fixed-width pattern, so every double shows as
    // exactly 16 hex digits.
    return QStringLiteral("R:%1 (%2)").arg(bits, 16, 16, QLatin1Char('0')).arg(d, 0, 'g', 17);
}

// Shows the text quoted only when decoding and re-encoding gives back the same bytes; otherwise it
// shows hex. For example, a lone byte ff decodes to the replacement character, re-encodes as ef bf
// bd, fails the check and appears as "T:bytes ff".
QString textCell(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    return text.toUtf8() == bytes ? QStringLiteral("T:'%1'").arg(text)
                                  : QStringLiteral("T:bytes %1").arg(QString::fromLatin1(bytes.toHex()));
}

// A cell with its type, a double by its bits, a text by its bytes.
QString cellOf(const Sql::Statement &q, int column)
{
    // The cases cover the five storage classes a statement can report, so the fallback return
    // after the switch is only reached for a value outside the enum.
    switch (q.type(column)) {
    case Type::Null:
        return QStringLiteral("NULL");
    case Type::Integer:
        return QStringLiteral("I:%1").arg(q.integer(column));
    case Type::Real:
        return realCell(q.real(column));
    case Type::Text:
        return textCell(q.utf8(column).toByteArray());
    case Type::Blob:
        return QStringLiteral("B:%1").arg(QString::fromLatin1(q.blob(column).toByteArray().toHex()));
    }
    return {};
}

// The same for a value as the fixture binds it.
QString cellOf(const QVariant &value)
{
    // Formats an expected value with the class that Sql::storageClass reports for it and the same
    // five rules used for cells that are read back, so expected rows and stored rows compare as
    // plain strings.
    switch (Sql::storageClass(value)) {
    case Type::Null:
        return QStringLiteral("NULL");
    case Type::Integer:
        return QStringLiteral("I:%1").arg(value.toLongLong());
    case Type::Real:
        return realCell(value.toDouble());
    case Type::Text:
        return textCell(Sql::storedText(value));
    case Type::Blob:
        return QStringLiteral("B:%1").arg(QString::fromLatin1(value.toByteArray().toHex()));
    }
    return {};
}

// A table's rows in the order of its rowid, each cell with its type; none for a table the
// database lacks.
QStringList contents(const QSqlDatabase &db, const Tables::Table &table)
{
    // Returning no rows for a missing table lets everything() show such a table as its header line
    // alone, the same output as a table that exists but is empty.
    QStringList rows;
    if (!Database::hasTable(db, table.name))
        return rows;
    // Columns are listed through Sql::quotedColumns in the table's order, so cell positions line
    // up with FixtureRow::values; ordering by rowid makes the comparison with expectedOf, which
    // keeps fixture order, depend on rows arriving in their original order.
    Sql::Statement q(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                             .arg(Sql::quotedColumns(table), Sql::quoted(table.name)));
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < q.columnCount(); ++c)
            cells << cellOf(q, c);
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

// Every table, one block each, so a difference names its table.
QStringList everything(const QSqlDatabase &db)
{
    // Tables come in Tables::every() order, and each has an "== name" header even when it has no
    // rows, so QCOMPARE reports a stray or missing row under its own table.
    QStringList out;
    for (const Tables::Table &table : Tables::every()) {
        out << QStringLiteral("== ") + table.name;
        out += contents(db, table);
    }
    return out;
}

// An unreadable file yields an empty hash, so callers check for a non-empty result before trusting
// a later equality.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// One row of test data, given as column values for insertRows and as the expected cells for
// expectedOf and countsOf.
struct FixtureRow
{
    // Matched against tables by name, not by pointer, in expectedOf and countsOf.
    const Tables::Table *table;
    QVariantList values; // one a column, in the table's order
};

// A default-constructed, invalid QVariant, named so that fixture rows read as SQL NULLs.
const QVariant null;

// Rows a copy could spoil: quotes of both kinds, umlauts and other letters beyond Latin-1,
// NULL beside an empty text, doubles without a short decimal form, the smallest and the
// largest, a row of nothing but NULL, and rows out of name order.
QList<FixtureRow> edgeRows()
{
    const Tables::Table *recipes = &Tables::standardRecipes();
    const Tables::Table *own = &Tables::ownRecipes();
    const Tables::Table *meshes = &Tables::consumption();
    const Tables::Table *prices = &Tables::prices();
    // Builds a recipe row as head, then pairs padded with nulls up to 2 + 2 * Pairs values, then
    // tail. With head {"Alpha"} and no pairs, the loop adds 1 + 2 * Pairs nulls, so the missing
    // second head column becomes NULL too. Padding never trims a list that is already long enough.
    const auto recipe = [](const QVariantList &head, const QVariantList &pairs, const QVariantList &tail) {
        QVariantList v = head + pairs;
        while (v.size() < 2 + 2 * Tables::Recipe::Pairs)
            v << null;
        return v + tail;
    };
    // Other tests index this list: 2 is the "Alpha" recipe, 9 is the second price row, and "Ohne
    // Fläche" is the second consumption row, which the trigger test's expected message relies on.
    // "Zeta" sits before "Alpha" to keep the rows out of name order.
    return {
        {recipes, recipe({QStringLiteral("Müller's Rot \"Spezial\""), QStringLiteral("")},
                         {QStringLiteral("Weiß; ßÄÖÜ"), 0.1 + 0.2, QStringLiteral("O'Neil"), 1e-300,
                          QStringLiteral("🎨 Pinsel"), 100.0 / 3},
                         {100.0, null, QStringLiteral("1K")})},
        {recipes,
         recipe({QStringLiteral("Zeta"), QStringLiteral("Zeile 1\nZeile 2\t€ \\ Ende")},
                {QStringLiteral("072"), std::numeric_limits<double>::denorm_min(), QStringLiteral("093"),
                 std::numeric_limits<double>::max(), QStringLiteral(""), -2.5e-7},
                {0.0, QStringLiteral(""), QStringLiteral("2K")})},
        {recipes, recipe({QStringLiteral("Alpha")}, {}, {null, null, null})},
        {recipes, recipe({null}, {}, {null, null, null})},
        {own, recipe({QStringLiteral("Hausblau"), QStringLiteral("")},
                     {QStringLiteral("A"), 30.0, QStringLiteral("B"), 20.0, QStringLiteral("C"), 20.0,
                      QStringLiteral("D"), 10.0, QStringLiteral("E"), 10.0, QStringLiteral("F"), 10.0},
                     {100.0, QStringLiteral("für \"Kunde\" O'Hara"), QStringLiteral("1K")})},
        {meshes, {QStringLiteral("32-100 W"), 10.0, 0.73}},
        {meshes, {QStringLiteral("Ohne Fläche"), 0.0, 0.5}},
        {meshes, {QStringLiteral(""), null, -1.5}},
        {prices,
         {QStringLiteral("040"), QStringLiteral("Rot 'Signal'"), 12.5, QStringLiteral("EUR"), 0.1 + 1.2}},
        {prices, {QStringLiteral("Weiß"), QStringLiteral(""), null, QStringLiteral("€"), null}},
    };
}

// Issues one INSERT per row, with as many placeholders as values, against the column list from
// quotedColumns, so each value list must match the table's column count and order.
void insertRows(const QSqlDatabase &db, const QList<FixtureRow> &rows)
{
    for (const FixtureRow &row : rows) {
        QStringList marks;
        for (qsizetype i = 0; i < row.values.size(); ++i)
            marks << QStringLiteral("?");
        Sql::exec(db,
                  QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Sql::quoted(row.table->name), Sql::quotedColumns(*row.table),
                           marks.join(QStringLiteral(", "))),
                  row.values);
    }
}

// What everything() reads from a database holding rows and nothing else.
QStringList expectedOf(const QList<FixtureRow> &rows)
{
    // Produces what everything() reads: the same headers in Tables::every() order and each table's
    // rows in fixture order. With no rows it gives only the headers, which is what an empty
    // database shows.
    QStringList out;
    for (const Tables::Table &table : Tables::every()) {
        out << QStringLiteral("== ") + table.name;
        for (const FixtureRow &row : rows) {
            if (row.table->name != table.name)
                continue;
            QStringList cells;
            for (const QVariant &v : row.values)
                cells << cellOf(v);
            out << cells.join(QStringLiteral(" | "));
        }
    }
    return out;
}

QList<DatabaseCopy::Copied> countsOf(const QList<FixtureRow> &rows)
{
    // Has one entry per table, including those with zero rows, in Tables::every() order, so it can
    // be compared position by position with the list the copy returns.
    QList<DatabaseCopy::Copied> out;
    for (const Tables::Table &table : Tables::every()) {
        qint64 n = 0;
        for (const FixtureRow &row : rows)
            n += row.table->name == table.name ? 1 : 0;
        out.append({table.name, n});
    }
    return out;
}

QStringList countList(const QList<DatabaseCopy::Copied> &counts)
{
    // Turns counts into "table: rows" strings, so QCOMPARE on the string lists prints readable
    // differences.
    QStringList out;
    for (const DatabaseCopy::Copied &c : counts)
        out << QStringLiteral("%1: %2").arg(c.table).arg(c.rows);
    return out;
}

void execOn(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    // QVERIFY2 returns only from this helper on failure; the test is marked failed, but the
    // calling test function keeps running.
    QVERIFY2(q.exec(sql), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
}

} // namespace

class TestDatabaseCopy : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Server databases made by fresh(), dropped together in cleanupTestCase.
    TestServer::Databases m_serverDatabases;
    // Names of every connection opened through open() and openForReading(), closed after each test
    // row so the next row can reuse names like "source" and "target".
    QStringList m_connections;
    // A counter shared by fresh() and the starter copies, giving each file in m_dir a name no
    // earlier test row used.
    int m_files = 0;

    // A fresh database with the program's tables and no rows: a file made as the command
    // line makes it, or an empty database on the server; an empty target when the run has
    // no server.
    Database::Location fresh(const QString &backend)
    {
        if (backend == QLatin1String("sqlite")) {
            // File names are numbered so that several fresh files within one test, such as source
            // and target, never collide.
            const QString path = m_dir.filePath(QStringLiteral("copy%1.db").arg(++m_files));
            Database::createFile(path);
            return {Database::Location::Kind::File, path};
        }
        // An empty conninfo means the run has no server; the default Location returned then has an
        // empty target, which filled() checks.
        const QString conninfo = m_serverDatabases.create(QStringLiteral("copy"));
        if (conninfo.isEmpty())
            return {};
        return {Database::Location::Kind::Server, conninfo};
    }

    QSqlDatabase open(const Database::Location &where, const QString &name)
    {
        // The name is recorded before opening, so cleanup also tries it when opening threw.
        m_connections << name;
        return Database::open(where, name);
    }

    QSqlDatabase openForReading(const Database::Location &where, const QString &name)
    {
        m_connections << name;
        return Database::openForReading(where, name);
    }

    // A fresh database of backend holding rows, closed again.
    Database::Location filled(const QString &backend, const QList<FixtureRow> &rows)
    {
        // The connection name "fill" is reused on every call, so it is closed before returning and
        // the next call can open it again.
        const Database::Location where = fresh(backend);
        if (!where.target.isEmpty()) {
            insertRows(open(where, QStringLiteral("fill")), rows);
            Database::close(QStringLiteral("fill"));
        }
        return where;
    }

    static bool needsServer(const QStringList &backends)
    {
        // Skips only when a postgres hop is requested and TestServer has no connection info;
        // sqlite-only rows always run.
        return backends.contains(QStringLiteral("postgres")) && TestServer::conninfo().isEmpty();
    }

// A macro rather than a function, because QSKIP must return from the test function itself.
#define SKIP_WITHOUT_SERVER(backends)                                                                        \
    if (needsServer(backends))                                                                               \
        QSKIP("no PostgreSQL server for this run (VELMORA_TEST_PG)");

private slots:
    void initTestCase()
    {
        // Every file the tests make lives in this directory, which QTemporaryDir removes when the
        // object is destroyed.
        QVERIFY(m_dir.isValid());
    }

    void cleanup()
    {
        // Qt calls cleanup after every test function and every data row, so connections never
        // carry over between rows.
        for (const QString &name : std::as_const(m_connections))
            Database::close(name);
        m_connections.clear();
    }

    void cleanupTestCase()
    {
        // Runs once after all tests, dropping the server databases that fresh() created.
        m_serverDatabases.dropAll();
    }

    // The starter database copied from hop to hop comes back with every cell as it was. The
    // file is only read: it stays byte for byte as it was, without the price table of later
    // builds, which arrives empty.
    void starterDatabaseSurvivesTheRoundTrip_data()
    {
        QTest::addColumn<QStringList>("hops");
        // Each entry is the backend of the next target; the source of the first hop is the starter
        // file.
        QTest::newRow("file to server to file") << QStringList{"postgres", "sqlite"};
        QTest::newRow("file to file") << QStringList{"sqlite"};
        QTest::newRow("file to server to server to file") << QStringList{"postgres", "postgres", "sqlite"};
    }
    void starterDatabaseSurvivesTheRoundTrip()
    {
        QFETCH(QStringList, hops);
        SKIP_WITHOUT_SERVER(hops);
        // A copy of the build's file, as makedb writes it: other tests open that one as the
        // program's, which adds the price table.
        const QString starter = m_dir.filePath(QStringLiteral("starter%1.db").arg(++m_files));
        // VELMORA_BUILD_DIR is a compile-time string literal, concatenated here with the file
        // name.
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_BUILD_DIR "/Velmora.db"), starter));
        {
            // Drops the price table through a plain QSQLITE connection, so the starter looks like
            // a file from a build that lacked it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            db.setDatabaseName(starter);
            QVERIFY(db.open());
            execOn(db, QStringLiteral("DROP TABLE IF EXISTS T_Grundfarben"));
            db.close();
        }
        // removeDatabase is called after the scope ends, so the QSqlDatabase object is destroyed
        // first and the connection is no longer in use.
        QSqlDatabase::removeDatabase(QStringLiteral("older"));
        // The hash is taken after the drop, so the final comparison covers only what reading and
        // copying might change.
        const QByteArray before = fileHash(starter);
        QVERIFY(!before.isEmpty());

        QSqlDatabase from =
            openForReading({Database::Location::Kind::File, starter}, QStringLiteral("starter"));
        // Shows that opening for reading did not add the missing price table.
        QVERIFY(!Database::hasTable(from, Tables::prices().name));
        const QStringList original = everything(from);
        QList<DatabaseCopy::Copied> expectedCounts;
        for (const Tables::Table &table : Tables::every())
            expectedCounts.append({table.name, qint64(contents(from, table).size())});
        // Guards against an empty starter: if the first table had no rows, the round trip would
        // pass without proving anything.
        QVERIFY(expectedCounts.at(0).rows > 50);

        // Each hop copies into a fresh database of the named backend and then becomes the next
        // source. For {"postgres", "sqlite"}, the starter goes to a server and the server goes to
        // a new file.
        for (int i = 0; i < hops.size(); ++i) {
            const QString name = QStringLiteral("hop%1").arg(i);
            const QSqlDatabase to = open(fresh(hops.at(i)), name);
            const QList<DatabaseCopy::Copied> counts = DatabaseCopy::copy(from, to);
            QCOMPARE(countList(counts), countList(expectedCounts));
            // The original shows the price table as a bare header because the table is missing,
            // and the target shows a bare header because it is empty, so the two lists are equal.
            QCOMPARE(everything(to), original);
            // The copy must not leave a transaction open on its target, whether it succeeded or
            // failed.
            QVERIFY(!Sql::inTransaction(to));
            from = to;
        }
        QVERIFY(countList(expectedCounts).contains(QStringLiteral("T_Grundfarben: 0")));
        QVERIFY(countList(expectedCounts).contains(QStringLiteral("T_Chargen: 0")));
        // The starter connection is closed before hashing, so the check covers the file as it
        // stands once the connection is gone.
        Database::close(QStringLiteral("starter"));
        QCOMPARE(fileHash(starter), before);
    }

    // Each cell arrives as it was bound, in every direction, also from a server whose own
    // setting would write doubles rounded to fifteen digits.
    void valuesArriveExactly_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("serverRounds");
        // Gives all four source and target pairs without the rounding setting, plus one extra row
        // that applies it.
        for (const char *source : {"sqlite", "postgres"})
            for (const char *target : {"sqlite", "postgres"})
                QTest::addRow("%s to %s", source, target)
                    << QString::fromLatin1(source) << QString::fromLatin1(target) << false;
        QTest::newRow("postgres rounding doubles to sqlite") << "postgres"
                                                             << "sqlite" << true;
    }
    void valuesArriveExactly()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, serverRounds);
        // The extra parentheses keep the comma inside the braces from splitting the macro
        // argument; braces do not protect commas from the preprocessor.
        SKIP_WITHOUT_SERVER((QStringList{source, target}));
        const QList<FixtureRow> rows = edgeRows();
        const Database::Location where = filled(source, rows);
        if (serverRounds) {
            const QString name = QStringLiteral("rounding");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
                db.setConnectOptions(where.target);
                QVERIFY2(db.open(), qPrintable(db.lastError().text()));
                QSqlQuery q(QStringLiteral("SELECT current_database()"), db);
                QVERIFY(q.next());
                // ALTER DATABASE SET applies to sessions opened later, not to the current one,
                // which is why a second connection checks it.
                execOn(db, QStringLiteral("ALTER DATABASE %1 SET extra_float_digits = 0")
                               .arg(Sql::quoted(q.value(0).toString())));
                // The setting as a plain session of this database sees it.
                QSqlDatabase check =
                    QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name + QLatin1Char('2'));
                check.setConnectOptions(where.target);
                QVERIFY(check.open());
                // With extra_float_digits = 0, PostgreSQL prints 15 significant digits, so 0.1 +
                // 0.2 shows as 0.3 instead of 0.30000000000000004.
                QSqlQuery shown(QStringLiteral("SELECT (0.1::float8 + 0.2::float8)::text"), check);
                QVERIFY(shown.next());
                QCOMPARE(shown.value(0).toString(), QStringLiteral("0.3"));
                check.close();
                db.close();
            }
            // Both connections are removed only after their objects go out of scope.
            QSqlDatabase::removeDatabase(name + QLatin1Char('2'));
            QSqlDatabase::removeDatabase(name);
        }
        const QSqlDatabase from = openForReading(where, QStringLiteral("source"));
        // First confirms that the source holds the fixture exactly, so a later mismatch points at
        // the copy and not at the fill.
        QCOMPARE(everything(from), expectedOf(rows));
        const QSqlDatabase to = open(fresh(target), QStringLiteral("target"));
        // The fixture's 0.1 + 1.2 and 100.0 / 3 must keep every bit even when the server would
        // print them rounded.
        QCOMPARE(countList(DatabaseCopy::copy(from, to)), countList(countsOf(rows)));
        QCOMPARE(everything(to), expectedOf(rows));
    }

    // SQLite keeps what a column was given even where it does not fit the column: a text in
    // a share column, bytes in a text column. Another file takes them as they are; a
    // server cannot, and is left as it was, with the row and the column named.
    void valuesOnlyAFileHolds_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QVariant>("share");
        QTest::addColumn<QVariant>("remark");
        QTest::addColumn<QStringList>("refusal"); // empty: copied
        // The explicit size of 7 keeps the leading NUL and both UTF-8 bytes of ä: 1 + 3 + 2 + 1.
        // Without it, construction would stop at the NUL and give an empty array.
        const QVariant bytes = QByteArray("\0binär", 7);
        for (const char *target : {"sqlite", "postgres"}) {
            // Only a server target expects a refusal; for a file the list stays empty, which means
            // the values must be copied as they are.
            const bool server = qstrcmp(target, "postgres") == 0;
            QTest::addRow("text in a share column to %s", target)
                << QString::fromLatin1(target) << QVariant(QStringLiteral("viel")) << QVariant()
                << (server ? QStringList{"T_Farben, Zeile 2 (Beta)", "Anteil-1", "\"viel\""} : QStringList{});
            QTest::addRow("empty text in a share column to %s", target)
                << QString::fromLatin1(target) << QVariant(QStringLiteral("")) << QVariant()
                << (server ? QStringList{"T_Farben, Zeile 2 (Beta)", "Anteil-1"} : QStringList{});
            // The share 1.5 fits its column, so only the bytes in the remark column can cause a
            // refusal here.
            QTest::addRow("bytes in a text column to %s", target)
                << QString::fromLatin1(target) << QVariant(1.5) << bytes
                << (server ? QStringList{"T_Farben, Zeile 2 (Beta)", "Bemerkung", "Binärdaten"}
                           : QStringList{});
        }
    }
    void valuesOnlyAFileHolds()
    {
        QFETCH(QString, target);
        QFETCH(QVariant, share);
        QFETCH(QVariant, remark);
        QFETCH(QStringList, refusal);
        SKIP_WITHOUT_SERVER(QStringList{target});
        // "Beta" has a NULL second column and a first pair of "010" with the misfit share. Padding
        // to 2 + 2 * Pairs + 1 values also fills the first tail column with NULL, so remark lands
        // in the second tail column.
        QVariantList beta{QStringLiteral("Beta"), null, QStringLiteral("010"), share};
        while (beta.size() < 2 + 2 * Tables::Recipe::Pairs + 1)
            beta << null;
        beta << remark << QStringLiteral("1K");
        const QList<FixtureRow> rows =
            edgeRows().mid(0, 1) + QList<FixtureRow>{{&Tables::standardRecipes(), beta}};
        const QSqlDatabase from =
            openForReading(filled(QStringLiteral("sqlite"), rows), QStringLiteral("source"));
        QCOMPARE(everything(from), expectedOf(rows));
        const QSqlDatabase to = open(fresh(target), QStringLiteral("target"));
        if (refusal.isEmpty()) {
            // A file target must take the misfit values unchanged; expectedOf checks their storage
            // classes, so a text converted to a number would fail the comparison.
            DatabaseCopy::copy(from, to);
            QCOMPARE(everything(to), expectedOf(rows));
            return;
        }
        // If the copy does not throw, raised stays empty and the first contains check fails.
        QString raised;
        try {
            DatabaseCopy::copy(from, to);
        } catch (const AppError &e) {
            raised = e.text();
        }
        for (const QString &part : std::as_const(refusal))
            QVERIFY2(raised.contains(part), qPrintable(raised));
        // A refused copy must leave the target without rows, and without a transaction, as the
        // next line checks.
        QCOMPARE(everything(to), expectedOf({}));
        QVERIFY(!Sql::inTransaction(to));
    }

    // A target holding any row of the program's is refused before anything is written; the
    // message names the table.
    void targetWithRowsRefused_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("row"); // of edgeRows(), put into the target beforehand
        QTest::addColumn<QString>("table");
        for (const char *target : {"sqlite", "postgres"}) {
            // Index 2 is the "Alpha" recipe and index 9 is the second price row; each is put alone
            // into an otherwise empty target.
            QTest::addRow("recipe in %s", target) << QString::fromLatin1(target) << 2 << "T_Farben";
            QTest::addRow("price in %s", target) << QString::fromLatin1(target) << 9 << "T_Grundfarben";
        }
    }
    void targetWithRowsRefused()
    {
        QFETCH(QString, target);
        QFETCH(int, row);
        QFETCH(QString, table);
        SKIP_WITHOUT_SERVER(QStringList{target});
        const QSqlDatabase from =
            openForReading(filled(QStringLiteral("sqlite"), edgeRows()), QStringLiteral("source"));
        const QList<FixtureRow> present{edgeRows().at(row)};
        // The target already holds the chosen row before the copy, while the source holds all edge
        // rows.
        const QSqlDatabase to = open(filled(target, present), QStringLiteral("target"));
        QString raised;
        try {
            DatabaseCopy::copy(from, to);
        } catch (const AppError &e) {
            raised = e.text();
        }
        QVERIFY2(
            raised.contains(QStringLiteral("Die Zieldatenbank ist nicht leer: die Tabelle %1").arg(table)),
            qPrintable(raised));
        // The row placed beforehand must still be there, and nothing else.
        QCOMPARE(everything(to), expectedOf(present));
        QVERIFY(!Sql::inTransaction(to));
    }

    // A row the target refuses part-way (here a trigger, after a whole table went in) rolls
    // everything back; once the obstacle is gone the same copy goes through.
    void refusalPartWayLeavesTheTargetEmpty_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        // Covers file to file, file to server and server to file; no row uses a server as both
        // source and target.
        QTest::newRow("file to file") << "sqlite"
                                      << "sqlite";
        QTest::newRow("file to server") << "sqlite"
                                        << "postgres";
        QTest::newRow("server to file") << "postgres"
                                        << "sqlite";
    }
    void refusalPartWayLeavesTheTargetEmpty()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        SKIP_WITHOUT_SERVER((QStringList{source, target}));
        const QList<FixtureRow> rows = edgeRows();
        const QSqlDatabase from = openForReading(filled(source, rows), QStringLiteral("source"));
        const QSqlDatabase to = open(fresh(target), QStringLiteral("target"));
        if (target == QLatin1String("sqlite")) {
            // SQLite's RAISE(ABORT) fails the INSERT of the "Ohne Fläche" row, which is the second
            // consumption row, so that table's first row has already been inserted when the
            // refusal comes.
            execOn(to, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_Farbverbrauch "
                                      "WHEN NEW.Siebgewebe = 'Ohne Fläche' "
                                      "BEGIN SELECT RAISE(ABORT, 'abgelehnt vom Auslöser'); END"));
        } else {
            // PostgreSQL triggers need a separate trigger function; rows with any other mesh name
            // are returned unchanged and inserted.
            execOn(to,
                   QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                  "IF NEW.\"Siebgewebe\" = 'Ohne Fläche' THEN "
                                  "RAISE EXCEPTION 'abgelehnt vom Auslöser'; END IF; RETURN NEW; END $$"));
            execOn(to, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"T_Farbverbrauch\" "
                                      "FOR EACH ROW EXECUTE FUNCTION refuse()"));
        }
        QString raised;
        try {
            DatabaseCopy::copy(from, to);
        } catch (const AppError &e) {
            raised = e.text();
        }
        // The message must name the table, the row number and the row's first value, and must
        // carry the trigger's own text.
        QVERIFY2(raised.contains(QStringLiteral("T_Farbverbrauch, Zeile 2 (Ohne Fläche)")),
                 qPrintable(raised));
        QVERIFY2(raised.contains(QStringLiteral("abgelehnt vom Auslöser")), qPrintable(raised));
        QVERIFY2(raised.contains(QStringLiteral("Es wurde nichts kopiert.")), qPrintable(raised));
        QVERIFY(!Sql::inTransaction(to));
        // The source must also be left outside any transaction after a failed copy.
        QVERIFY(!Sql::inTransaction(from));
        QCOMPARE(everything(to), expectedOf({}));

        // PostgreSQL requires the ON clause in DROP TRIGGER, and SQLite's form has none.
        execOn(to, QStringLiteral("DROP TRIGGER refuse") + (target == QLatin1String("sqlite")
                                                                ? QString()
                                                                : QStringLiteral(" ON \"T_Farbverbrauch\"")));
        // Reusing the same two connections shows that the rollback left both of them usable for a
        // full copy.
        QCOMPARE(countList(DatabaseCopy::copy(from, to)), countList(countsOf(rows)));
        QCOMPARE(everything(to), expectedOf(rows));
    }

    // A column the source lacks is named, not filled in: SQLite would read its quoted name
    // as a text and copy that into every row.
    void sourceLackingAColumnRefused()
    {
        const Database::Location where = fresh(QStringLiteral("sqlite"));
        {
            const QSqlDatabase db = open(where, QStringLiteral("fill"));
            insertRows(db, edgeRows());
            // The column is dropped after the rows are inserted, so the source has data in the
            // table but lacks one of the program's columns.
            Sql::exec(db, QStringLiteral("ALTER TABLE T_Farbverbrauch DROP COLUMN Farbverbrauch"));
        }
        Database::close(QStringLiteral("fill"));
        const QSqlDatabase from = openForReading(where, QStringLiteral("source"));
        const QSqlDatabase to = open(fresh(QStringLiteral("sqlite")), QStringLiteral("target"));
        QString raised;
        try {
            DatabaseCopy::copy(from, to);
        } catch (const AppError &e) {
            raised = e.text();
        }
        // The whole message is compared exactly, including its line break and its second sentence.
        QCOMPARE(raised,
                 QStringLiteral("T_Farbverbrauch: Der Quelldatenbank fehlt die Spalte Farbverbrauch.\n"
                                "Es wurde nichts kopiert."));
        QCOMPARE(everything(to), expectedOf({}));
    }

    // Reading a server's database sets nothing up on it: one without the program's tables
    // is refused and stays empty.
    void serverWithoutTablesIsNoSource()
    {
        SKIP_WITHOUT_SERVER(QStringList{QStringLiteral("postgres")});
        const Database::Location where = fresh(QStringLiteral("postgres"));
        QString raised;
        try {
            // The call must throw; if it does not, raised stays empty and the next check fails.
            openForReading(where, QStringLiteral("source"));
        } catch (const AppError &e) {
            raised = e.text();
        }
        QVERIFY2(raised.contains(QStringLiteral("keine Tabellen von Velmora")), qPrintable(raised));
        const QString name = QStringLiteral("look");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setConnectOptions(where.target);
            QVERIFY(db.open());
            // A plain connection counts the tables in the current schema, showing that the refused
            // read created none.
            QSqlQuery q(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                       "WHERE table_schema = current_schema()"),
                        db);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 0);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // A connection opened for reading refuses changes itself, on either backend.
    void readingConnectionWritesNothing_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }
    void readingConnectionWritesNothing()
    {
        QFETCH(QString, backend);
        SKIP_WITHOUT_SERVER(QStringList{backend});
        const QList<FixtureRow> rows = edgeRows();
        const QSqlDatabase db = openForReading(filled(backend, rows), QStringLiteral("source"));
        // The DELETE must fail through Sql::Failure on the reading connection itself.
        QVERIFY_THROWS_EXCEPTION(Sql::Failure, Sql::exec(db, QStringLiteral("DELETE FROM T_Farben")));
        // Clears any transaction state the refused statement may have left before the rows are
        // read again.
        Sql::rollbackQuietly(db);
        // Every fixture row must still be present after the refused DELETE.
        QCOMPARE(everything(db), expectedOf(rows));
    }

    // A file made by createFile has the tables, columns, collations and indexes of one made
    // from schema.sql with the tables added since, and opens as the program's.
    void createdFileMatchesTheSchema()
    {
        const QString made = m_dir.filePath(QStringLiteral("made.db"));
        const QString reference = m_dir.filePath(QStringLiteral("reference.db"));
        Database::createFile(made);
        TestSupport::createDatabaseFile(reference);
        const auto describe = [](const QString &path) {
            QStringList out;
            const QString name = QStringLiteral("describe");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(path);
                // An unopenable file gives an empty description; the size check on the reference
                // catches that case.
                if (!db.open())
                    return out;
                sqlite3 *h = Sql::handle(db);
                for (const Tables::Table &table : Tables::every()) {
                    Sql::Statement info(db,
                                        QStringLiteral("PRAGMA table_info(%1)").arg(Sql::quoted(table.name)));
                    while (info.next()) {
                        const QByteArray column = info.utf8(1).toByteArray();
                        const char *type = nullptr;
                        const char *collation = nullptr;
                        sqlite3_table_column_metadata(h, nullptr, table.name.toUtf8().constData(),
                                                      column.constData(), &type, &collation, nullptr, nullptr,
                                                      nullptr);
                        // Fields 3, 4 and 5 of table_info are the not-null flag, the default value
                        // and the primary key position.
                        out << QStringLiteral("%1.%2 %3 %4 notnull=%5 default=%6 pk=%7")
                                   .arg(table.name, QString::fromUtf8(column), QString::fromUtf8(type),
                                        QString::fromUtf8(collation), info.value(3).toString(),
                                        info.value(4).toString(), info.value(5).toString());
                    }
                    // Joins each index with its columns in seqno order, so the index name, the
                    // unique flag and the column order all take part in the comparison.
                    Sql::Statement indexes(
                        db,
                        QStringLiteral("SELECT il.name, il.\"unique\", ii.name FROM "
                                       "pragma_index_list(?) il, pragma_index_info(il.name) ii "
                                       "ORDER BY il.name, ii.seqno"),
                        {table.name});
                    while (indexes.next())
                        out << QStringLiteral("%1 index %2 unique=%3 on %4")
                                   .arg(table.name, indexes.value(0).toString(), indexes.value(1).toString(),
                                        indexes.value(2).toString());
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            return out;
        };
        const QStringList expected = describe(reference);
        // Guards against both descriptions being empty or nearly empty, which would make the
        // comparison meaningless.
        QVERIFY(expected.size() > 30);
        QCOMPARE(describe(made), expected);

        QSqlDatabase db = open({Database::Location::Kind::File, made}, QStringLiteral("made"));
        // A file from createFile must need no migration when opened as the program's database.
        QCOMPARE(Database::migrate(db), Database::Migration::UpToDate);
        Sql::exec(db, QStringLiteral("INSERT INTO T_Farben (Rezeptname) VALUES (?)"),
                  {QStringLiteral("Müller's Rot")});
        // The search term differs only in the case of ASCII letters, while the ü is the same in
        // both, so a match of 1 shows that the column compares without regard to that case.
        Sql::Statement q(db, QStringLiteral("SELECT count(*) FROM T_Farben WHERE Rezeptname = ?"),
                         {QStringLiteral("MüLLER'S rOT")});
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), 1);
    }

    // createFile never writes over a file that is there, and leaves nothing behind where
    // it cannot make one.
    void createFileRefusesWhatItCannotMake_data()
    {
        QTest::addColumn<QString>("path");
        // A default-constructed QByteArray is null, but QByteArray("") is empty and not null, so
        // the second row still writes a zero-byte file.
        QTest::addColumn<QByteArray>("existing"); // written there first, unless null
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file that is there")
            << "there.db" << QByteArray("meine Notizen\n") << "Die Datei ist schon vorhanden.";
        QTest::newRow("an empty file that is there") << "empty.db" << QByteArray("") << "schon vorhanden";
        // The folder "fehlt" is never created, so a file cannot be made at this path.
        QTest::newRow("a folder that is not there")
            << "fehlt/neu.db" << QByteArray() << "kann nicht angelegt";
    }
    void createFileRefusesWhatItCannotMake()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, existing);
        QFETCH(QString, reason);
        const QString full = m_dir.filePath(path);
        if (!existing.isNull()) {
            QFile f(full);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // QFile closes and flushes when it leaves the scope, before createFile runs.
            f.write(existing);
        }
        QString raised;
        try {
            Database::createFile(full);
        } catch (const AppError &e) {
            raised = e.text();
        }
        // Each refusal must carry its specific reason as well as the general sentence checked
        // next.
        QVERIFY2(raised.contains(reason), qPrintable(raised));
        QVERIFY2(raised.contains(QStringLiteral("kann nicht angelegt werden")), qPrintable(raised));
        // With no file written beforehand, nothing may exist at the path afterwards; otherwise the
        // earlier content must be unchanged, byte for byte.
        if (existing.isNull()) {
            QVERIFY(!QFile::exists(full));
        } else {
            QFile f(full);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), existing);
        }
    }
};

// Runs the tests under QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestDatabaseCopy)
#include "tst_databasecopy.moc"
