/*
 * Tests the mixing log against a fresh database per backend, which fresh() takes from
 * m_serverDatabases under the temporary folder. A recipe goes in through addRecipe and is drafted
 * with draftOf, while batchAt builds batches by hand; BatchLog::record stores them with prices
 * from a lookup made by pricesOf, and BatchLog::read, list, usage and differences read them back.
 * Other tests open older SQLite fixtures and an older server schema through Database::open and
 * compare their rows with oldContent before and after. Each test clears its own QSqlDatabase
 * handle before Database::close, and cleanupTestCase drops every server database the run created.
 */
#include "core/backup/backupfile.h"
#include "core/backup/restore.h"
#include "core/calc/batchcost.h"
#include "core/database/database.h"
#include "core/database/databasecopy.h"
#include "core/database/serverschema.h"
#include "core/dataset/dataset.h"
#include "core/log/batchlog.h"
#include "core/report/batchrecord.h"
#include "core/schema/tables.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "core/views/recipekind.h"
#include "core/views/windowqueries.h"
#include "support/testserver.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <thread>

using BatchLog::Batch;
using BatchLog::Source;

// The mixing log: what a finished batch records, the use of the base colours over a time,
// batch numbers taken by several stations at once, and databases of earlier builds.
class TestBatchLog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Creates and keeps the databases of the run; fresh() and the older-server test take theirs
    // here, and cleanupTestCase drops them all.
    TestServer::Databases m_serverDatabases;
    // Counter that gives each copied file and each folder its own name (copy1.db, diff2 and so
    // on), so rows of a data-driven test do not reuse one.
    int m_files = 0;

    // One new database location for the backend, named "log" and placed under the temporary folder
    // for SQLite.
    Database::Location fresh(const QString &backend)
    {
        return m_serverDatabases.fresh(backend, m_dir.path(), QStringLiteral("log"));
    }

    // "Blau 1": 010, 020 and 030 in 60, 30 and 10 parts of 100.
    static void addRecipe(const QSqlDatabase &db)
    {
        // The shares add up to "Anteil gesamt" 100, so a draft of 1000 g gets the targets 600, 300
        // and 100 g.
        Sql::exec(db,
                  QStringLiteral(
                      "insert into T_Farben (Rezeptname, Beschreibung, \"Farbe-1\", \"Anteil-1\", "
                      "\"Farbe-2\", \"Anteil-2\", \"Farbe-3\", \"Anteil-3\", \"Anteil gesamt\", "
                      "Farbtyp) values ('Blau 1', 'Himmel', '010', 60, '020', 30, '030', 10, 100, '1K')"));
    }

    // The map is captured by value, so the lookup stays valid after a local map such as april goes
    // out of scope. A colour missing from the map gives nullopt, which the log treats as having no
    // price.
    static BatchCost::PriceLookup pricesOf(const std::map<QString, BatchCost::Price> &prices)
    {
        return [prices](const QString &colour) -> std::optional<BatchCost::Price> {
            const auto it = prices.find(colour);
            return it == prices.end() ? std::nullopt : std::optional(it->second);
        };
    }

    // Built once as a function-local static; tests that change prices take a copy first, so every
    // test starts from the same three.
    static const std::map<QString, BatchCost::Price> &euro()
    {
        // Prices per kilogram. At these prices, 600, 300 and 100 g cost 7.5 + 6 + 4 = 17.5 EUR.
        static const std::map<QString, BatchCost::Price> prices{{QStringLiteral("010"), {12.5L, "EUR"}},
                                                                {QStringLiteral("020"), {20, "EUR"}},
                                                                {QStringLiteral("030"), {40, "EUR"}}};
        return prices;
    }

    // Loads "Blau 1" the way the 1K recipe window selects it, then drafts a batch of the given
    // total from the open rows.
    static Batch draftOf(const QSqlDatabase &db, double total)
    {
        DataSet rows;
        WindowQueries::selectRecipe(rows, RecipeKind::of(RecipeKind::Id::Standard1K),
                                    QStringLiteral("Blau 1"));
        rows.open(db);
        return BatchLog::draft(rows, RecipeKind::of(RecipeKind::Id::Standard1K), total);
    }

    // No recipe row stands behind this batch. Positions follow the order given, starting at 1, and
    // share, target and poured all equal the grams. Total and startTotal are their sum, so
    // {{"010", 600}, {"020", 300}, {"030", 100}} makes a batch of 1000 g.
    static Batch batchAt(const QString &time, const QList<std::pair<QString, double>> &poured)
    {
        Batch b;
        b.time = QDateTime::fromString(time, Qt::ISODate);
        b.recipe = QStringLiteral("Probe");
        b.kind = QStringLiteral("Eigen");
        b.shareTotal = 100;
        for (const auto &[colour, grams] : poured) {
            BatchLog::Component c;
            c.position = int(b.components.size()) + 1;
            c.colour = colour;
            c.share = grams;
            c.target = grams;
            c.poured = grams;
            b.components.push_back(c);
            b.total += grams;
        }
        b.startTotal = b.total;
        return b;
    }

    // Every row of the tables an earlier build kept, each cell with its storage class.
    static QStringList oldContent(const QSqlDatabase &db)
    {
        // Rows come ordered by rowid so that two readings of the same data compare equal line by
        // line.
        QStringList out;
        QList<Tables::Table> tables = Tables::all();
        // The prices table is added as it was first made, so its later density column is left out
        // and the rows of an older database compare with the same rows after migration.
        tables << Tables::asFirstMade(Tables::prices());
        for (const Tables::Table &table : std::as_const(tables)) {
            // A table the older build did not have is skipped, so the list taken before migration
            // and the list taken after hold the same tables.
            if (!Database::hasTable(db, table.name))
                continue;
            out << TestSupport::storedRows(db, table.name,
                                           QStringLiteral("select %1 from %2 order by rowid")
                                               .arg(Sql::quotedColumns(table), Sql::quoted(table.name)));
        }
        return out;
    }

    // Gives an empty array when the file cannot be opened; used to compare a database file byte
    // for byte before and after it is opened again.
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // Closes the default connection before dropping the server databases, so none is dropped while
    // it is still open.
    void cleanupTestCase()
    {
        Database::close();
        m_serverDatabases.dropAll();
    }

    // A batch is recorded as it was mixed: the recipe then, the target and poured weight of
    // each component with where that came from, the corrections, and the cost when every
    // component had a price. Changing or deleting the recipe later changes nothing of it.
    void recordedAsMixed_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("priced");
        QTest::addColumn<QList<double>>("poured");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("cost"); // -1: none
        // Every case runs once on SQLite and once on the PostgreSQL server.
        for (const char *backend : {"sqlite", "postgres"}) {
            const QString b = QString::fromLatin1(backend);
            QTest::addRow("%s, confirmed, priced", backend)
                << b << QStringLiteral("confirmed") << true << QList<double>{600, 300, 100} << 1000.0 << 17.5;
            // Scale readings close to the targets: 601.2 × 0.0125 + 299.8 × 0.02 + 100.4 × 0.04 =
            // 7.515 + 5.996 + 4.016 = 17.527.
            QTest::addRow("%s, scale, priced", backend)
                << b << QStringLiteral("scale") << true << QList<double>{601.2, 299.8, 100.4} << 1000.0
                << 17.527;
            // 020 went to 330 g instead of 300: the batch grew to 1100 g.
            QTest::addRow("%s, over-pour, priced", backend)
                << b << QStringLiteral("overpour") << true << QList<double>{660, 330, 110} << 1100.0 << 19.25;
            // Removing the price of 030 leaves the batch without a total cost.
            QTest::addRow("%s, typed, 030 without price", backend)
                << b << QStringLiteral("typed") << false << QList<double>{598, 301, 99.5} << 1000.0 << -1.0;
        }
    }

    void recordedAsMixed()
    {
        QFETCH(QString, backend);
        QFETCH(QString, how);
        QFETCH(bool, priced);
        QFETCH(QList<double>, poured);
        QFETCH(double, total);
        QFETCH(double, cost);
        OPEN_FRESH(where, fresh(backend));
        QSqlDatabase db = Database::open(where);
        addRecipe(db);

        // The draft for 1000 g: component index 1 is 020 at 30 parts, so its target is 300 g.
        Batch batch = draftOf(db, 1000);
        QCOMPARE(batch.recipe, QStringLiteral("Blau 1"));
        QCOMPARE(batch.components.size(), size_t(3));
        QCOMPARE(double(batch.components[1].target), 300.0);
        if (how == QLatin1String("overpour")) {
            // The correction records position 2 poured to 330 g, with the batch total going from
            // 1000 to 1100 g; every target is then rescaled to share × 1100 / 100, so 60 parts
            // becomes 660 g.
            batch.corrections.push_back({2, 330, 1000, 1100});
            batch.total = 1100;
            for (BatchLog::Component &c : batch.components)
                c.target = c.share * 11;
        }
        // The same source is set on all three components, taken from the row's "how" column.
        for (size_t i = 0; i < 3; ++i) {
            batch.components[i].poured = poured[qsizetype(i)];
            batch.components[i].source = how == QLatin1String("typed")       ? Source::Typed
                                         : how == QLatin1String("confirmed") ? Source::Confirmed
                                                                             : Source::Scale;
        }
        // The apostrophe and the umlaut must come back unchanged; read() is later compared with
        // this exact text.
        batch.note = QStringLiteral("für Müller's Auftrag");
        std::map<QString, BatchCost::Price> prices = euro();
        if (!priced)
            prices.erase(QStringLiteral("030"));

        // Recording returns the batch with its number and station filled in. Recording the same
        // draft again gets the next number, 2.
        const Batch recorded = BatchLog::record(db, batch, pricesOf(prices));
        QCOMPARE(recorded.number, 1);
        QVERIFY(!recorded.station.isEmpty());
        QCOMPARE(BatchLog::record(db, batch, pricesOf(prices)).number, 2);

        // The recipe changes and goes; the batch stays as mixed.
        Sql::exec(db, QStringLiteral("update T_Farben set \"Anteil-1\" = 70, \"Farbe-2\" = '021'"));
        Sql::exec(db, QStringLiteral("delete from T_Farben"));
        // Read back by number after the recipe row is gone, so every field below must come from
        // the log itself.
        const std::optional<Batch> back = BatchLog::read(db, 1);
        QVERIFY(back);
        QCOMPARE(back->recipe, QStringLiteral("Blau 1"));
        QCOMPARE(back->description, QStringLiteral("Himmel"));
        QCOMPARE(back->kind, QStringLiteral("1K"));
        QCOMPARE(back->inkSystem, QStringLiteral("1K"));
        QCOMPARE(back->time, recorded.time);
        QCOMPARE(back->station, recorded.station);
        QCOMPARE(back->note, batch.note);
        QCOMPARE(back->shareTotal, 100.0);
        // startTotal keeps the drafted 1000 g even when an over-pour raised the total to 1100 g.
        QCOMPARE(double(back->startTotal), 1000.0);
        QCOMPARE(double(back->total), total);
        QCOMPARE(back->components.size(), size_t(3));
        const QStringList colours{"010", "020", "030"};
        const QList<double> shares{60, 30, 10};
        for (size_t i = 0; i < 3; ++i) {
            const BatchLog::Component &c = back->components[i];
            QCOMPARE(c.position, int(i) + 1);
            QCOMPARE(c.colour, colours[qsizetype(i)]);
            QCOMPARE(c.share, shares[qsizetype(i)]);
            // Expected target worked from the share: in the over-pour case, 30 × 1100 / 100 = 330
            // g for 020.
            QCOMPARE(double(c.target), shares[qsizetype(i)] * total / 100);
            QCOMPARE(double(c.poured), poured[qsizetype(i)]);
            QCOMPARE(c.source, batch.components[i].source);
        }
        QCOMPARE(back->corrections.size(), batch.corrections.size());
        if (!batch.corrections.empty()) {
            QCOMPARE(back->corrections[0].position, 2);
            QCOMPARE(double(back->corrections[0].poured), 330.0);
            QCOMPARE(double(back->corrections[0].totalBefore), 1000.0);
            QCOMPARE(double(back->corrections[0].totalAfter), 1100.0);
        }
        // Without a price for 030, the batch has no cost or currency, while 010 keeps its own cost
        // and 030 has neither price nor cost.
        if (cost < 0) {
            QVERIFY(!back->cost);
            QVERIFY(back->currency.isEmpty());
            QVERIFY(back->components[0].cost && !back->components[2].cost && !back->components[2].price);
        } else {
            QVERIFY(back->cost);
            // Costs are compared in thousandths through qRound64, so floating-point noise in the
            // stored long double does not fail the test.
            QCOMPARE(qRound64(double(*back->cost) * 1000), qRound64(cost * 1000));
            QCOMPARE(back->currency, QStringLiteral("EUR"));
            QCOMPARE(double(*back->components[1].price), 20.0);
        }

        // A note is added to, never replaced.
        BatchLog::addNote(db, 1, QStringLiteral("  Kunde zufrieden "));
        // The added note is trimmed and appended after a line break, below the note that was
        // there.
        QCOMPARE(BatchLog::read(db, 1)->note, batch.note + QStringLiteral("\nKunde zufrieden"));
        // A note of blanks only, and a batch number that does not exist, are both refused with an
        // AppError; reading number 99 gives nothing.
        QVERIFY_THROWS_EXCEPTION(AppError, BatchLog::addNote(db, 1, QStringLiteral("  ")));
        QVERIFY_THROWS_EXCEPTION(AppError, BatchLog::addNote(db, 99, QStringLiteral("x")));
        QVERIFY(!BatchLog::read(db, 99));
        // The handle is cleared first so that no QSqlDatabase still refers to the connection that
        // Database::close shuts.
        db = QSqlDatabase();
        Database::close();
    }

    // What the filter of the log takes: days inclusive, parts of names, a colour used.
    void filterTakes_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("station");
        QTest::addColumn<bool>("taken");
        // The batch: "Grün Spezial" on "Misch-Station-2" at 2026-03-31 23:59:59 with 010 and 072.
        QTest::newRow("no filter") << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "" << true;
        // The "to" day includes its last second: the batch at 23:59:59 on March 31 is still taken.
        QTest::newRow("last day inclusive") << "2026-03-01"
                                            << "2026-03-31"
                                            << ""
                                            << ""
                                            << "" << true;
        // A "from" day after the batch excludes it, while the empty "to" sets no upper bound.
        QTest::newRow("before the range") << "2026-04-01"
                                          << ""
                                          << ""
                                          << ""
                                          << "" << false;
        // An empty "from" sets no lower bound; the "to" of March 30 ends before the batch.
        QTest::newRow("after the range") << ""
                                         << "2026-03-30"
                                         << ""
                                         << ""
                                         << "" << false;
        // The name matches by part, ignoring case, including Ü against ü.
        QTest::newRow("part of the name, case and umlaut") << ""
                                                           << ""
                                                           << "GRÜN sp"
                                                           << ""
                                                           << "" << true;
        QTest::newRow("another name") << ""
                                      << ""
                                      << "Blau"
                                      << ""
                                      << "" << false;
        // The blanks around the colour are ignored, and the colour must equal a whole code used in
        // the batch.
        QTest::newRow("colour used") << ""
                                     << ""
                                     << ""
                                     << " 072 "
                                     << "" << true;
        // "07" is only part of 072, and a part of a colour code is not taken.
        QTest::newRow("colour only a part") << ""
                                            << ""
                                            << ""
                                            << "07"
                                            << "" << false;
        // The station matches by part and ignores case: "station-2" takes "Misch-Station-2".
        QTest::newRow("station part") << ""
                                      << ""
                                      << ""
                                      << ""
                                      << "station-2" << true;
        // All criteria set together must each hold for the batch to be taken.
        QTest::newRow("everything") << "2026-03-31"
                                    << "2026-03-31"
                                    << "grün"
                                    << "010"
                                    << "misch" << true;
    }

    void filterTakes()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, recipe);
        QFETCH(QString, colour);
        QFETCH(QString, station);
        QFETCH(bool, taken);
        // An empty text gives an invalid QDate, which the expectations above treat as no bound on
        // that side.
        BatchLog::Filter f{QDate::fromString(from, Qt::ISODate), QDate::fromString(to, Qt::ISODate), recipe,
                           colour, station};
        // The batch is given as recipe name, station, time text and the colours it used, not as a
        // stored row.
        QCOMPARE(f.matches(QStringLiteral("Grün Spezial"), QStringLiteral("Misch-Station-2"),
                           QStringLiteral("2026-03-31 23:59:59"),
                           {QStringLiteral("010"), QStringLiteral("072")}),
                 taken);
    }

    // The use of each base colour over a time, against figures worked out by hand.
    void usageSumsAndCosts_data() { TestServer::addBackends(); }

    void usageSumsAndCosts()
    {
        QFETCH(QString, backend);
        OPEN_FRESH(where, fresh(backend));
        QSqlDatabase db = Database::open(where);
        BatchLog::record(db, batchAt("2026-03-02T10:00:00", {{"010", 600}, {"020", 300}, {"030", 100}}),
                         pricesOf(euro()));
        // 040 has no price.
        BatchLog::record(db, batchAt("2026-03-15T09:30:00", {{"010", 250.5}, {"040", 749.5}}),
                         pricesOf(euro()));
        // The first second of April, at a new price of 010.
        std::map<QString, BatchCost::Price> april = euro();
        // 010 costs 13 instead of 12.50 from April on, so 100 g then cost 1.30.
        april[QStringLiteral("010")] = {13, "EUR"};
        BatchLog::record(db, batchAt("2026-04-01T00:00:00", {{"010", 100}, {"020", 50}}), pricesOf(april));
        // 020 in another currency.
        BatchLog::record(db, batchAt("2026-05-01T12:00:00", {{"020", 10}}),
                         pricesOf({{QStringLiteral("020"), {2, "CHF"}}}));

        struct Line
        {
            QString colour;
            double grams;
            int batches;
            double cost; // -1: none
        };
        // For each colour the lambda compares grams in thousandths and cost in
        // hundred-thousandths. The cost must be present exactly when the expected value is not -1,
        // and it must then be in EUR.
        const auto check = [&db](const char *from, const char *to, const QList<Line> &expected) {
            const std::vector<BatchLog::Usage> got =
                BatchLog::usage(db, QDate::fromString(QString::fromLatin1(from), Qt::ISODate),
                                QDate::fromString(QString::fromLatin1(to), Qt::ISODate));
            QCOMPARE(got.size(), size_t(expected.size()));
            for (size_t i = 0; i < got.size(); ++i) {
                const Line &e = expected[qsizetype(i)];
                QCOMPARE(got[i].colour, e.colour);
                QCOMPARE(qRound64(double(got[i].grams) * 1000), qRound64(e.grams * 1000));
                QCOMPARE(got[i].batches, e.batches);
                QCOMPARE(bool(got[i].cost), e.cost >= 0);
                if (got[i].cost) {
                    QCOMPARE(qRound64(double(*got[i].cost) * 100000), qRound64(e.cost * 100000));
                    QCOMPARE(got[i].currency, QStringLiteral("EUR"));
                }
            }
        };
        // 850.5 g of 010 at 12.50/kg = 10.63125.
        check("2026-03-01", "2026-03-31",
              {{"010", 850.5, 2, 10.63125}, {"020", 300, 1, 6}, {"030", 100, 1, 4}, {"040", 749.5, 1, -1}});
        // The batch at 00:00:00 on April 1 belongs to that day only: 100 g of 010 at 13/kg is
        // 1.30, and 50 g of 020 at 20/kg is 1.00.
        check("2026-04-01", "2026-04-01", {{"010", 100, 1, 1.3}, {"020", 50, 1, 1}});
        // 010: 10.63125 + 1.30; 020 in two currencies: no sum.
        check("", "",
              {{"010", 950.5, 3, 11.93125}, {"020", 360, 3, -1}, {"030", 100, 1, 4}, {"040", 749.5, 1, -1}});
        // A range after the last batch gives an empty list, not rows of zero.
        check("2026-06-01", "", {});
        db = QSqlDatabase();
        Database::close();
    }

    // Two stations finishing batches at the same moment never get the same number.
    void numbersStayUniqueAtOnce_data() { TestServer::addBackends(); }

    void numbersStayUniqueAtOnce()
    {
        QFETCH(QString, backend);
        OPEN_FRESH(where, fresh(backend));
        Database::open(where); // the server's module is loaded once, here
        // Each of the two threads records this many batches, 30 in all.
        constexpr int each = 15;
        // Each thread writes only to its own slot in these arrays, and the main thread reads them
        // after both joins.
        QList<qint64> numbers[2];
        QString failures[2];
        std::thread stations[2];
        for (int s = 0; s < 2; ++s)
            stations[s] = std::thread([&, s] {
                const QString name = QStringLiteral("station%1").arg(s);
                try {
                    // Each thread opens its own named connection, since a QSqlDatabase connection
                    // may only be used in the thread that created it.
                    QSqlDatabase db = Database::open(where, name);
                    for (int i = 0; i < each; ++i)
                        numbers[s]
                            << BatchLog::record(db, batchAt("2026-03-02T10:00:00", {{"010", 1}}), {}).number;
                } catch (const AppError &e) {
                    failures[s] = e.text();
                }
                Database::close(name);
            });
        for (std::thread &t : stations)
            t.join();
        QVERIFY2(failures[0].isEmpty(), qPrintable(failures[0]));
        QVERIFY2(failures[1].isEmpty(), qPrintable(failures[1]));
        QSet<qint64> all;
        for (const QList<qint64> &n : numbers)
            for (qint64 v : n)
                all.insert(v);
        // Thirty distinct numbers whose largest is 30: neither station reused a number the other
        // took.
        QCOMPARE(all.size(), 2 * each);
        QCOMPARE(*std::max_element(all.begin(), all.end()), 2 * each);
        // Both per-thread connections are closed by now; the list is read over the default
        // connection.
        QCOMPARE(BatchLog::list(Database::connection()).size(), size_t(2 * each));
        // Newest first.
        QCOMPARE(BatchLog::list(Database::connection()).front().number, 2 * each);
        Database::close();
    }

    // Databases made by the two builds before the log: opening adds the log's tables and
    // leaves every earlier row as it was; a second opening writes nothing.
    void earlierDatabasesGainTheLog_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("before prices") << QStringLiteral("before-prices.db");
        QTest::newRow("with prices") << QStringLiteral("with-prices.db");
    }

    void earlierDatabasesGainTheLog()
    {
        QFETCH(QString, fixture);
        // The fixture is copied into the temporary folder and made writable for its owner, so the
        // migration can write to the copy while the source file stays as it is.
        const QString path = m_dir.filePath(fixture);
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/databases/") + fixture, path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QStringList before;
        {
            // A plain QSQLITE connection reads the file without Database::open, so the rows are
            // taken before any migration runs.
            QSqlDatabase plain =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
            plain.setDatabaseName(path);
            QVERIFY(plain.open());
            QVERIFY(!BatchLog::available(plain));
            before = oldContent(plain);
            plain.close();
        }
        // Removed only after the scope ends, when no QSqlDatabase handle to "plain" is alive any
        // more.
        QSqlDatabase::removeDatabase(QStringLiteral("plain"));
        // The fixture holds more than ten rows, so an unchanged comparison is not just two empty
        // lists.
        QVERIFY(before.size() > 10);
        {
            // Opening migrates: the log becomes available, the earlier rows stay the same, the
            // price table gains density, and a further migrate finds nothing to do.
            QSqlDatabase db = Database::open(path);
            QVERIFY(BatchLog::available(db));
            QCOMPARE(oldContent(db), before);
            QVERIFY(Database::hasColumn(db, Tables::prices().name, Tables::Prices::density()));
            QCOMPARE(Database::migrate(db), Database::Migration::UpToDate);
        }
        Database::close();
        // The file's bytes after the first migration; opening it again and comparing the bytes
        // shows that the second opening wrote nothing.
        const QByteArray migrated = readAll(path);
        QVERIFY(Database::open(path).isOpen());
        Database::close();
        QCOMPARE(readAll(path), migrated);
        // And it logs.
        QSqlDatabase db = Database::open(path);
        // A migrated database starts its batch numbers at 1.
        QCOMPARE(BatchLog::record(db, batchAt("2026-03-02T10:00:00", {{"010", 1}}), {}).number, 1);
        db = QSqlDatabase();
        Database::close();
    }

    // A copy made by the build before the density column is still the program's: the
    // backup check takes it, and its rows arrive by a copy (the server's restore and
    // copy-db) or by a file's restore, the density empty.
    void earlierCopiesAreThePrograms_data() { TestServer::addBackends(); }

    void earlierCopiesAreThePrograms()
    {
        QFETCH(QString, backend);
        const QString copy = m_dir.filePath(QStringLiteral("copy%1.db").arg(++m_files));
        QVERIFY(
            QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/databases/with-prices.db"), copy));
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
        // The full backup check accepts the copy from the build before density and counts its
        // price rows for the check further down.
        const BackupFile::Contents contents = BackupFile::check(copy, BackupFile::Check::Complete);
        QVERIFY(contents.prices > 0);
        QStringList before;
        {
            // Opened as "earlier" with only the table check; the density column is still missing
            // here.
            const QSqlDatabase from =
                BackupFile::open(copy, QStringLiteral("earlier"), BackupFile::Check::Tables);
            QVERIFY(!Database::hasColumn(from, Tables::prices().name, Tables::Prices::density()));
            before = oldContent(from);
        }
        OPEN_FRESH(where, fresh(backend));
        QSqlDatabase db = Database::open(where, QStringLiteral("target"));
        // On SQLite the "earlier" connection is closed before the file restore runs on the copy.
        // On the server, the rows are copied over that connection, replacing the target's, and it
        // is closed afterwards.
        if (backend == QLatin1String("sqlite")) {
            Database::close(QStringLiteral("earlier"));
            Restore::run(db, copy);
        } else {
            DatabaseCopy::copy(Database::connection(QStringLiteral("earlier")), db, {},
                               DatabaseCopy::Into::Replacing);
            Database::close(QStringLiteral("earlier"));
        }
        QCOMPARE(oldContent(db), before);
        // Every price row that arrived from the copy has an empty density, so the null count
        // equals the number of prices the backup check found.
        Sql::Statement densities(
            db, QStringLiteral("select count(*) from %1 where %2 is null")
                    .arg(Sql::quoted(Tables::prices().name), Sql::quoted(Tables::Prices::density())));
        QVERIFY(densities.next());
        QCOMPARE(densities.integer(0), contents.prices);
        db = QSqlDatabase();
        Database::close(QStringLiteral("target"));
    }

    // A server set up by the build before the log gains it at the next start, its rows
    // untouched; a second start finds it up to date.
    void earlierServerGainsTheLog()
    {
        // An empty connection string means no server was configured, and the test is skipped.
        const QString conninfo = m_serverDatabases.create(QStringLiteral("batchlogold"));
        if (conninfo.isEmpty())
            QSKIP("no PostgreSQL server for this run (VELMORA_TEST_PG)");
        const QString name = QStringLiteral("earlier");
        QStringList before;
        {
            // A raw QPSQL connection, so Database::open cannot migrate the schema before the
            // earlier state is built.
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            raw.setConnectOptions(conninfo);
            QVERIFY(raw.open());
            // As the earlier build set it up: its first step, and version 1.
            Sql::exec(raw, QStringLiteral("BEGIN"));
            for (const QString &statement : ServerSchema::step(0))
                Sql::exec(raw, statement);
            Sql::exec(raw, QStringLiteral("UPDATE velmora_schema SET version = 1"));
            Sql::exec(raw, QStringLiteral("COMMIT"));
            // A doubled quote in the name and a share with full double precision, which must come
            // through the migration unchanged.
            Sql::exec(raw,
                      QStringLiteral("insert into \"T_Farben\" (\"Rezeptname\", \"Anteil-1\", \"Farbtyp\") "
                                     "values ('Müller''s Grün', 33.333333333333336, '1K')"));
            Sql::exec(raw, QStringLiteral("insert into \"T_Grundfarben\" (\"Farbe\", \"Preis je kg\") "
                                          "values ('010', 12.5)"));
            QVERIFY(!BatchLog::available(raw));
            before = oldContent(raw);
        }
        Database::close(name);
        // Exactly the two rows inserted above: one recipe and one base colour.
        QCOMPARE(before.size(), 2);
        {
            // Opening with a server location brings the schema to the latest version.
            QSqlDatabase db = Database::open(Database::Location{Database::Location::Kind::Server, conninfo});
            QCOMPARE(ServerSchema::version(db), ServerSchema::latestVersion());
            QVERIFY(BatchLog::available(db));
            QCOMPARE(oldContent(db), before);
            QVERIFY(Database::hasColumn(db, Tables::prices().name, Tables::Prices::density()));
            QCOMPARE(Database::migrate(db), Database::Migration::UpToDate);
            QCOMPARE(BatchLog::record(db, batchAt("2026-03-02T10:00:00", {{"010", 2}}), {}).number, 1);
        }
        Database::close();
    }

    // The printed record keeps every text on the paper, wrapped, and runs on to another
    // label rather than cutting what does not fit one.
    void recordStaysOnThePaper_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<int>("noteLength");
        QTest::addColumn<int>("pages");
        QTest::newRow("A4") << int(BatchRecord::Format::A4) << 10 << 20 << 1;
        // A4 takes even a 300-character name and a 2000-character note on one page.
        QTest::newRow("A4, long name and note") << int(BatchRecord::Format::A4) << 300 << 2000 << 1;
        QTest::newRow("label") << int(BatchRecord::Format::Label) << 10 << 20 << 1;
        QTest::newRow("label, long name") << int(BatchRecord::Format::Label) << 60 << 0 << 1;
        QTest::newRow("label, note longer than a label")
            << int(BatchRecord::Format::Label) << 10 << 1500 << 5;
    }

    void recordStaysOnThePaper()
    {
        QFETCH(int, format);
        QFETCH(int, nameLength);
        QFETCH(int, noteLength);
        QFETCH(int, pages);
        // A decimal comma, so the poured weights print as "600,000" and "300,500".
        NumberText::setDecimalSeparator(QLatin1Char(','));
        Batch b = batchAt("2026-03-02T10:00:00", {{"010", 600}, {"020", 300.5}, {"030", 99.5}});
        b.number = 17;
        // Text is built from whole words, so its length is a multiple of five or six characters:
        // 60 gives twelve "Name " words.
        b.recipe = QStringLiteral("Name ").repeated(nameLength / 5);
        b.note = QStringLiteral("Notiz ").repeated(noteLength / 6);
        b.corrections.push_back({2, 330, 1000, 1100});
        // 2 mm a character and 4.5 mm a line: about 28 characters a line on a label.
        const Report::FixedTextMeasure measure(2.0, 4.5);
        const Report::Pages out = BatchRecord::layOut(b, BatchRecord::Format(format), measure);
        const QSizeF paper = BatchRecord::paperOf(BatchRecord::Format(format));
        QCOMPARE(out.paper, paper);
        QCOMPARE(int(out.pages.size()), pages);
        QString all;
        for (const Report::Page &page : out.pages)
            for (const Report::Item &item : page.items) {
                // Every item lies inside the paper; the bottom edge may go over by 1e-6 to allow
                // for rounding.
                QVERIFY2(item.rect.left() >= 0 && item.rect.top() >= 0 &&
                             item.rect.right() <= paper.width() &&
                             item.rect.bottom() <= paper.height() + 1e-6,
                         qPrintable(item.element));
                // Each wrapped line fits its item's width as the same measure counts it, so no
                // text is cut off.
                for (const QString &line : item.lines)
                    QVERIFY2(measure.widthMm(line) <= item.rect.width() + 1e-6, qPrintable(line));
                // All texts are joined with spaces and simplified, so a word broken onto a new
                // line still matches the expected text.
                all += item.text() + QLatin1Char(' ');
            }
        const QString words = all.simplified();
        // The batch number, two weights with three decimals, and the full recipe name and note
        // must all be found somewhere on the pages.
        for (const QString &expected :
             {QStringLiteral("Charge 17"), QStringLiteral("600,000"), QStringLiteral("300,500"),
              b.recipe.simplified(), b.note.simplified()})
            QVERIFY2(words.contains(expected.simplified()), qPrintable(expected.left(40)));
    }

    // What "Erneut mischen" says when the recipe changed since the batch.
    void differencesFromTheRecipeNow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("unchanged") << QString() << QStringList();
        // A trailing blank after the colour code does not count as a change.
        QTest::newRow("blanks around a colour") << QStringLiteral("\"Farbe-1\" = '010 '") << QStringList();
        QTest::newRow("share") << QStringLiteral("\"Anteil-2\" = 35")
                               << QStringList{QStringLiteral("Anteil 2: 35 statt 30")};
        QTest::newRow("colour") << QStringLiteral("\"Farbe-3\" = '031'")
                                << QStringList{QStringLiteral("Farbe 3: 031 statt 030")};
        // The added pair had no colour and no share before, shown as "–" and 0, and the total
        // changes from 100 to 105.
        QTest::newRow("pair added, total")
            << QStringLiteral("\"Farbe-4\" = '040', \"Anteil-4\" = 5, \"Anteil gesamt\" = 105")
            << QStringList{QStringLiteral("Farbe 4: 040 statt –"), QStringLiteral("Anteil 4: 5 statt 0"),
                           QStringLiteral("Anteil gesamt: 105 statt 100")};
    }

    void differencesFromTheRecipeNow()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, expected);
        // A folder of its own for each row, so every row starts with its own new database.
        const QString folder = m_dir.filePath(QStringLiteral("diff%1").arg(++m_files));
        QVERIFY(QDir().mkpath(folder));
        QSqlDatabase db = TestSupport::createDatabase(folder);
        addRecipe(db);
        // The batch is drafted before the update, so it keeps the recipe as it was then.
        const Batch batch = draftOf(db, 1000);
        if (!change.isEmpty())
            Sql::exec(db, QStringLiteral("update T_Farben set ") + change);
        DataSet rows;
        WindowQueries::selectRecipe(rows, RecipeKind::of(RecipeKind::Id::Standard1K),
                                    QStringLiteral("blau 1"));
        rows.open(db);
        // The batch is compared with the recipe row read after the update.
        QCOMPARE(BatchLog::differences(batch, rows), expected);
        rows.close();
        db = QSqlDatabase();
        Database::close();
    }
};

// No GUI application is made; the layout test works with a fixed text measure instead of fonts.
QTEST_GUILESS_MAIN(TestBatchLog)
#include "tst_batchlog.moc"
