// The data layer on both of its backends: the local SQLite file and a PostgreSQL server.
// Every case runs once per backend; the server's cases need the test run's cluster.
#include "core/database/database.h"
#include "core/database/serverschema.h"
#include "core/dataset/dataset.h"
#include "core/import/consumptionlineimporter.h"
#include "core/import/importfile.h"
#include "core/import/importrun.h"
#include "core/import/pricelineimporter.h"
#include "core/import/recipelineimporter.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "core/text/germancollation.h"
#include "support/testserver.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>

#include <libpq-fe.h>
#include <sys/socket.h>

// Each test opens a fresh database through fresh() and a connection through Database::open.
// cleanup closes the default connection and the "second station" connection after every test
// function and data row, so no connection is left over for the next case.
class TestBackends : public QObject
{
    Q_OBJECT

private:
    // Holds the SQLite files of the run and is removed with the test object.
    QTemporaryDir m_dir;
    // Hands out fresh databases for both backends; cleanupTestCase drops every server database it
    // made.
    TestServer::Databases m_serverDatabases;
    int m_files = 0;

    Database::Location fresh(const QString &backend)
    {
        return m_serverDatabases.fresh(backend, m_dir.path(), QStringLiteral("backends"));
    }

    // Returns the first column of each row as text, with "<null>" for NULL, so that a null stays
    // apart from an empty text.
    static QStringList column(const QSqlDatabase &db, const QString &sql)
    {
        QStringList out;
        Sql::Statement q(db, sql);
        while (q.next())
            out << (q.type(0) == Sql::Statement::Type::Null ? QStringLiteral("<null>")
                                                            : q.value(0).toString());
        return out;
    }

    // Every row as its cells joined by "|": numbers as the shortest text, "-" for null, so
    // that both backends' rows compare alike.
    static QStringList rowsOf(const QSqlDatabase &db, const QString &sql)
    {
        QStringList out;
        Sql::Statement q(db, sql);
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.columnCount(); ++c) {
                switch (q.type(c)) {
                case Sql::Statement::Type::Null:
                    cells << QStringLiteral("-");
                    break;
                case Sql::Statement::Type::Real:
                    // The shortest form that reads back as the same double, so that 2.5 shows as
                    // "2.5" whichever backend stored it.
                    cells << QString::number(q.real(c), 'g', QLocale::FloatingPointShortest);
                    break;
                default:
                    cells << q.value(c).toString();
                }
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    static void openRecipes(DataSet &ds, const QSqlDatabase &db)
    {
        // The dataset reads T_Farben in name order.
        ds.setTableStatement(QStringLiteral("T_Farben"), {QStringLiteral("order by Rezeptname")});
        ds.open(db);
    }

    // A recipe file of records R1, R2, ... Rn.
    static QByteArray numberedRecipes(int lines)
    {
        QByteArray file = "Rezeptname;Farbe-1;Anteil-1;Farbe-2;Anteil-2;Farbe-3;Anteil-3;Farbe-4;Anteil-4;"
                          "Farbe-5;Anteil-5;Anteil gesamt;Farbtyp;Beschreibung;Bemerkung\n";
        for (int i = 1; i <= lines; ++i)
            file += "R" + QByteArray::number(i) + ";010;1;;;;;;;;;1;1K;;\n";
        return file;
    }

    static QString databaseName(const QSqlDatabase &db)
    {
        // current_database() is a PostgreSQL function, so this helper serves only the server
        // cases.
        Sql::Statement q(db, QStringLiteral("select current_database()"));
        return q.next() ? q.value(0).toString() : QString();
    }

    // A statement on the cluster's own database, beside the program's connections.
    static bool onCluster(const QString &sql, const QVariantList &values = {})
    {
        bool done = false;
        {
            // The inner block ends the QSqlDatabase handle before removeDatabase, since Qt warns
            // about removing a connection that is still in use.
            QSqlDatabase admin =
                QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("cluster"));
            admin.setConnectOptions(TestServer::conninfo());
            if (admin.open()) {
                QSqlQuery q(admin);
                // The server prepares no ALTER: a statement with values only.
                if (values.isEmpty()) {
                    done = q.exec(sql);
                } else {
                    q.prepare(sql);
                    for (const QVariant &v : values)
                        q.addBindValue(v);
                    done = q.exec();
                }
                // A failed statement is logged with the server's text and returns false, so the
                // calling QVERIFY fails with a reason on record.
                if (!done)
                    qWarning("%s", qPrintable(q.lastError().text()));
            }
            admin.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("cluster"));
        return done;
    }

    // For the database name, as if its server stopped: every connection to it ended, and
    // none let in until letIn().
    static bool serverGoes(const QString &name)
    {
        // New connections are refused first, and only then are the open ones ended. The other
        // order would leave a gap in which a client could connect again. The name is quoted into
        // the text because ALTER takes no bound values.
        return onCluster(
                   QStringLiteral("alter database %1 allow_connections false").arg(Sql::quoted(name))) &&
               onCluster(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                        "where datname = ? and pid <> pg_backend_pid()"),
                         {name});
    }
    static bool letIn(const QString &name)
    {
        // Given back after every case, even a failed one, through the scope guards in the server
        // tests.
        return onCluster(QStringLiteral("alter database %1 allow_connections true").arg(Sql::quoted(name)));
    }

    // How many of R1, R2, ... are stored, read on a connection of its own; -1 when what is
    // stored is not such a prefix.
    static int storedPrefix(const Database::Location &where)
    {
        QStringList names;
        {
            // The check runs on a connection of its own, so it sees only what was committed. Its
            // handle ends with the block, before Database::close.
            const QSqlDatabase check = Database::open(where, QStringLiteral("check"));
            names = column(check, QStringLiteral("select Rezeptname from T_Farben order by rowid"));
        }
        Database::close(QStringLiteral("check"));
        // An example: R1, R2, R4 fails at index 2, where R3 was expected, and gives −1. R1, R2, R3
        // gives 3.
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i) != QStringLiteral("R%1").arg(i + 1))
                return -1;
        return int(names.size());
    }

private slots:
    // The whole run depends on the temporary folder having been created.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void cleanup()
    {
        Database::close(QStringLiteral("second station"));
        Database::close();
    }

    void cleanupTestCase() { m_serverDatabases.dropAll(); }

    // What the windows write comes back exactly: apostrophes, umlauts, an empty text apart
    // from a missing one, and shares whose sum has no short decimal form.
    void valuesComeBackExactly_data() { TestServer::addBackends(); }
    void valuesComeBackExactly()
    {
        QFETCH(QString, backend);
        // The values are chosen to be hard to keep. 0.1 + 0.2 is not exactly 0.3, 1e-300 is near
        // the bottom of the double range, and 100/3 has no short decimal form.
        OPEN_FRESH(where, fresh(backend));
        QSqlDatabase db = Database::open(where);
        {
            DataSet ds;
            openRecipes(ds, db);
            ds.insert();
            ds.fieldByName("Rezeptname").setAsString(QStringLiteral("Müller's Rot \"Spezial\""));
            // An empty text is set, while Bemerkung is never touched. The reads below must tell
            // the two apart as an empty value and NULL.
            ds.fieldByName("Beschreibung").setValue(QStringLiteral(""));
            ds.fieldByName("Farbe-1").setAsString(QStringLiteral("Weiß; ßÄÖÜ"));
            ds.fieldByName("Anteil-1").setAsDouble(0.1 + 0.2);
            ds.fieldByName("Anteil-2").setAsDouble(1e-300);
            ds.fieldByName("Anteil gesamt").setAsDouble(100.0 / 3.0);
            ds.post();
        }
        DataSet again;
        openRecipes(again, db);
        QCOMPARE(again.recordCount(), 1);
        QCOMPARE(again.fieldByName("Rezeptname").asString(), QStringLiteral("Müller's Rot \"Spezial\""));
        QVERIFY(!again.fieldByName("Beschreibung").isNull());
        QCOMPARE(again.fieldByName("Beschreibung").asString(), QString());
        QVERIFY(again.fieldByName("Bemerkung").isNull());
        QCOMPARE(again.fieldByName("Farbe-1").asString(), QStringLiteral("Weiß; ßÄÖÜ"));
        const double sum = again.fieldByName("Anteil-1").asDouble();
        // memcmp compares the bits, so even a difference of one unit in the last place fails the
        // test.
        QVERIFY(std::memcmp(&sum, &(const double &)(0.1 + 0.2), sizeof sum) == 0);
        QCOMPARE(again.fieldByName("Anteil-2").asDouble(), 1e-300);
        QCOMPARE(again.fieldByName("Anteil gesamt").asDouble(), 100.0 / 3.0);
        QVERIFY(again.fieldByName("Anteil-3").isNull());
        // The row key of the server stays out of the fields, as SQLite's rowid does.
        QCOMPARE(again.fieldCount(), 17);

        // A second write to the row just written finds it (no false alarm).
        again.edit();
        again.fieldByName("Bemerkung").setAsString(QStringLiteral("geändert"));
        again.post();
        // The edit must reach the database as one stored row with the new value.
        QCOMPARE(column(db, QStringLiteral("select Bemerkung from T_Farben")), QStringList{"geändert"});
    }

    // ORDER BY ... COLLATE GERMAN gives the order of the program's own collation, on the
    // names of the starter recipes and on names that differ only in case and umlauts.
    void germanOrder_data() { TestServer::addBackends(); }
    void germanOrder()
    {
        QFETCH(QString, backend);
        OPEN_FRESH(where, fresh(backend));
        QStringList names;
        {
            // The starter database from the build folder is opened for reading only, and closed
            // before the fresh database is opened.
            const QSqlDatabase starter = Database::openForReading(
                {Database::Location::Kind::File, QStringLiteral(VELMORA_BUILD_DIR "/Velmora.db")},
                QStringLiteral("starter"));
            names = column(starter,
                           QStringLiteral("select Rezeptname from T_Farben where Rezeptname is not null"));
        }
        Database::close(QStringLiteral("starter"));
        // More than 50 real names are required so that the sort has enough to prove.
        QVERIFY(names.size() > 50);
        // Pairs that differ only in case, umlaut or ß, where a plain byte order and the collation
        // would disagree.
        names << QStringLiteral("Ärger") << QStringLiteral("arger") << QStringLiteral("Arger")
              << QStringLiteral("Asche") << QStringLiteral("Straße") << QStringLiteral("Strasse")
              << QStringLiteral("Öl") << QStringLiteral("Ol");

        QSqlDatabase db = Database::open(where);
        // All inserts commit as one transaction instead of one commit for each name.
        Sql::exec(db, QStringLiteral("begin"));
        for (const QString &name : std::as_const(names))
            Sql::exec(db, QStringLiteral("insert into T_Farben (Rezeptname) values (?)"), {name});
        Sql::exec(db, QStringLiteral("commit"));

        QStringList expected = names;
        // The expected order comes from the program's own comparison and is set against the order
        // the database gives.
        std::sort(expected.begin(), expected.end(),
                  [](const QString &a, const QString &b) { return GermanCollation::compare(a, b) < 0; });
        QCOMPARE(
            column(db, QStringLiteral("select Rezeptname from T_Farben order by Rezeptname COLLATE GERMAN")),
            expected);
    }

    // A save of a row that another station changed or deleted meanwhile is refused with
    // the stale-row message, writes nothing, and shows what the database holds now.
    void staleSaveRefused_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("change");
        // 2 backends × 2 operations × 3 changes make 12 rows. The tag cuts each change to its
        // first 24 characters.
        for (const char *backend : {"sqlite", "postgres"})
            for (const char *operation : {"post", "remove"})
                for (const char *change :
                     {"update T_Farben set Bemerkung = 'von nebenan' where Rezeptname = 'Bravo'",
                      "update T_Farben set Rezeptname = 'BRAVO' where Rezeptname = 'Bravo'",
                      "delete from T_Farben where Rezeptname = 'Bravo'"})
                    QTest::addRow("%s, %s, %.24s", backend, operation, change)
                        << QString::fromLatin1(backend) << QString::fromLatin1(operation)
                        << QString::fromUtf8(change);
    }
    void staleSaveRefused()
    {
        QFETCH(QString, backend);
        QFETCH(QString, operation);
        QFETCH(QString, change);
        OPEN_FRESH(where, fresh(backend));
        QSqlDatabase db = Database::open(where);
        for (const char *name : {"Alpha", "Bravo", "Charlie"})
            Sql::exec(db, QStringLiteral("insert into T_Farben (Rezeptname, \"Anteil-1\") values (?, 0.1)"),
                      {QString::fromLatin1(name)});
        // A second connection to the same database stands for the other station.
        QSqlDatabase other = Database::open(where, QStringLiteral("second station"));

        DataSet ds;
        openRecipes(ds, db);
        QVERIFY(ds.locate("Rezeptname", QStringLiteral("Bravo")));
        // For post the dataset starts editing before the foreign change. For remove it only stands
        // on the row.
        if (operation == QLatin1String("post")) {
            ds.edit();
            ds.fieldByName("Beschreibung").setAsString(QStringLiteral("überschrieben"));
        }
        // The foreign change lands after the dataset has read the row, so the dataset's copy is
        // now out of date.
        Sql::exec(other, change);
        // What the database holds after the foreign change; the refused save must leave exactly
        // this.
        const QStringList before =
            column(db, QStringLiteral("select coalesce(Rezeptname, '') || '|' || "
                                      "coalesce(Beschreibung, '') || '|' || coalesce(Bemerkung, '') "
                                      "from T_Farben order by rowid"));
        QString raised;
        try {
            if (operation == QLatin1String("post"))
                ds.post();
            else
                ds.remove();
        } catch (const AppError &e) {
            raised = e.text();
        }
        // The refusal must be the dataset's own stale-row text, not the database's error.
        QCOMPARE(raised, DataSet::staleRowText());
        QCOMPARE(
            column(db, QStringLiteral("select coalesce(Rezeptname, '') || '|' || coalesce(Beschreibung, '') "
                                      "|| '|' || coalesce(Bemerkung, '') from T_Farben order by rowid")),
            before);
        // The edit is dropped and the dataset is back in Browse.
        QCOMPARE(ds.state(), DataSet::State::Browse);
        // The dataset shows the current rows: 2 after the foreign delete, 3 otherwise.
        QCOMPARE(ds.recordCount(), change.startsWith(QLatin1String("delete")) ? 2 : 3);
    }

    // An import stops at a line the database refuses; the lines before it stay stored,
    // also on a server, where a refused statement would spoil its whole transaction and
    // lines are sent while later ones are read: in a long file the refusal comes back only
    // after more lines were read and sent. The refused line adds a recipe, or overwrites the
    // first line's.
    void importKeepsLinesBeforeRefusal_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("overwrite");
        for (const char *backend : {"sqlite", "postgres"}) {
            for (const bool overwrite : {false, true}) {
                const char *kind = overwrite ? "overwrite" : "new";
                QTest::addRow("%s, short file, %s", backend, kind)
                    << QString::fromLatin1(backend) << 2 << 1 << overwrite;
                QTest::addRow("%s, long file, %s", backend, kind)
                    << QString::fromLatin1(backend) << 1500 << 1200 << overwrite;
            }
        }
    }
    void importKeepsLinesBeforeRefusal()
    {
        QFETCH(QString, backend);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(bool, overwrite);
        OPEN_FRESH(where, fresh(backend));
        QSqlDatabase db = Database::open(where);
        // Refused: a recipe named "Nein", or one overwritten with share 666.
        if (backend == QLatin1String("sqlite")) {
            // A SQLite trigger fires on one event only, so the insert case and the update case
            // need a trigger each. On the server, one plpgsql function covers both. Mixed-case
            // names are quoted there.
            Sql::exec(db, QStringLiteral(
                              "create trigger refuse before insert on T_Farben when new.Rezeptname = 'Nein' "
                              "begin select raise(abort, 'abgelehnt'); end"));
            Sql::exec(db, QStringLiteral(
                              "create trigger refuse2 before update on T_Farben when new.\"Anteil-1\" = 666 "
                              "begin select raise(abort, 'abgelehnt'); end"));
        } else {
            Sql::exec(db,
                      QStringLiteral("create function refuse() returns trigger language plpgsql as $$ begin "
                                     "if new.\"Rezeptname\" = 'Nein' or new.\"Anteil-1\" = 666 then "
                                     "raise exception 'abgelehnt'; end if; return new; end $$"));
            Sql::exec(db, QStringLiteral("create trigger refuse before insert or update on \"T_Farben\" "
                                         "for each row execute function refuse()"));
        }
        const QByteArray header =
            "Rezeptname;Farbe-1;Anteil-1;Farbe-2;Anteil-2;Farbe-3;Anteil-3;Farbe-4;Anteil-4;"
            "Farbe-5;Anteil-5;Anteil gesamt;Farbtyp;Beschreibung;Bemerkung\n";
        QByteArray lines = header;
        QStringList kept;
        for (int i = 1; i <= before; ++i) {
            const QByteArray name = "Rot " + QByteArray::number(i);
            lines += name + ";010;1;;;;;;;;;1;1K;;\n";
            kept << QString::fromLatin1(name);
        }
        // "rot 1" matches the stored "Rot 1" regardless of case, so this line becomes an update
        // with share 666, which the update trigger refuses.
        lines += overwrite ? "rot 1;010;666;;;;;;;;;3;1K;;\n" : "Nein;010;3;;;;;;;;;3;1K;;\n";
        for (int i = 1; i <= after; ++i)
            lines += "Danach " + QByteArray::number(i) + ";010;4;;;;;;;;;4;1K;;\n";
        RecipeLineImporter importer(db);
        ImportRun run(ImportFile::fromBytes(lines), importer);
        QString raised;
        try {
            while (!run.atEnd())
                run.step(std::chrono::milliseconds(10000));
        } catch (const AppError &e) {
            raised = e.text();
        }
        QVERIFY2(raised.contains(QStringLiteral("abgelehnt")), qPrintable(raised));
        // done counts exactly the lines stored before the refusal.
        QCOMPARE(run.done(), before);
        // No transaction may be left open after the refusal; otherwise the next import would run
        // inside a spoiled one.
        QVERIFY(!Sql::inTransaction(db));
        QCOMPARE(column(db, QStringLiteral("select Rezeptname from T_Farben order by rowid")), kept);
        // Rot 1 still has share 1: the refused overwrite took nothing.
        QCOMPARE(column(db, QStringLiteral("select \"Anteil-1\" from T_Farben where Rezeptname = 'Rot 1'")),
                 QStringList{QStringLiteral("1")});

        // The same importer goes on once the line is mended.
        ImportRun rest(
            ImportFile::fromBytes(
                header +
                "Drei;010;3;;;;;;;;;3;1K;;\nrot 1;020;9;;;;;;;;;9;1K;;\nDanach;010;4;;;;;;;;;4;1K;;\n"),
            importer);
        // The second run goes through the same importer. Drei and Danach are new. "rot 1" updates
        // the stored row, which keeps its name "Rot 1" and gets color 020.
        while (!rest.atEnd())
            rest.step(std::chrono::milliseconds(10000));
        // "rot 1" is the stored "Rot 1" (names compare without regard to case): updated.
        QCOMPARE(column(db, QStringLiteral("select count(*) from T_Farben")),
                 QStringList{QString::number(before + 2)});
        QCOMPARE(column(db, QStringLiteral("select Rezeptname || ' ' || \"Farbe-1\" from T_Farben "
                                           "where Rezeptname in ('Rot 1', 'Drei', 'Danach') order by 1")),
                 (QStringList{"Danach 010", "Drei 010", "Rot 1 020"}));
    }

    // The server goes away part way through an import (as when it is stopped: the import's
    // connection ends and no new one is let in). The run stops, and what it says is stored is
    // exactly what is: every record before the one it names, none after.
    void serverImportStoppedPartWay_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("sliceMs");
        QTest::addColumn<int>("stopAt"); // the record before which the server goes
        // A slice of 3600000 ms is one hour, so the whole file runs as one step. With 0, each step
        // handles one record, as the tag says.
        QTest::newRow("one slice, records held") << 10 << 3600000 << 5;
        QTest::newRow("a record per slice") << 10 << 0 << 5;
        QTest::newRow("one slice, records sent meanwhile") << 3000 << 3600000 << 1500;
        QTest::newRow("before the first record") << 10 << 3600000 << 1;
    }
    void serverImportStoppedPartWay()
    {
        QFETCH(int, lines);
        QFETCH(int, sliceMs);
        QFETCH(int, stopAt);
        OPEN_FRESH(where, fresh(QStringLiteral("postgres")));
        QSqlDatabase db = Database::open(where);
        const QString name = databaseName(db);
        // Connections are let in again even when a check returns early, so a later case can still
        // use the cluster.
        const auto back = qScopeGuard([&] { letIn(name); });
        RecipeLineImporter importer(db);
        ImportRun run(ImportFile::fromBytes(numberedRecipes(lines)), importer);
        bool stopped = false;
        QString raised;
        try {
            while (!run.atEnd())
                run.step(std::chrono::milliseconds(sliceMs), [&](int number, int) {
                    if (number == stopAt && !stopped)
                        stopped = serverGoes(name);
                    return true;
                });
        } catch (const AppError &e) {
            raised = e.text();
        }
        QVERIFY(stopped);
        QVERIFY(letIn(name));
        QVERIFY2(raised.contains(QStringLiteral("Verbindung zum Datenbankserver")), qPrintable(raised));
        // Read on a new connection, after letIn has allowed connections again.
        const int stored = storedPrefix(where);
        QCOMPARE(run.done(), stored);
        // No record from stopAt on may be stored.
        QVERIFY2(stored < stopAt, qPrintable(QString::number(stored)));
        // Nothing is left in doubt, since every commit either came back or never began.
        QCOMPARE(run.unsure(), 0);
        QCOMPARE(run.stopMessage(raised),
                 QStringLiteral("Datensatz %1 (Zeile %2 der Datei) wurde nicht eingelesen: %3\n"
                                "Zeile: R%1;010;1;;;;;;;;;1;1K;;\nDie Datensätze davor sind gespeichert.")
                     .arg(stored + 1)
                     .arg(stored + 2)
                     .arg(raised));
    }

    // The connection goes while the server commits a slice, so its answer never comes. Once
    // connected again the run finds out whether the slice was stored; where it cannot connect
    // again, it cannot know, and says so.
    void serverImportLosesItsCommit_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("raises");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("unsure");
        // Three ways to lose the commit's answer. The reply is lost after the server committed.
        // The server process ends and a new connection is let in. Or the server process ends and
        // no new connection is let in.
        QTest::newRow("answer lost, records stored") << "answer lost" << false << 10 << 0;
        QTest::newRow("server process ended, connection back") << "ended" << true << 0 << 0;
        QTest::newRow("server gone") << "gone" << true << 0 << 10;
    }
    void serverImportLosesItsCommit()
    {
        QFETCH(QString, how);
        QFETCH(bool, raises);
        QFETCH(int, done);
        QFETCH(int, unsure);
        OPEN_FRESH(where, fresh(QStringLiteral("postgres")));
        QSqlDatabase db = Database::open(where);
        const QString name = databaseName(db);
        const auto back = qScopeGuard([&] { letIn(name); });
        // The commit waits for a lock the test holds until it has cut the connection.
        Sql::exec(db, QStringLiteral("create function wait_at_commit() returns trigger language plpgsql as "
                                     "$$ begin perform pg_advisory_xact_lock(4711); return null; end $$"));
        Sql::exec(db, QStringLiteral("create constraint trigger at_commit after insert on \"T_Farben\" "
                                     "deferrable initially deferred for each row execute function "
                                     "wait_at_commit()"));
        // The QPSQL driver's handle is a PGconn*. Its socket lets the thread cut this very
        // connection.
        const int socket = PQsocket(*static_cast<PGconn *const *>(db.driver()->handle().data()));
        std::promise<bool> holding;
        std::future<bool> held = holding.get_future();
        // The strings are copied into the thread as byte arrays, while how, holding and socket are
        // captured by reference.
        std::thread cutter([&, conninfo = where.target.toUtf8(), cluster = TestServer::conninfo().toUtf8(),
                            dbname = name.toUtf8()] {
            // On the same database: advisory locks are the database's own.
            PGconn *c = PQconnectdb(conninfo.constData());
            // Runs one statement, with one parameter when param is not null, and returns the first
            // cell of the first row, or an empty array when no row comes back.
            const auto exec = [c](const char *sql, const QByteArray &param = {}) {
                const char *values[] = {param.constData()};
                PGresult *r =
                    PQexecParams(c, sql, param.isNull() ? 0 : 1, nullptr, values, nullptr, nullptr, 0);
                const QByteArray first = PQntuples(r) > 0 ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
                PQclear(r);
                return first;
            };
            // Tells the main thread that the lock call has returned, so the import starts only
            // after the commit has something to wait for.
            holding.set_value(exec("select pg_advisory_lock(4711)") == "");
            QByteArray pid;
            QElapsedTimer waited;
            waited.start();
            // Polls every 20 ms, for up to 20 s, for a session on this database that waits for an
            // advisory lock, which is the import's commit blocked in the trigger.
            while (pid.isEmpty() && waited.elapsed() < 20000) {
                pid = exec("select l.pid from pg_locks l join pg_stat_activity a on a.pid = l.pid "
                           "where l.locktype = 'advisory' and not l.granted and a.datname = $1",
                           dbname);
                if (pid.isEmpty())
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (!pid.isEmpty()) {
                // The read side of the client socket is shut. The server still commits once the
                // lock is freed, but its answer never arrives.
                if (how == QLatin1String("answer lost")) {
                    ::shutdown(socket, SHUT_RD);
                } else {
                    // Connections are refused first, so the run cannot connect again after its
                    // server process is ended.
                    if (how == QLatin1String("gone")) {
                        // From another database: a session cannot shut out its own.
                        PGconn *admin = PQconnectdb(cluster.constData());
                        PQclear(PQexec(admin,
                                       QByteArray("alter database \"" + dbname + "\" allow_connections false")
                                           .constData()));
                        PQfinish(admin);
                    }
                    // The waiting server process is ended, so its commit never completes.
                    exec("select pg_terminate_backend($1::int)", pid);
                }
            }
            // Freeing the lock lets the commit in the case "answer lost" finish on the server.
            exec("select pg_advisory_unlock(4711)");
            PQfinish(c);
        });
        // Joins the thread when a check leaves early, since destroying a std::thread that can
        // still be joined ends the program.
        const auto joined = qScopeGuard([&] {
            if (cutter.joinable())
                cutter.join();
        });
        QVERIFY(held.get());
        RecipeLineImporter importer(db);
        ImportRun run(ImportFile::fromBytes(numberedRecipes(10)), importer);
        QString raised;
        try {
            while (!run.atEnd())
                run.step(std::chrono::hours(1));
        } catch (const AppError &e) {
            raised = e.text();
        }
        QCOMPARE(!raised.isEmpty(), raises);
        if (raises)
            QVERIFY2(raised.contains(QStringLiteral("Verbindung zum Datenbankserver")), qPrintable(raised));
        QCOMPARE(run.done(), done);
        QCOMPARE(run.unsure(), unsure);
        if (unsure > 0)
            QCOMPARE(run.stopMessage(raised),
                     QStringLiteral("Die Verbindung zur Datenbank brach ab, während die Datensätze 1 bis 10 "
                                    "(Zeilen 2 bis 11 der Datei) gespeichert wurden: %1\nOb sie gespeichert "
                                    "sind, ist nicht bekannt. Die Datensätze davor sind gespeichert.")
                         .arg(raised));
        cutter.join();
        letIn(name);
        // Only when the answer was lost did the server keep the records; in both other cases
        // nothing is stored.
        QCOMPARE(storedPrefix(where), how == QLatin1String("answer lost") ? 10 : 0);
    }

    // Each kind of file leaves the same rows on both backends, also when a later line of the
    // same file overwrites a row an earlier line added (on a server both are sent together).
    void importsAlike_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("dump");
        QTest::addColumn<QStringList>("rows");
        const QString recipes = QStringLiteral("select Rezeptname, Beschreibung, \"Farbe-1\", \"Anteil-1\", "
                                               "\"Farbe-2\", Farbtyp from T_Farben order by 1");
        // Recipes, meshes and prices, each read back in the first column's order.
        const QString meshes =
            QStringLiteral("select Siebgewebe, Druckfläche, Farbverbrauch from T_Farbverbrauch order by 1");
        const QString prices =
            QStringLiteral("select Farbe, Bezeichnung, \"Preis je kg\" from T_Grundfarben order by 1");
        for (const char *backend : {"sqlite", "postgres"}) {
            // "MÜLLER'S ROT" overwrites "Müller's Rot", the umlaut's case folded too, and the
            // stored name stays. The tab after Blau is dropped. A share of "1,5" is read with a
            // decimal comma.
            QTest::addRow("%s, recipes", backend)
                << QString::fromLatin1(backend) << QStringLiteral("recipes")
                << QByteArray(
                       "Rezeptname;Farbe-1;Anteil-1;Farbe-2;Anteil-2;Farbe-3;Anteil-3;Farbe-4;Anteil-4;"
                       "Farbe-5;Anteil-5;Anteil gesamt;Farbtyp;Beschreibung;Bemerkung\n"
                       "Müller's Rot;010;1,5;;;;;;;;;1,5;1K;;\n"
                       "Blau\t;020;2;030;0,5;;;;;;;2,5;2K;Tab am Ende;\n"
                       "MÜLLER'S ROT;040;3;050;0,25;;;;;;;3,25;2K;Zweite Zeile;\n")
                << recipes
                << QStringList{"Blau|Tab am Ende|020|2|030|2K", "Müller's Rot|Zweite Zeile|040|3|050|2K"};
            // "a;;8" overwrites A. Its empty area is stored as NULL and shows as "-".
            QTest::addRow("%s, consumption", backend)
                << QString::fromLatin1(backend) << QStringLiteral("consumption")
                << QByteArray("Siebgewebe;Fläche;Verbrauch\nA;1;1\nB;2,5;3\na;;8\n") << meshes
                << QStringList{"A|-|8", "B|2.5|3"};
            QTest::addRow("%s, prices", backend)
                << QString::fromLatin1(backend) << QStringLiteral("prices")
                << QByteArray("Farbe;Bezeichnung;Preis je kg\n072;Gelb;12,8\nWeiß;Deckweiß;9,75\n072;;13\n")
                << prices << QStringList{"072|-|13", "Weiß|Deckweiß|9.75"};
        }
    }
    void importsAlike()
    {
        QFETCH(QString, backend);
        QFETCH(QString, kind);
        QFETCH(QByteArray, file);
        QFETCH(QString, dump);
        QFETCH(QStringList, rows);
        OPEN_FRESH(where, fresh(backend));
        QSqlDatabase db = Database::open(where);
        std::unique_ptr<LineImporter> importer;
        if (kind == QLatin1String("recipes"))
            importer = std::make_unique<RecipeLineImporter>(db);
        else if (kind == QLatin1String("consumption"))
            importer = std::make_unique<ConsumptionLineImporter>(db);
        else
            importer = std::make_unique<PriceLineImporter>(db);
        // All three lines are counted as done, although two of them end up as one row.
        QCOMPARE(importAll(ImportFile::fromBytes(file), *importer), 3);
        QCOMPARE(rowsOf(db, dump), rows);
        QVERIFY(!Sql::inTransaction(db));
    }

    // Names are compared without regard to case, umlauts included, on the server.
    void serverNameLookupFoldsCase()
    {
        OPEN_FRESH(where, fresh(QStringLiteral("postgres")));
        QSqlDatabase db = Database::open(where);
        // The two names differ only by umlauts.
        Sql::exec(db, QStringLiteral("insert into T_Farben (Rezeptname) values ('Ätzgrün'), ('Atzgrun')"));
        // A literal in the SQL text: 'äTZGRÜN' finds only Ätzgrün. Case is folded, but the umlaut
        // still counts.
        QCOMPARE(column(db, QStringLiteral("select Rezeptname from T_Farben where Rezeptname = ?")
                                .replace(QLatin1Char('?'), QStringLiteral("'äTZGRÜN'"))),
                 QStringList{"Ätzgrün"});
        // A bound value finds only Atzgrun, one row, so literals and bound values compare alike.
        Sql::Statement q(db, QStringLiteral("select count(*) from T_Farben where Rezeptname = ?"),
                         {QStringLiteral("ATZGRUN")});
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), 1);
    }

    // The server's tables are created once, by version; a second start changes nothing,
    // and a database with tables of its own is not taken over.
    void serverSchemaVersioned()
    {
        OPEN_FRESH(where, fresh(QStringLiteral("postgres")));
        {
            QSqlDatabase db = Database::open(where);
            // The first open creates the tables at the latest schema version.
            QCOMPARE(ServerSchema::version(db), ServerSchema::latestVersion());
            Sql::exec(db, QStringLiteral("insert into T_Farben (Rezeptname) values ('bleibt')"));
        }
        QSqlDatabase db = Database::open(where);
        // The second open finds nothing to migrate and keeps the row stored earlier.
        QCOMPARE(Database::migrate(db), Database::Migration::UpToDate);
        QCOMPARE(column(db, QStringLiteral("select Rezeptname from T_Farben")), QStringList{"bleibt"});
        QVERIFY(!Database::isReadOnly(db));
        // The handle is dropped before Database::close so that the connection is no longer in use
        // when it is closed.
        db = QSqlDatabase();
        Database::close();

        OPEN_FRESH(foreign, fresh(QStringLiteral("postgres")));
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("raw"));
            raw.setConnectOptions(foreign.target);
            QVERIFY(raw.open());
            // A T_Farben created outside the program, with a column of its own and no schema
            // version.
            Sql::exec(raw, QStringLiteral("create table \"T_Farben\" (x text)"));
        }
        Database::close(QStringLiteral("raw"));
        try {
            Database::open(foreign);
            QFAIL("a database of another program should not open");
        } catch (const AppError &e) {
            // Opening refuses such a database, and the refusal does not contain the word
            // "password".
            QVERIFY2(e.text().contains(QStringLiteral("nicht von Velmora")), qPrintable(e.text()));
            QVERIFY2(!e.text().contains(QStringLiteral("password")), qPrintable(e.text()));
        }
    }

    // A connection the server ended fails the statement that meets it, in plain words, and
    // the next statement works on a new one.
    void serverConnectionComesBack()
    {
        OPEN_FRESH(where, fresh(QStringLiteral("postgres")));
        QSqlDatabase db = Database::open(where);
        Sql::Statement pid(db, QStringLiteral("select pg_backend_pid()"));
        QVERIFY(pid.next());
        {
            QSqlDatabase other = Database::open(where, QStringLiteral("second station"));
            // Another connection ends the server process of the first one.
            Sql::Statement end(other, QStringLiteral("select pg_terminate_backend(?)"), {pid.integer(0)});
            QVERIFY(end.next());
        }
        QString raised;
        try {
            // The first statement to meet the ended connection fails with its error.
            Sql::exec(db, QStringLiteral("insert into T_Farben (Rezeptname) values ('eins')"));
        } catch (const Sql::Failure &e) {
            raised = e.text();
        }
        QVERIFY2(raised.contains(QStringLiteral("Verbindung zum Datenbankserver")), qPrintable(raised));
        // The next statement works on a new connection. Only 'zwei' is stored, since 'eins' was
        // never written.
        Sql::exec(db, QStringLiteral("insert into T_Farben (Rezeptname) values ('zwei')"));
        QCOMPARE(column(db, QStringLiteral("select Rezeptname from T_Farben")), QStringList{"zwei"});
    }

    // An unreachable server is one clear message naming it, without a password given in
    // the connection string.
    void unreachableServer()
    {
        // libpq takes a host starting with '/' as a folder for a local socket. Nothing listens in
        // this one, and connect_timeout keeps the attempt short.
        const QString conninfo = QStringLiteral("host=%1 dbname=nirgends password=geheim connect_timeout=2")
                                     .arg(m_dir.filePath(QStringLiteral("kein-server")));
        try {
            Database::openServer(conninfo);
            QFAIL("no server should open");
        } catch (const AppError &e) {
            // The message names the database but never the password.
            QVERIFY2(e.text().contains(QStringLiteral("dbname=nirgends")), qPrintable(e.text()));
            QVERIFY2(!e.text().contains(QStringLiteral("geheim")), qPrintable(e.text()));
        }
        // A failed open leaves no default connection behind.
        QVERIFY(!Database::connection().isValid());
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestBackends)
#include "tst_backends.moc"
