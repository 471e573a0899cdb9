// Safety copies and restoring: a copy before every step that deletes or overwrites rows, the
// way back to it on a file and on a server, refusals of files that cannot be restored, the
// rotation of the folder, and the command line's backup, backups and restore.
#include "core/backup/backupfile.h"
#include "core/backup/restore.h"
#include "core/backup/rotation.h"
#include "core/backup/safetycopy.h"
#include "core/database/changelistener.h"
#include "core/database/database.h"
#include "core/database/databasecopy.h"
#include "core/import/importfile.h"
#include "core/import/importrun.h"
#include "core/import/recipelineimporter.h"
#include "core/schema/tables.h"
#include "core/settings/provisioning.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "support/testserver.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using Type = Sql::Statement::Type;

// Every row of the program's tables in their order, each cell with its type and a double to
// its last bit; the server's own row key is left out.
QStringList dump(const QSqlDatabase &db)
{
    // Each table opens with a line "== name", then one line per row with its cells joined by '|'.
    // The prefixes keep types apart: a text cell holding "NULL" reads "T:NULL", while a real NULL
    // reads plain "NULL".
    QStringList rows;
    for (const Tables::Table &table : Tables::every()) {
        rows << QStringLiteral("== %1").arg(table.name);
        // The column list comes from Sql::quotedColumns rather than "*", and rows are taken in
        // rowid order, so two dumps of equal tables match line for line.
        Sql::Statement q(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                 .arg(Sql::quotedColumns(table), Sql::quoted(table.name)));
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.columnCount(); ++c) {
                switch (q.type(c)) {
                case Type::Null:
                    cells << QStringLiteral("NULL");
                    break;
                case Type::Real:
                    // Seventeen significant digits in 'g' format make two doubles that differ only
                    // in their last bit print differently. For example, 0.1 + 0.2 prints as
                    // 0.30000000000000004, where a shorter precision would print 0.3 and hide a
                    // change.
                    cells << QStringLiteral("R:%1").arg(q.real(c), 0, 'g', 17);
                    break;
                default:
                    // Integers and text both land here and are read through QVariant::toString.
                    cells << QStringLiteral("T:%1").arg(q.value(c).toString());
                }
            }
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// Returns the SHA-256 of the whole file's bytes, or an empty array when the file cannot be opened.
// A missing file therefore never matches the hash of a real one.
QByteArray hashOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Rows beyond the starter data: own recipes and prices, a NULL and a double of many bits.
void addOwnRows(const QSqlDatabase &db)
{
    // The QVariant of type QString with no value binds a NULL for Beschreibung. These two rows are
    // what the restore checks count: one own recipe and one price.
    Sql::exec(
        db,
        QStringLiteral("INSERT INTO T_FarbenEigen (Rezeptname, Beschreibung, \"Farbe-1\", \"Anteil-1\", "
                       "\"Anteil gesamt\", Farbtyp) VALUES (?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("Hausblau"), QVariant(QMetaType(QMetaType::QString)), QStringLiteral("070"),
         0.1 + 0.2, 100.0, QStringLiteral("1K")});
    Sql::exec(db,
              QStringLiteral("INSERT INTO T_Grundfarben (Farbe, Bezeichnung, \"Preis je kg\", \"Währung\") "
                             "VALUES (?, ?, ?, ?)"),
              {QStringLiteral("010"), QStringLiteral("Weiß"), 12.35, QStringLiteral("EUR")});
}

// The names of the first two standard recipes, which an import then overwrites.
QStringList firstRecipes(const QSqlDatabase &db)
{
    // The order by rowid with a limit of 2 picks the same two recipes on every call. Each entry is
    // "Rezeptname;Farbtyp", which the import test splits again with section().
    Sql::Statement q(db, QStringLiteral("SELECT Rezeptname, Farbtyp FROM T_Farben ORDER BY rowid LIMIT 2"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString() + QLatin1Char(';') + q.value(1).toString();
    return names;
}

qint64 rowsIn(const QSqlDatabase &db, const QString &table)
{
    Sql::Statement q(db, QStringLiteral("SELECT count(*) FROM %1").arg(Sql::quoted(table)));
    // A result of -1 means the count query returned no row, which keeps it apart from a table that
    // is truly empty.
    return q.next() ? q.integer(0) : -1;
}

// While it lives, no file of this process may grow beyond bytes, as on a full disk.
class FileSizeLimit
{
public:
    // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the soft
    // limit again. SIGXFSZ is ignored because a process that writes past RLIMIT_FSIZE would
    // otherwise be ended by that signal. With the signal ignored, the write fails with an error
    // that the code under test has to report.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The old limit goes back before the old handler, so the signal is still ignored while the
    // limit returns to its former size.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldSignal);
    }

private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = nullptr;
};

// Runs the step and returns the text of any AppError it throws. The result is empty when the step
// does not throw, so a test expecting a message then fails on its text checks. Other exceptions
// pass through.
QString errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const AppError &e) {
        return e.text();
    }
    return {};
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Databases created on the run's server through this member are dropped together in
    // cleanupTestCase.
    TestServer::Databases m_servers;

    // For the file backend, copies are expected in this folder beside the database file (see the
    // comparison in stepAndRestoreGiveTheTablesBack).
    QString folder() const { return m_dir.filePath(QStringLiteral("Sicherungen")); }
    QString dbFile() const { return m_dir.filePath(QStringLiteral("Velmora.db")); }

    // The program's connection on a copy of the starter data with rows of its own: the
    // file in the test's folder, or a new database on the run's server.
    QSqlDatabase openProgramDatabase(const QString &backend)
    {
        // Both places copies can go, beside the file and in the data folder, are emptied first.
        // The tests that expect exactly one copy after a step rely on starting from none.
        Database::close();
        QDir(folder()).removeRecursively();
        QDir(Provisioning::dataFolder() + QStringLiteral("/Sicherungen")).removeRecursively();
        QFile::remove(dbFile());
        // The starter database from the build is copied fresh each time. Owner read and write are
        // then set, so the program can write to the copy whatever permissions the built file
        // carries.
        QFile::copy(QStringLiteral(VELMORA_BUILD_DIR "/Velmora.db"), dbFile());
        QFile::setPermissions(dbFile(), QFile::ReadOwner | QFile::WriteOwner);
        if (backend == QLatin1String("file")) {
            QSqlDatabase db = Database::open(dbFile());
            addOwnRows(db);
            return db;
        }
        // An empty connection string means this run has no server. The default, invalid
        // QSqlDatabase is returned, and the caller skips the test when it sees it.
        const QString conninfo = m_servers.create(QStringLiteral("backup"));
        if (conninfo.isEmpty())
            return {};
        QSqlDatabase db = Database::openServer(conninfo);
        {
            // The block ends the starter handle before its connection is closed by name, so no
            // QSqlDatabase object still refers to that connection when it goes.
            const QSqlDatabase starter = Database::openForReading({Database::Location::Kind::File, dbFile()},
                                                                  QStringLiteral("starter"));
            DatabaseCopy::copy(starter, db);
        }
        Database::close(QStringLiteral("starter"));
        addOwnRows(db);
        return db;
    }

    // Runs velmora-cli with "--lang de" in front of the arguments, so the German messages the
    // tests compare are printed. XDG_DATA_HOME is set to a folder inside the test's temporary
    // directory. inChild runs in the child process before the program starts, for limits that must
    // not touch the test itself.
    QString cli(const QStringList &args, int *status, QString *err = nullptr,
                const std::function<void()> &inChild = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("home")));
        p.setProcessEnvironment(env);
        if (inChild)
            p.setChildProcessModifier(inChild);
        p.start(QStringLiteral(VELMORA_BUILD_DIR "/velmora-cli"),
                QStringList{QStringLiteral("--lang"), QStringLiteral("de")} + args);
        *status = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    // Every path the tests use lies in this temporary directory, so nothing can run without it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The program's connections are closed after each test, so the next openProgramDatabase starts
    // on a new file.
    void cleanup() { Database::close(); }

    // Drops every server database this run created.
    void cleanupTestCase() { m_servers.dropAll(); }

    // The full loop: the step deletes or overwrites rows, the copy made before it is put back,
    // and every table is as it was, row for row; every open window is told to read again.
    void stepAndRestoreGiveTheTablesBack_data()
    {
        // One row for each backend and step, named for example "purge, file".
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("step");
        for (const char *backend : {"file", "server"})
            for (const char *step : {"purge", "import"})
                QTest::addRow("%s, %s", step, backend)
                    << QString::fromLatin1(backend) << QString::fromLatin1(step);
    }

    // The data is dumped before the step, after the step, and after each of two restores. The
    // second restore, from the copy the first one made, must bring back exactly the state after
    // the step.
    void stepAndRestoreGiveTheTablesBack()
    {
        QFETCH(QString, backend);
        QFETCH(QString, step);
        // The server rows need a server. Without one, the row is skipped rather than failed.
        QSqlDatabase db = openProgramDatabase(backend);
        if (!db.isValid())
            QSKIP("no PostgreSQL server for this run (VELMORA_TEST_PG)");
        const QStringList before = dump(db);
        // Where copies go depends on the backend: beside the database file for the file backend,
        // and the data folder's Sicherungen for a server.
        const QString copies = SafetyCopy::folderOf(db);
        QCOMPARE(copies, backend == QLatin1String("file")
                             ? folder()
                             : QDir(Provisioning::dataFolder()).filePath(QStringLiteral("Sicherungen")));

        if (step == QLatin1String("purge")) {
            // Here the test asks for the copy itself before deleting. In the import branch no copy
            // call appears in the test, yet one copy with reason ImportRecipes is listed
            // afterwards; the import run made it.
            SafetyCopy::beforeChange(db, SafetyCopy::purgeOf(Tables::standardRecipes().name));
            Sql::exec(db, QStringLiteral("DELETE FROM T_Farben"));
            QCOMPARE(rowsIn(db, QStringLiteral("T_Farben")), 0);
        } else {
            const QStringList names = firstRecipes(db);
            QCOMPARE(names.size(), 2);
            // The header is followed by one line per recipe. Each line keeps the recipe's name and
            // Farbtyp, so the line replaces the existing row instead of adding one; that is why
            // done() must be 2.
            QByteArray file("Name;Farbe;Anteil\n");
            for (const QString &n : names)
                file += n.section(QLatin1Char(';'), 0, 0).toUtf8() + ";099;100;;;;;;;;;100;" +
                        n.section(QLatin1Char(';'), 1, 1).toUtf8() + ";überschrieben\n";
            RecipeLineImporter importer(db);
            ImportRun run(ImportFile::fromBytes(file), importer);
            // Each step gets an hour of budget, so the loop ends after as few steps as the run
            // allows.
            while (!run.atEnd())
                run.step(std::chrono::hours(1));
            QCOMPARE(run.done(), 2);
            QVERIFY(dump(db) != before);
        }
        const QList<SafetyCopy::Copy> made = SafetyCopy::list(copies);
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first().reason, step == QLatin1String("purge") ? SafetyCopy::Reason::PurgeRecipes
                                                                     : SafetyCopy::Reason::ImportRecipes);
        // Kept so the restore of the copy made by the first restore can be checked against it.
        const QStringList after = dump(db);

        // The listener is built on an invalid connection and serves here only as the receiver of
        // the restore's signals. The spy counts the tableChanged signals it emits.
        ChangeListener changes{QSqlDatabase()};
        QSignalSpy told(&changes, &ChangeListener::tableChanged);
        // The result carries the counts read from the restored file and the path of the copy made
        // of the state it replaced.
        const Restore::Result done = Restore::run(db, made.first().path, &changes);
        QCOMPARE(dump(db), before);
        QCOMPARE(done.contents.ownRecipes, 1);
        QCOMPARE(done.contents.prices, 1);
        // QTRY_COMPARE waits while the event loop runs, so signals that arrive after run() returns
        // are still counted; one is expected for every table.
        QTRY_COMPARE(told.size(), int(Tables::every().size()));
        // The state the restore replaced has its own copy, which leads back to it.
        QCOMPARE(SafetyCopy::list(copies).first().path, done.before);
        QCOMPARE(SafetyCopy::list(copies).first().reason, SafetyCopy::Reason::Restore);
        // Restoring the copy the restore itself made undoes that restore.
        Restore::run(db, done.before);
        QCOMPARE(dump(db), after);
    }

    // A file that is not a whole copy of the program's data is refused with the reason
    // before anything changes: no copy of the present state, no row touched.
    void unusableFileIsRefused_data()
    {
        // kind chooses how the file is spoiled; reason is the part of the message that must
        // appear.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "Die Datei ist nicht vorhanden.";
        QTest::newRow("empty") << "empty"
                               << "Die Datei ist leer.";
        QTest::newRow("text") << "text"
                              << "Die Datei ist keine Datenbank.";
        QTest::newRow("another program's") << "foreign"
                                           << "die Tabelle T_Farben fehlt.";
        QTest::newRow("a column missing") << "column"
                                          << "der Tabelle T_Farbverbrauch fehlt die Spalte Druckfläche.";
        QTest::newRow("with a trigger") << "trigger"
                                        << "sie enthält den Trigger \"weg\"";
        QTest::newRow("damaged page") << "damaged"
                                      << "Die Datei ist beschädigt";
        QTest::newRow("cut off") << "cut"
                                 << "Die Datei ist beschädigt";
    }

    // Every row must end in the same way: an error with a fixed prefix and suffix, no change to
    // the dump, and no copy in the folder. A copy there would mean the present state was saved
    // before the refusal.
    void unusableFileIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QSqlDatabase db = openProgramDatabase(QStringLiteral("file"));
        const QStringList before = dump(db);
        const QString path = m_dir.filePath(QStringLiteral("angebot.db"));
        QFile::remove(path);
        // Writes the bytes as the whole file and fails the test if any byte is left unwritten.
        const auto write = [&path](const QByteArray &bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        };
        // Opens the file with the QSQLITE driver under its own connection name and runs the
        // statements. The block ends the handle before removeDatabase, so that connection can be
        // removed.
        const auto withSql = [&path](const QStringList &statements) {
            const QString name = QStringLiteral("fixture");
            {
                QSqlDatabase f = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                f.setDatabaseName(path);
                QVERIFY(f.open());
                for (const QString &s : statements)
                    Sql::exec(f, s);
            }
            QSqlDatabase::removeDatabase(name);
        };
        // "missing" writes nothing, since the file was removed above. The other kinds write raw
        // bytes, or a SQLite file with a table of another program.
        if (kind == QLatin1String("empty")) {
            write({});
        } else if (kind == QLatin1String("text")) {
            write("Name;Farbe;Anteil\nRot;010;100\n");
        } else if (kind == QLatin1String("foreign")) {
            withSql({QStringLiteral("CREATE TABLE Kunden (Name TEXT)")});
        } else if (kind != QLatin1String("missing")) {
            // The column, trigger, damaged and cut kinds start from a real copy of the program's
            // data. Each then spoils that copy in one way, so the only reason to refuse it is that
            // one change.
            SafetyCopy::write(db, path);
            if (kind == QLatin1String("column")) {
                withSql(
                    {QStringLiteral("DROP TABLE T_Farbverbrauch"),
                     QStringLiteral("CREATE TABLE T_Farbverbrauch (Siebgewebe TEXT, Farbverbrauch REAL)")});
            } else if (kind == QLatin1String("trigger")) {
                withSql({QStringLiteral("CREATE TRIGGER weg AFTER INSERT ON T_FarbenEigen BEGIN DELETE FROM "
                                        "T_FarbenEigen; END")});
            } else {
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadWrite));
                const qint64 size = f.size();
                if (kind == QLatin1String("cut")) {
                    // Halving the size cuts the file off in the middle of its pages.
                    QVERIFY(f.resize(size / 2));
                } else {
                    // Every page after the first two overwritten: the header still reads.
                    QVERIFY(f.seek(2 * 4096));
                    // The filler is one byte value repeated from the third 4096-byte page to the
                    // end, keeping the size the same.
                    f.write(QByteArray(int(size - 2 * 4096), '\xA5'));
                }
            }
        }
        // The message must name the file with native separators, give the reason, and end by
        // saying nothing changed.
        const QString error = errorOf([&] { Restore::run(db, path); });
        QVERIFY2(error.startsWith(QStringLiteral("Die Sicherung %1 kann nicht wiederhergestellt werden: ")
                                      .arg(QDir::toNativeSeparators(path))),
                 qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral("\nDie Daten sind unverändert.")), qPrintable(error));
        QCOMPARE(dump(db), before);
        QCOMPARE(SafetyCopy::list(folder()).size(), 0);
    }

    // No copy, no step: when the copy cannot be written, the step raises why and changes
    // nothing, and no part of the copy stays behind.
    void stepWithoutCopyDoesNotRun_data()
    {
        // fault is "full" or "no folder"; said is the end of the expected message.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("said");
        for (const char *step : {"import", "restore"}) {
            const QString notDone =
                QString::fromLatin1(step) == QLatin1String("import")
                    ? QStringLiteral("Ohne Sicherung wird nichts eingelesen; die Daten sind "
                                     "unverändert.")
                    : QStringLiteral("Ohne Sicherung des jetzigen Stands wird nichts "
                                     "wiederhergestellt; die Daten sind unverändert.");
            // The expected text is the fault's own line, then the step's sentence that nothing was
            // done, joined by a newline.
            QTest::addRow("disk full, %s", step) << "full" << step << "Der Datenträger ist voll.\n" + notDone;
            // %FOLDER% is replaced with folder() in the test body.
            QTest::addRow("no folder, %s", step)
                << "no folder" << step << "Der Ordner %FOLDER% kann nicht angelegt werden.\n" + notDone;
        }
    }

    void stepWithoutCopyDoesNotRun()
    {
        QFETCH(QString, fault);
        QFETCH(QString, step);
        QFETCH(QString, said);
        // The file backend is used because the copy folder has to lie beside a file the test
        // controls.
        QSqlDatabase db = openProgramDatabase(QStringLiteral("file"));
        const QString restorable = m_dir.filePath(QStringLiteral("zurueck.db"));
        QFile::remove(restorable);
        // For the restore row, the file to restore is written without the own rows, and the rows
        // are added back. The file then differs from the present state, so a restore that ran
        // would show in the dump.
        if (step == QLatin1String("restore")) {
            Sql::exec(db, QStringLiteral("DELETE FROM T_FarbenEigen"));
            SafetyCopy::write(db, restorable);
            addOwnRows(db);
        }
        const QStringList before = dump(db);
        const QByteArray file("Name;Farbe;Anteil\nNeu;010;100;;;;;;;;;100;1K\n");
        RecipeLineImporter importer(db);
        // For import, building the ImportRun is the whole step: no step() is called, so the
        // refusal has to come from the constructor. For restore, Restore::run is the step.
        const auto run = [&] {
            if (step == QLatin1String("import"))
                ImportRun run(ImportFile::fromBytes(file), importer);
            else
                Restore::run(db, restorable);
        };
        QString error;
        if (fault == QLatin1String("full")) {
            // Room for a little, not for the copy.
            FileSizeLimit limit(8 * 1024);
            error = errorOf(run);
        } else {
            // A file where the folder should be.
            QFile f(folder());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            error = errorOf(run);
            QFile::remove(folder());
        }
        // The message has to begin like every backup message and end exactly with the expected
        // text.
        QVERIFY2(error.startsWith(QStringLiteral("Die Sicherung ")), qPrintable(error));
        QVERIFY2(error.endsWith(QString(said).replace(QStringLiteral("%FOLDER%"), folder())),
                 qPrintable(error));
        QCOMPARE(dump(db), before);
        // Hidden and system files are listed too, so a leftover temporary part of the copy would
        // show. In the no-folder case the path no longer exists and the list is empty.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }

    // Which copies stay, with the clock set: the newest of each day for so many days, and
    // the newest few whatever their age. Names of other files are never touched, nor the
    // temporary file of a copy that may still be being written.
    // A copy's name read back: only the names the program writes, anything else is not a copy.
    void copyNamesReadBack_data()
    {
        // made is compared as "yyyy-MM-dd HH:mm:ss"; reason is the enum's int value.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isCopy");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("made");
        QTest::addColumn<int>("sequence");
        // Every valid row shares the same time, 2026-12-13 08:15:09, so only reason and sequence
        // vary.
        const auto copy = [](const char *row, const char *name, SafetyCopy::Reason reason, int sequence) {
            QTest::newRow(row) << QString::fromUtf8(name) << true << int(reason)
                               << QStringLiteral("2026-12-13 08:15:09") << sequence;
        };
        const auto other = [](const char *row, const char *name) {
            // Rows that are not copies carry zeros and an empty time, which are never read because
            // the test returns early.
            QTest::newRow(row) << QString::fromUtf8(name) << false << 0 << QString() << 0;
        };
        // A name without a number reads as sequence 1. The round trip then shows that sequence 1
        // is written without a "_1" suffix.
        copy("daily", "Velmora_2026-12-13_08-15-09_taeglich.db", SafetyCopy::Reason::Daily, 1);
        // The "_3" before ".db" is read as sequence 3.
        copy("second of a second", "Velmora_2026-12-13_08-15-09_vor-import-preise_3.db",
             SafetyCopy::Reason::ImportPrices, 3);
        // A sequence of two digits: "_12" reads as 12.
        copy("two digits", "Velmora_2026-12-13_08-15-09_von-hand_12.db", SafetyCopy::Reason::Manual, 12);
        other("unknown reason", "Velmora_2026-12-13_08-15-09_unbekannt.db");
        other("no reason", "Velmora_2026-12-13_08-15-09_.db");
        other("reason in capitals", "Velmora_2026-12-13_08-15-09_Taeglich.db");
        other("no such month", "Velmora_2026-13-13_08-15-09_taeglich.db");
        other("no such day", "Velmora_2026-02-30_08-15-09_taeglich.db");
        other("hour of one digit", "Velmora_2026-12-13_8-15-09_taeglich.db");
        other("other program", "velmora_2026-12-13_08-15-09_taeglich.db");
        other("temporary file", "Velmora_2026-12-13_08-15-09_taeglich.db.tmp");
        other("capital suffix", "Velmora_2026-12-13_08-15-09_taeglich.DB");
        other("empty sequence", "Velmora_2026-12-13_08-15-09_taeglich_.db");
        other("sequence no number", "Velmora_2026-12-13_08-15-09_taeglich_x.db");
        other("two sequences", "Velmora_2026-12-13_08-15-09_taeglich_2_3.db");
        other("Arabic digits", "Velmora_٢٠٢٦-12-13_08-15-09_taeglich.db");
        other("name only", "Velmora_.db");
    }

    // Parsing must succeed exactly for the copy rows. For those, each part read back is compared,
    // and the name is rebuilt from those parts.
    void copyNamesReadBack()
    {
        QFETCH(QString, name);
        QFETCH(bool, isCopy);
        const std::optional<SafetyCopy::Copy> copy = SafetyCopy::parse(name);
        QCOMPARE(copy.has_value(), isCopy);
        if (!copy)
            return;
        QFETCH(int, reason);
        QFETCH(QString, made);
        QFETCH(int, sequence);
        QCOMPARE(int(copy->reason), reason);
        QCOMPARE(copy->made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), made);
        QCOMPARE(copy->sequence, sequence);
        // And the name the program writes for it is the same.
        QCOMPARE(SafetyCopy::fileName(copy->made, copy->reason, copy->sequence), name);
    }

    // newest and days go to Rotation::rotate. everyHours is the spacing of the copies the test
    // creates.
    void rotationKeepsWhatItPromises_data()
    {
        QTest::addColumn<int>("newest");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("everyHours");
        QTest::addColumn<QStringList>("kept"); // of the copies made, by day and hour

        // Four copies a day for 45 days, the last at day 45, 18:00; now is day 45, 19:00.
        QStringList defaults{"45 18", "45 12", "45 06", "45 00", "44 18",
                             "44 12", "44 06", "44 00", "43 18", "43 12"};
        // Why these are kept: "newest 10" keeps the ten newest, from 45 18 to 43 12. "30 days"
        // keeps the newest copy, the 18:00 one, of each day from 45 down to 16. The 18:00 copies
        // of days 45, 44 and 43 are already among the ten, so only days 42 to 16 are added.
        for (int day = 42; day >= 16; --day)
            defaults << QStringLiteral("%1 18").arg(day);
        QTest::newRow("10 and 30 days") << 10 << 30 << 6 << defaults;
        // With 0 days, only the three newest copies remain.
        QTest::newRow("only the newest") << 3 << 0 << 6 << QStringList{"45 18", "45 12", "45 06"};
        // The copy just made stays whatever the setting.
        QTest::newRow("none asked for") << 0 << 0 << 6 << QStringList{"45 18"};
        // One copy every second day: each of the days that has one within the span.
        QStringList sparse{"45 18"};
        // Copies 48 hours apart fall at 18:00 on days 45, 43 and 41 within the five days 45 to 41.
        // "newest 1" is 45 18, and the loop adds 43 and 41.
        for (int day = 43; day >= 41; day -= 2)
            sparse << QStringLiteral("%1 18").arg(day);
        QTest::newRow("fewer copies than days") << 1 << 5 << 48 << sparse;
    }

    // The files in the folder after rotation must be exactly the kept copies plus the other files
    // that are left alone, and nothing else.
    void rotationKeepsWhatItPromises()
    {
        QFETCH(int, newest);
        QFETCH(int, days);
        QFETCH(int, everyHours);
        QFETCH(QStringList, kept);
        QDir(folder()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
        // Day 1 is 2024-03-01 at 00:00, and at(day, hour) counts from there. For example, at(45,
        // 18) is 44 days and 18 hours later.
        const QDateTime first(QDate(2024, 3, 1), QTime(0, 0)); // day 1
        const auto at = [&first](int day, int hour) { return first.addDays(day - 1).addSecs(hour * 3600); };
        const QDateTime last = at(45, 18);
        // Creates an empty file. When a time is given, its modification time is set, which the
        // .part files use to look recent or old.
        const auto touch = [this](const QString &name, const QDateTime &when = {}) {
            QFile f(QDir(folder()).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (when.isValid())
                f.setFileTime(when, QFileDevice::FileModificationTime);
        };
        // Counting back from day 45 18:00 to day 1 00:00 every 6 hours gives 1074 / 6 + 1 = 180
        // copies, four a day. At 48 hours there are 23 copies, the oldest at day 1 18:00.
        for (QDateTime t = last; t >= first; t = t.addSecs(-everyHours * 3600))
            touch(SafetyCopy::fileName(t, SafetyCopy::Reason::Daily));
        touch(QStringLiteral("notiz.txt"));
        touch(QStringLiteral("Velmora_alt.db"));
        const QDateTime now = last.addSecs(3600);
        // The part file ten minutes old is listed in expected below. The one two hours old is not,
        // so rotation has to remove it.
        touch(QStringLiteral(".Velmora_abc123.part"), now.addSecs(-600));  // being written
        touch(QStringLiteral(".Velmora_def456.part"), now.addSecs(-7200)); // cut off long ago

        // The time is passed in rather than read from the clock, so the result depends only on the
        // names and file times set up above.
        Rotation::rotate(folder(), {newest, days}, now);

        QStringList expected;
        for (const QString &k : kept)
            expected << SafetyCopy::fileName(
                at(k.section(QLatin1Char(' '), 0, 0).toInt(), k.section(QLatin1Char(' '), 1, 1).toInt()),
                SafetyCopy::Reason::Daily);
        expected << QStringLiteral("notiz.txt") << QStringLiteral("Velmora_alt.db")
                 << QStringLiteral(".Velmora_abc123.part");
        // Hidden files are included so the .part files are counted too. Both lists are sorted
        // because only the set of names matters.
        QStringList found = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
    }

    // The settings in the data folder set the rotation after each copy; written by the shop,
    // never by the program.
    void rotationFollowsTheSettings()
    {
        // The ini file has CRLF line ends and asks for two copies and no days.
        QSqlDatabase db = openProgramDatabase(QStringLiteral("file"));
        const QString ini = Provisioning::iniFile(Provisioning::dataFolder());
        QVERIFY(QDir().mkpath(Provisioning::dataFolder()));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Sicherungen]\r\nAnzahl=2\r\nTage=0\r\n");
        f.close();
        // The hash checked at the end shows the program read the file without rewriting it.
        const QByteArray settings = hashOf(ini);
        const QDateTime start(QDate(2024, 3, 1), QTime(9, 0));
        // Four manual copies, one minute apart. Rotation after each leaves the last two, and the
        // list gives them newest first: +180 s, then +120 s.
        for (int i = 0; i < 4; ++i)
            SafetyCopy::make(db, SafetyCopy::Reason::Manual, start.addSecs(i * 60));
        const QList<SafetyCopy::Copy> left = SafetyCopy::list(folder());
        QCOMPARE(left.size(), 2);
        QCOMPARE(left.at(0).made, start.addSecs(180));
        QCOMPARE(left.at(1).made, start.addSecs(120));
        QCOMPARE(hashOf(ini), settings);
        // Two copies within the same second are both kept, the second numbered.
        QFile::remove(ini);
        SafetyCopy::make(db, SafetyCopy::Reason::Manual, start);
        // The second copy in the same second gets the suffix "_2" instead of overwriting the
        // first.
        const QString second = SafetyCopy::make(db, SafetyCopy::Reason::Manual, start);
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("Velmora_2024-03-01_09-00-00_von-hand_2.db"));
        QCOMPARE(SafetyCopy::list(folder()).size(), 4);
        // The copy holds the one own recipe that addOwnRows added.
        QCOMPARE(BackupFile::check(second, BackupFile::Check::Complete).ownRecipes, 1);
    }

    // A copy killed midway: the database and the copies before stay as they were, and no
    // half copy is listed, by the program or the command line.
    void killedCopyLeavesNothingListed()
    {
        // No program connection is open here; the command line alone works on the large file.
        Database::close();
        QDir(folder()).removeRecursively();
        const QString big = m_dir.filePath(QStringLiteral("gross.db"));
        QFile::remove(big);
        // Large enough that the copy takes a while.
        TestSupport::createDatabaseFile(big, [](QSqlDatabase &db) {
            Sql::exec(db, QStringLiteral("BEGIN"));
            // 40,000 rows, each with a 1500-character description, inserted in one transaction.
            // That comes to roughly 60 MB of text.
            const QString text(1500, QLatin1Char('x'));
            Sql::Statement insert(db,
                                  QStringLiteral("INSERT INTO T_Farben (Rezeptname, Beschreibung, Farbtyp) "
                                                 "VALUES (?, ?, '1K')"));
            for (int i = 0; i < 40000; ++i) {
                insert.bind(0, QStringLiteral("R%1").arg(i));
                insert.bind(1, text);
                insert.run();
                insert.reset();
            }
            Sql::exec(db, QStringLiteral("COMMIT"));
        });
        int status = -1;
        // A first backup runs to its end, so a whole earlier copy exists whose bytes must survive
        // every kill that follows.
        cli({QStringLiteral("backup"), QStringLiteral("--db"), big}, &status);
        QCOMPARE(status, 0);
        const QList<SafetyCopy::Copy> earlier = SafetyCopy::list(folder());
        QCOMPARE(earlier.size(), 1);
        const QByteArray earlierHash = hashOf(earlier.first().path);
        const QByteArray dbHash = hashOf(big);

        bool cutOff = false;
        // The kill may come too late or too early, so up to eight attempts are made to catch a
        // part file that is still there after it.
        for (int attempt = 0; attempt < 8 && !cutOff; ++attempt) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("home")));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(VELMORA_BUILD_DIR "/velmora-cli"),
                    {QStringLiteral("backup"), QStringLiteral("--db"), big});
            QVERIFY(p.waitForStarted());
            // Killed as soon as the copy has begun to write.
            QElapsedTimer waited;
            waited.start();
            // Writing has begun once any .part file has at least one byte.
            const auto writing = [this] {
                const QFileInfoList parts = QDir(folder()).entryInfoList({QStringLiteral(".Velmora_*.part")},
                                                                         QDir::Files | QDir::Hidden);
                return std::any_of(parts.begin(), parts.end(),
                                   [](const QFileInfo &f) { return f.size() > 0; });
            };
            // Polls every 200 µs and stops when writing has begun, the process has ended, or 30
            // seconds have passed.
            while (!writing() && p.state() == QProcess::Running && waited.elapsed() < 30000)
                QThread::usleep(200);
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
            // The copy counts as caught midway only if a part file is still there after the kill.
            cutOff = !QDir(folder())
                          .entryList({QStringLiteral(".Velmora_*.part")}, QDir::Files | QDir::Hidden)
                          .isEmpty();

            // Whether or not the kill came in time, the database file and the earlier copy must be
            // unchanged byte for byte.
            QCOMPARE(hashOf(big), dbHash);
            QCOMPARE(hashOf(earlier.first().path), earlierHash);
            // Whatever is listed is a whole copy.
            for (const SafetyCopy::Copy &c : SafetyCopy::list(folder()))
                QCOMPARE(BackupFile::check(c.path, BackupFile::Check::Complete).recipes1K, 40000);
        }
        QVERIFY2(cutOff, "the copy was never caught midway");
        // The command line must not list the part file. Each listed copy shows 40000 once, so the
        // count of that number equals the number of copies.
        const QString listed = cli({QStringLiteral("backups"), QStringLiteral("--db"), big}, &status);
        QCOMPARE(status, 0);
        QVERIFY2(!listed.contains(QStringLiteral(".part")), qPrintable(listed));
        QCOMPARE(listed.count(QStringLiteral("40000")), SafetyCopy::list(folder()).size());
        // The large file and its copies are removed right away to free the space they take.
        QVERIFY(QFile::remove(big));
        QDir(folder()).removeRecursively();
    }

    // The three commands and their statuses: a copy by hand, the list with what each copy
    // holds, a restore by the name the list shows; a copy into a file of one's own.
    void commandLineLoop()
    {
        // A fresh file with own rows is prepared, then closed, so only the child process has it
        // open.
        openProgramDatabase(QStringLiteral("file"));
        Database::close();
        const QString at = QStringLiteral("--db");
        int status = -1;
        QString err;
        QString out = cli({QStringLiteral("backup"), at, dbFile()}, &status, &err);
        QCOMPARE(status, 0);
        const QList<SafetyCopy::Copy> made = SafetyCopy::list(folder());
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first().reason, SafetyCopy::Reason::Manual);
        // The output must be exactly this one line with the new copy's full path.
        QCOMPARE(out, QStringLiteral("Die Sicherung ist angelegt: %1\n").arg(made.first().path));

        const QString own = m_dir.filePath(QStringLiteral("eigene-kopie.db"));
        QFile::remove(own);
        // With --to, the copy goes into the given file instead of the folder.
        out = cli({QStringLiteral("backup"), QStringLiteral("--to"), own, at, dbFile()}, &status);
        QCOMPARE(status, 0);
        QCOMPARE(hashOf(own).isEmpty(), false);
        // Never over a file that is there.
        const QByteArray ownHash = hashOf(own);
        // A second backup to the same file is refused with status 2, and the file's bytes stay the
        // same.
        cli({QStringLiteral("backup"), QStringLiteral("--to"), own, at, dbFile()}, &status, &err);
        QCOMPARE(status, 2);
        QVERIFY2(err.startsWith(QStringLiteral("Die Datei %1 ist schon vorhanden").arg(own)),
                 qPrintable(err));
        QCOMPARE(hashOf(own), ownHash);

        QSqlDatabase db = Database::open(dbFile());
        const QStringList before = dump(db);
        // The table counts are taken before the deletion, since the copy made above holds this
        // state.
        const BackupFile::Contents held = BackupFile::check(dbFile(), BackupFile::Check::Tables);
        // Deleting the 1K recipes gives the restore something to bring back.
        Sql::exec(db, QStringLiteral("DELETE FROM T_Farben WHERE Farbtyp = '1K'"));
        // The handle is released before the connection is closed, so the next command line run has
        // the file alone.
        db = QSqlDatabase();
        Database::close();

        out = cli({QStringLiteral("backups"), at, dbFile()}, &status);
        QCOMPARE(status, 0);
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Three lines: the folder heading, a column heading starting with "Angelegt", and one line
        // for the single copy.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("Sicherungen in %1:").arg(folder()));
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("Angelegt")), qPrintable(out));
        QVERIFY2(lines.at(2).contains(QStringLiteral("Von Hand angelegt")), qPrintable(out));
        // simplified() reduces the column spacing to single spaces. The line then has to show the
        // counts of 1K, 2K and own recipes and consumption, then the file name, in that order.
        QVERIFY2(lines.at(2).simplified().contains(QStringLiteral("%1 %2 %3 %4 %5")
                                                       .arg(held.recipes1K)
                                                       .arg(held.recipes2K)
                                                       .arg(held.ownRecipes)
                                                       .arg(held.consumption)
                                                       .arg(QFileInfo(made.first().path).fileName())),
                 qPrintable(out));

        // The bare file name is given, as the list shows it, and the command line finds it in the
        // copy folder.
        out = cli({QStringLiteral("restore"), QFileInfo(made.first().path).fileName(), at, dbFile()}, &status,
                  &err);
        QCOMPARE(status, 0);
        QVERIFY2(out.startsWith(QStringLiteral("Die Daten sind auf dem Stand vom %1 wiederhergestellt.")
                                    .arg(SafetyCopy::timeText(made.first().made))),
                 qPrintable(out + err));
        db = Database::open(dbFile());
        QCOMPARE(dump(db), before);
        db = QSqlDatabase();
        Database::close();
        // The newest copy is the one the restore made of the state it replaced.
        QCOMPARE(SafetyCopy::list(folder()).first().reason, SafetyCopy::Reason::Restore);

        // copy-db into a file that is there copies it first, beside it.
        const QString target = m_dir.filePath(QStringLiteral("ziel/leer.db"));
        QDir(QFileInfo(target).absolutePath()).removeRecursively();
        QDir().mkpath(QFileInfo(target).absolutePath());
        // The target exists before copy-db runs, which is the case that needs a copy first.
        Database::createFile(target);
        cli({QStringLiteral("copy-db"), QStringLiteral("--from"), dbFile(), QStringLiteral("--to"), target},
            &status, &err);
        QCOMPARE(status, 0);
        // The copy of the target lies in a Sicherungen folder beside the target, with reason
        // CopyInto.
        const QList<SafetyCopy::Copy> beside =
            SafetyCopy::list(QDir(QFileInfo(target).absolutePath()).filePath(QStringLiteral("Sicherungen")));
        QCOMPARE(beside.size(), 1);
        QCOMPARE(beside.first().reason, SafetyCopy::Reason::CopyInto);
    }

    // What the command line refuses, and with which status; the database stays as it was.
    void commandLineRefusals_data()
    {
        // Usage errors and missing files end with status 2; the unreadable file ends with 1.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        // %DB% and %TEXT% are placeholders that the test body replaces with the paths of the run.
        const QString db = QStringLiteral("%DB%");
        QTest::newRow("restore of a file not there")
            << QStringList{"restore", "/nirgends/kopie.db", "--db", db} << 2
            << "Die Datei /nirgends/kopie.db gibt es nicht.";
        QTest::newRow("restore of a name not in the folder")
            << QStringList{"restore", "Velmora_2020-01-01_00-00-00_taeglich.db", "--db", db} << 2
            << "Die Datei Velmora_2020-01-01_00-00-00_taeglich.db gibt es weder hier noch in ";
        QTest::newRow("restore of a damaged file")
            << QStringList{"restore", "%TEXT%", "--db", db} << 1 << "Die Datei ist keine Datenbank.";
        QTest::newRow("a database not there")
            << QStringList{"backup", "--db", "/nirgends/Velmora.db"} << 2 << "Die Datei ist nicht vorhanden.";
        QTest::newRow("restore without a file")
            << QStringList{"restore", "--db", db} << 2 << "Aufruf: velmora-cli restore";
    }

    void commandLineRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, said);
        // Every row starts from a fresh file and keeps its hash, so no refusal may change a byte
        // of it.
        openProgramDatabase(QStringLiteral("file"));
        Database::close();
        // A text file is what %TEXT% stands for in the damaged-file row.
        const QString text = m_dir.filePath(QStringLiteral("notiz.txt"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keine Datenbank\n");
        f.close();
        args.replaceInStrings(QStringLiteral("%DB%"), dbFile());
        args.replaceInStrings(QStringLiteral("%TEXT%"), text);
        const QByteArray before = hashOf(dbFile());
        int got = -1;
        QString err;
        cli(args, &got, &err);
        QCOMPARE(got, status);
        QVERIFY2(err.contains(said), qPrintable(err));
        QCOMPARE(hashOf(dbFile()), before);
    }

    // An import from the command line on a full disk: no copy, no import, and the status
    // and message say why.
    void commandLineImportOnAFullDisk()
    {
        openProgramDatabase(QStringLiteral("file"));
        Database::close();
        const QString file = m_dir.filePath(QStringLiteral("rezepte.csv"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Name;Farbe;Anteil\nNeu;010;100;;;;;;;;;100;1K\n");
        f.close();
        const QByteArray before = hashOf(dbFile());
        int status = -1;
        QString err;
        // The limit is set only in the child, with both soft and hard limit at 8 KiB, so the test
        // process keeps writing freely. Ignoring SIGXFSZ makes the child's writes fail instead of
        // ending it.
        cli({QStringLiteral("import-recipes"), file, QStringLiteral("--db"), dbFile()}, &status, &err, [] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{8 * 1024, 8 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        // Status 1 with the full-disk message. The database bytes are unchanged and no copy is
        // listed.
        QCOMPARE(status, 1);
        QVERIFY2(
            err.contains(QStringLiteral("Der Datenträger ist voll.\nOhne Sicherung wird nichts eingelesen")),
            qPrintable(err));
        QCOMPARE(hashOf(dbFile()), before);
        QCOMPARE(SafetyCopy::list(folder()).size(), 0);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, whose event loop the QTRY and signal
// checks use.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
