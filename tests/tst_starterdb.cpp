/*
 * Checks the starter SQLite database Velmora.db that the build leaves in the working directory,
 * and the makedb tool beside the test binary that produces it. initTestCase opens a copy through
 * Database::open. The query tests then read it through Database::connection(), so they need that
 * call to have run first, and cleanupTestCase closes it. The data tests cover counts, unique
 * names, shares that add up to each total in descending order, and plausible consumption figures.
 * The last test runs makedb as a separate process, first on good input and then on a bad line, and
 * compares the output file byte for byte.
 */
#include "core/database/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// The starter database the build makes, and the tool that makes it.
class TestStarterDb : public QObject
{
    Q_OBJECT

private:
    // Holds the working copy of the database; QTemporaryDir removes it when the test object goes
    // away.
    QTemporaryDir m_dir;

    static QString makedb()
    {
        // makedb is expected in the same folder as this test executable.
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("makedb"));
    }

    // Returns -1 when the query fails or gives no row, so a failed query can never satisfy a ">=
    // n" check or a comparison with 0.
    static int count(const QString &sql)
    {
        QSqlQuery q(Database::connection());
        if (!q.exec(sql) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    // Creates or truncates the file at path and writes content into it.
    void writeFile(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private slots:
    void initTestCase()
    {
        // Work on a copy, so the build's file stays exactly as the build made it.
        QVERIFY2(QFile::exists(QStringLiteral("Velmora.db")), "Velmora.db is not in the working directory");
        const QString copy = m_dir.filePath(QStringLiteral("Velmora.db"));
        // The temporary directory is new, so the copy's target does not exist yet and QFile::copy
        // can succeed.
        QVERIFY(QFile::copy(QStringLiteral("Velmora.db"), copy));
        Database::open(copy);
    }

    void cleanupTestCase() { Database::close(); }

    void holdsEnoughData()
    {
        QVERIFY(count(QStringLiteral("select count(*) from T_Farben where Farbtyp = '1K'")) >= 40);
        QVERIFY(count(QStringLiteral("select count(*) from T_Farben where Farbtyp = '2K'")) >= 40);
        // Every recipe is either 1K or 2K; no other Farbtyp is allowed.
        QCOMPARE(count(QStringLiteral("select count(*) from T_Farben where Farbtyp not in ('1K', '2K')")), 0);
        QVERIFY(count(QStringLiteral("select count(*) from T_Farbverbrauch")) >= 15);
        // The starter database ships with no own recipes.
        QCOMPARE(count(QStringLiteral("select count(*) from T_FarbenEigen")), 0);
    }

    void namesAreKeys()
    {
        // Imports and look-ups go by name (without regard to case): no two may share one.
        QCOMPARE(count(QStringLiteral("select count(*) from (select 1 from T_Farben group by Rezeptname "
                                      "having count(*) > 1)")),
                 0);
        // The same rule holds for the meshes of the consumption table, keyed by Siebgewebe.
        QCOMPARE(
            count(QStringLiteral("select count(*) from (select 1 from T_Farbverbrauch group by Siebgewebe "
                                 "having count(*) > 1)")),
            0);
        // coalesce makes a NULL name or description count as empty, so both are caught.
        QCOMPARE(count(QStringLiteral("select count(*) from T_Farben where coalesce(Rezeptname, '') = '' "
                                      "or coalesce(Beschreibung, '') = ''")),
                 0);
        QSqlQuery q(Database::connection());
        // Bound values look up three names with an apostrophe and umlauts; since names are unique,
        // a count of 3 means each one is present.
        q.prepare(QStringLiteral("select count(*) from T_Farben where Rezeptname in (?, ?, ?)"));
        q.addBindValue(QStringLiteral("Müller's Hausrot"));
        q.addBindValue(QStringLiteral("Ätzgrün"));
        q.addBindValue(QStringLiteral("Öko-Blau"));
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toInt(), 3);
    }

    void sharesAddUpToTotal()
    {
        QSqlQuery q(Database::connection());
        QVERIFY(q.exec(QStringLiteral(
            "select Rezeptname, \"Anteil gesamt\", \"Farbe-1\", \"Anteil-1\", \"Farbe-2\", \"Anteil-2\", "
            "\"Farbe-3\", \"Anteil-3\", \"Farbe-4\", \"Anteil-4\", \"Farbe-5\", \"Anteil-5\", "
            "\"Farbe-6\", \"Anteil-6\" from T_Farben")));
        int rows = 0;
        while (q.next()) {
            ++rows;
            const QString name = q.value(0).toString();
            const double total = q.value(1).toDouble();
            QVERIFY2(total > 0, qPrintable(name));
            double sum = 0;
            int components = 0;
            // Starting from the total, the first share may be at most the total, and each later
            // share at most the one before it.
            double previous = total;
            for (int i = 0; i < 6; ++i) {
                const QString colour = q.value(2 + 2 * i).toString();
                const double share = q.value(3 + 2 * i).toDouble();
                // An empty colour slot must carry share 0 and is skipped, so gaps between filled
                // slots pass.
                if (colour.isEmpty()) {
                    QVERIFY2(share == 0, qPrintable(name));
                    continue;
                }
                ++components;
                // The import stores components in descending order of share.
                QVERIFY2(share > 0 && share <= previous, qPrintable(name));
                previous = share;
                sum += share;
            }
            // Each recipe fills between two and five of the six slots.
            QVERIFY2(components >= 2 && components <= 5, qPrintable(name));
            // The tolerance is relative: for a total of 100, the sum may differ by up to 1e-7.
            QVERIFY2(std::fabs(sum - total) <= 1e-9 * total,
                     qPrintable(QStringLiteral("%1: %2 against %3").arg(name).arg(sum).arg(total)));
        }
        QVERIFY(rows >= 80);
    }

    void consumptionRowsArePlausible()
    {
        // Litres for the reference area: wet film (µm = cm³/m²) × area ÷ 1000, so between
        // 10 and 100 cm³ per m² for the meshes a print shop uses.
        QSqlQuery q(Database::connection());
        QVERIFY(
            q.exec(QStringLiteral("select Siebgewebe, \"Druckfläche\", Farbverbrauch from T_Farbverbrauch")));
        while (q.next()) {
            const QString mesh = q.value(0).toString();
            QVERIFY2(!q.value(1).isNull() && !q.value(2).isNull(), qPrintable(mesh));
            // Example: Druckfläche 10 and Farbverbrauch 0.22 give 0.22 × 1000 ÷ 10 = 22 cm³ per
            // m², inside the range.
            const double perSquareMetre = q.value(2).toDouble() * 1000 / q.value(1).toDouble();
            QVERIFY2(perSquareMetre >= 10 && perSquareMetre <= 100, qPrintable(mesh));
        }
    }

    void makedbRefusesBadDataAndKeepsTheOldFile()
    {
        QTemporaryDir data;
        QVERIFY(
            QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/data/schema.sql"), data.filePath("schema.sql")));
        // The first input is the schema plus one consumption line; that run must succeed and
        // create out.db.
        writeFile(data.filePath("farbverbrauch.csv"),
                  "Siebgewebe;Druckfläche;Farbverbrauch\n77-55 Y;10;0,22\n");
        const QString out = data.filePath("out.db");

        QProcess ok;
        ok.start(makedb(), {data.path(), out});
        QVERIFY(ok.waitForFinished());
        QCOMPARE(ok.exitCode(), 0);
        QVERIFY(QFile::exists(out));
        // The good output is kept to prove that the failing run leaves the file untouched.
        const QByteArray good = [&] {
            QFile f(out);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        writeFile(data.filePath("rezepturen.csv"),
                  "Kopf\nGut;010;100;;;;;;;;;100;1K;Gelb;\nSchlecht;010;hundert;\n");
        QProcess bad;
        bad.start(makedb(), {data.path(), out});
        QVERIFY(bad.waitForFinished());
        QVERIFY(bad.exitCode() != 0);
        const QString message = QString::fromUtf8(bad.readAllStandardError());
        QVERIFY2(message.contains(QStringLiteral("rezepturen.csv:3:")) &&
                     message.contains(QStringLiteral("'hundert'")),
                 qPrintable(message));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), good);
        // After the failure, no out.db.tmp may be left next to the output.
        QVERIFY(!QFile::exists(out + QStringLiteral(".tmp")));
    }
};

// Runs on QCoreApplication, because these tests need no widgets.
QTEST_GUILESS_MAIN(TestStarterDb)
#include "tst_starterdb.moc"
