#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/import/importfile.h"
#include "core/import/importrun.h"
#include "core/import/recipelineimporter.h"
#include "core/settings/inistore.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// What the program must survive: killed at any moment during an import or while writing
// its settings, a disk that fills up under an import. Nothing stored before is lost, what
// is left is sound, and a failure says so in words.
namespace {

// Every one of these runs starts from a file that holds this recipe; it must come through.
const QString kKept = QStringLiteral("Vorher|gespeichert|010|12.5");

QStringList query(const QSqlDatabase &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(sql))
        return {QStringLiteral("query failed: ") + sql};
    while (q.next()) {
        QStringList cells;
        for (int i = 0; q.value(i).isValid(); ++i)
            cells << q.value(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QByteArray recipeFile(const QString &prefix, int lines)
{
    QByteArray bytes("Rezeptname;Farbe-1;Anteil-1;Farbe-2;Anteil-2\r\n");
    for (int i = 1; i <= lines; ++i)
        bytes += QStringLiteral("%1%2;010;%2;020;1;;;;;;;100;1K;%3\r\n")
                     .arg(prefix)
                     .arg(i)
                     .arg(QString(100, QLatin1Char('b')))
                     .toUtf8();
    return bytes;
}

// The rows named prefix1, prefix2 ... must be the file's first lines, each whole.
int checkPrefix(const QSqlDatabase &db, const QString &prefix)
{
    const QStringList rows =
        query(db, QStringLiteral("select Rezeptname, \"Anteil-1\", Bemerkung from T_Farben "
                                 "where Rezeptname like '%1%' order by rowid")
                      .arg(prefix));
    for (int i = 0; i < rows.size(); ++i) {
        const QString expected = QStringLiteral("%1%2|%2|").arg(prefix).arg(i + 1);
        if (!rows.at(i).startsWith(expected) || rows.at(i).size() != expected.size())
            return -1;
    }
    return int(rows.size());
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_db;

    QSqlDatabase reopen() { return Database::open(m_db); }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_db = m_dir->filePath(QStringLiteral("Velmora.db"));
        TestSupport::createDatabaseFile(m_db, [](QSqlDatabase &db) {
            Sql::exec(db, QStringLiteral(
                              "insert into T_Farben (Rezeptname, Beschreibung, \"Farbe-1\", \"Anteil-1\") "
                              "values ('Vorher', 'gespeichert', '010', 12.5)"));
        });
        NumberText::setDecimalSeparator(QLatin1Char(','));
    }

    void cleanup()
    {
        Database::close();
        delete m_dir;
        NumberText::setDecimalSeparator(QLatin1Char('.'));
    }

    // A child process imports and is killed at a random moment, round after round on the
    // same file, so that a later round also finds what an earlier kill left behind (a hot
    // journal). Each time the file is sound, the recipe stored before is there and every
    // round left whole lines from the start of its file.
    void importKilledAtRandomMoments()
    {
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        constexpr int kRounds = 6;
        constexpr int kLines = 20000;
        for (int round = 0; round < kRounds; ++round) {
            const QString prefix = QStringLiteral("K%1-").arg(round);
            const QByteArray bytes = recipeFile(prefix, kLines);
            int ready[2];
            QVERIFY(pipe(ready) == 0);
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                close(ready[0]);
                try {
                    RecipeLineImporter importer(Database::open(m_db));
                    ImportRun run(ImportFile::fromBytes(bytes), importer);
                    bool told = false;
                    while (!run.atEnd()) {
                        run.step(std::chrono::milliseconds(3));
                        if (!told && run.done() > 0) {
                            told = write(ready[1], "x", 1) == 1;
                        }
                    }
                } catch (...) {
                    _exit(2);
                }
                _exit(0);
            }
            close(ready[1]);
            char byte = 0;
            const bool started = read(ready[0], &byte, 1) == 1;
            close(ready[0]);
            // Somewhere within the next 150 ms: in a statement, a commit, a journal write.
            usleep(random.bounded(150000u));
            kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY2(started && (WIFSIGNALED(status) || WEXITSTATUS(status) == 0),
                     qPrintable(QStringLiteral("seed %1, round %2").arg(seed).arg(round)));

            QSqlDatabase db = reopen();
            QCOMPARE(query(db, QStringLiteral("pragma integrity_check")), QStringList{"ok"});
            QCOMPARE(
                query(db, QStringLiteral("select Rezeptname, Beschreibung, \"Farbe-1\", \"Anteil-1\" from "
                                         "T_Farben where rowid = 1")),
                QStringList{kKept});
            for (int r = 0; r <= round; ++r)
                QVERIFY2(checkPrefix(db, QStringLiteral("K%1-").arg(r)) >= 0,
                         qPrintable(QStringLiteral("seed %1, round %2").arg(seed).arg(r)));
            db = QSqlDatabase();
            Database::close();
        }
    }

    // The settings file written over and over by a child that is killed at a random moment:
    // the file left is always one whole version, never a mix or a cut one.
    void settingsWriteKilledAtRandomMoments()
    {
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        const QString path = m_dir->filePath(QStringLiteral("Velmora.ini"));
        constexpr int kKeys = 300;
        for (int round = 0; round < 8; ++round) {
            int ready[2];
            QVERIFY(pipe(ready) == 0);
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                close(ready[0]);
                IniStore store;
                store.setFileName(path);
                for (int version = 1;; ++version) {
                    for (int k = 0; k < kKeys; ++k)
                        store.writeString(
                            QStringLiteral("Abschnitt %1\\Schlüssel %2").arg(k % 7).arg(k),
                            QStringLiteral("%1 %2").arg(version).arg(QString(40, QLatin1Char('x'))));
                    if (!store.write())
                        _exit(2);
                    if (version == 1 && write(ready[1], "x", 1) != 1)
                        _exit(3);
                }
            }
            close(ready[1]);
            char byte = 0;
            QVERIFY(read(ready[0], &byte, 1) == 1);
            close(ready[0]);
            usleep(random.bounded(50000u));
            kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status));

            IniStore store;
            QVERIFY(store.setFileName(path));
            const QString first = store.readString(QStringLiteral("Abschnitt 0\\Schlüssel 0"));
            QVERIFY2(!first.isEmpty(), qPrintable(QStringLiteral("seed %1").arg(seed)));
            for (int k = 0; k < kKeys; ++k)
                QVERIFY2(store.readString(QStringLiteral("Abschnitt %1\\Schlüssel %2").arg(k % 7).arg(k)) ==
                             first,
                         qPrintable(QStringLiteral("seed %1, round %2, key %3").arg(seed).arg(round).arg(k)));
            // Not written back by this reader.
            store.setFileName(QString());
        }
    }

    // Another program holds the database past the wait during an import: the run stops
    // with the lock message and the lines before it stored; once the other program is done,
    // the same run goes on from where it stopped and nothing is lost on either side.
    void importMeetsALockHeldElsewhere()
    {
        const QSqlDatabase db = Database::open(m_db, Database::connectionName(), 200);
        RecipeLineImporter importer(db);
        ImportRun run(ImportFile::fromBytes(recipeFile(QStringLiteral("L"), 300)), importer);
        while (run.done() < 100)
            run.step(std::chrono::milliseconds(0));
        {
            TestSupport::ForeignWriter other(m_db, QStringLiteral("BEGIN EXCLUSIVE"), QStringLiteral("Fremd"),
                                             30000);
            QVERIFY(other.holding());
            try {
                run.step(std::chrono::milliseconds(0));
                QFAIL("the lock should stop the run");
            } catch (const AppError &e) {
                QVERIFY2(e.text().contains(QStringLiteral("von einem anderen Programm gesperrt")),
                         qPrintable(e.text()));
            }
            QCOMPARE(run.done(), 100);
            QVERIFY(other.release());
        }
        while (!run.atEnd())
            run.step(std::chrono::milliseconds(25));
        QCOMPARE(checkPrefix(db, QStringLiteral("L")), 300);
        QCOMPARE(query(db, QStringLiteral(
                               "select count(*) from T_Farben where Rezeptname in ('Vorher', 'Fremd')")),
                 QStringList{"2"});
        QCOMPARE(query(db, QStringLiteral("pragma integrity_check")), QStringList{"ok"});
    }

    // A database file cut short or overwritten in the middle (a copy broken off, a bad
    // sector): reading it says the file is damaged, in words, and nothing is written to it.
    void damagedDatabaseIsSaidSoAndLeftAlone_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut in half") << "cut";
        QTest::newRow("garbage in the middle") << "garbage";
    }

    void damagedDatabaseIsSaidSoAndLeftAlone()
    {
        QFETCH(QString, damage);
        {
            RecipeLineImporter importer(reopen());
            ImportRun run(ImportFile::fromBytes(recipeFile(QStringLiteral("D"), 3000)), importer);
            while (!run.atEnd())
                run.step(std::chrono::milliseconds(100));
        }
        Database::close();
        QFile file(m_db);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        if (damage == QLatin1String("cut")) {
            QVERIFY(file.resize(size / 2));
        } else {
            QVERIFY(file.seek(size / 2));
            file.write(QByteArray(16384, '\xA5'));
        }
        file.close();
        QFile copy(m_db);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        const QByteArray before = copy.readAll();
        copy.close();

        QString error;
        try {
            QSqlDatabase db = reopen();
            // Every row, as a window or the purge reads them.
            Sql::Statement q(db, QStringLiteral("select * from T_Farben order by Rezeptname"));
            while (q.next()) {
            }
            Sql::exec(db, QStringLiteral("delete from T_Farben where Rezeptname = 'D1'"));
        } catch (const AppError &e) {
            error = e.text();
        }
        Database::close();
        QVERIFY2(error.contains(QStringLiteral("Die Datenbankdatei ist beschädigt.")), qPrintable(error));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), before);
    }

    // The file is emptied (cut to 0 bytes) while the program has it open: reading the rows
    // again says in the program's words that its table is gone from the database, and not
    // only in SQLite's English.
    void databaseEmptiedUnderTheProgram()
    {
        const QSqlDatabase db = reopen();
        DataSet rows;
        rows.setTableStatement(QStringLiteral("T_Farben"));
        rows.open(db);
        QCOMPARE(rows.recordCount(), 1);
        QVERIFY(QFile::resize(m_db, 0));
        QString error;
        try {
            rows.refresh();
        } catch (const AppError &e) {
            error = e.text();
        }
        QVERIFY2(error.startsWith(QStringLiteral("In der Datenbank fehlt die Tabelle T_Farben.")),
                 qPrintable(error));
    }

    // The disk fills during an import: the run stops with a message in words, the lines of
    // the slices before are stored, the rest of the database is as it was and still usable.
    void diskFillsDuringImport_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expectedError");
        QTest::newRow("database at its size limit")
            << "page limit"
            << "Der Datenträger ist voll. Die Änderung wurde nicht gespeichert; was vorher "
               "gespeichert war, bleibt erhalten. (database or disk is full)";
        // The system refuses the write: SQLite cannot tell that from other faults of the disk.
        QTest::newRow("file size limit of the process")
            << "file size limit"
            << "Die Datenbankdatei kann nicht gelesen oder geschrieben werden. (disk I/O error)";
    }

    void diskFillsDuringImport()
    {
        QFETCH(QString, how);
        QFETCH(QString, expectedError);
        QSqlDatabase db = reopen();
        const qint64 size = QFileInfo(m_db).size();
        rlimit oldLimit{};
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
        if (how == QLatin1String("page limit")) {
            const QStringList pages = query(db, QStringLiteral("pragma page_count"));
            Sql::exec(db, QStringLiteral("pragma max_page_count = %1").arg(pages.value(0).toInt() + 64));
        } else {
            rlimit limit = oldLimit;
            limit.rlim_cur = rlim_t(size + 256 * 1024);
            QVERIFY(setrlimit(RLIMIT_FSIZE, &limit) == 0);
        }
        QString error;
        int done = 0;
        {
            RecipeLineImporter importer(db);
            ImportRun run(ImportFile::fromBytes(recipeFile(QStringLiteral("F"), 5000)), importer);
            try {
                while (!run.atEnd())
                    run.step(std::chrono::milliseconds(1));
            } catch (const AppError &e) {
                error = e.text();
            }
            done = run.done();
        }
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        signal(SIGXFSZ, oldSignal);
        QCOMPARE(error, expectedError);
        QVERIFY(done > 0 && done < 5000);
        QCOMPARE(checkPrefix(db, QStringLiteral("F")), done);
        QCOMPARE(query(db, QStringLiteral("pragma integrity_check")), QStringList{"ok"});
        db = QSqlDatabase();
        Database::close();
        // Reopened with room again: the same state, and it takes changes.
        db = reopen();
        QCOMPARE(checkPrefix(db, QStringLiteral("F")), done);
        QCOMPARE(query(db, QStringLiteral("select Rezeptname, Beschreibung, \"Farbe-1\", \"Anteil-1\" from "
                                          "T_Farben where rowid = 1")),
                 QStringList{kKept});
        Sql::exec(db, QStringLiteral("insert into T_Farben (Rezeptname) values ('Danach')"));
    }
};

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
