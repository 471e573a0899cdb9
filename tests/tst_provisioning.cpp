/*
 * Checks that the data folder sits under XDG_DATA_HOME, that provideDatabase copies the starter
 * database from the program folder once into a folder whose missing parents it makes, and that
 * without a starter it raises AppError and leaves no file. It also checks that Startup reads the
 * ini file to choose a local file or a server database and a language, leaving that file
 * unchanged. Each test works in its own QTemporaryDir, and the two helpers go straight through
 * QFile.
 */
#include "core/settings/provisioning.h"
#include "core/settings/startup.h"
#include "core/text/apperror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The first start without a frame: the data folder and the database copied into it.
class TestProvisioning : public QObject
{
    Q_OBJECT

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as a null QByteArray, so a missing ini compares equal
        // to the null settings of the "no settings" row.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        // A failed QVERIFY records the failure and returns from this helper only; the calling test
        // goes on.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void dataFolderFollowsTheDataHome()
    {
        QTemporaryDir home;
        // The variable stays set for the rest of the process.
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        QCOMPARE(Provisioning::dataFolder(), QDir::cleanPath(home.path() + QStringLiteral("/Velmora")));
        QCOMPARE(Provisioning::iniFile(QStringLiteral("/x/Velmora")),
                 QStringLiteral("/x/Velmora/Velmora.ini"));
    }

    void copiesOnceAndNeverReplaces()
    {
        QTemporaryDir program, home;
        write(program.filePath(QStringLiteral("Velmora.db")), "starter");
        // Parents that do not exist yet, as on a fresh account.
        const QString folder = home.filePath(QStringLiteral("a/b/Velmora"));
        const QString db = Provisioning::provideDatabase(folder, program.path());
        QCOMPARE(db, folder + QStringLiteral("/Velmora.db"));
        QCOMPARE(read(db), QByteArray("starter"));

        // The shop's edits and a newer starter: the second call must keep the copy already in
        // place.
        write(db, "the shop's own recipes");
        write(program.filePath(QStringLiteral("Velmora.db")), "a newer starter");
        Provisioning::provideDatabase(folder, program.path());
        QCOMPARE(read(db), QByteArray("the shop's own recipes"));
    }

    void missingStarterRaisesAndLeavesNothing()
    {
        QTemporaryDir program, home;
        const QString folder = home.filePath(QStringLiteral("Velmora"));
        QVERIFY_THROWS_EXCEPTION(AppError, Provisioning::provideDatabase(folder, program.path()));
        // A failed provision must leave no partial or empty database behind.
        QVERIFY(!QFile::exists(folder + QStringLiteral("/Velmora.db")));
    }

    // What a run decides from the settings before it takes them over: which database and
    // which language. The file is only read.
    void startupDecides_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("database"); // the server's connection, empty for the local file
        QTest::addColumn<QString>("refusal");  // a part of the reason the server cannot be used
        QTest::addColumn<int>("language");
        QTest::newRow("no settings") << QByteArray() << ""
                                     << "" << -1;
        // Spaces and lower case in the driver still mean the local file, and the service is then
        // ignored.
        QTest::newRow("local file named, English")
            << QByteArray("[Test]\nSprache=1\n\n[Datenbank]\nTreiber = qsqlite \nDienst=velmora\n") << ""
            << "" << 1;
        QTest::newRow("server by service")
            << QByteArray("[Datenbank]\nTreiber=QPSQL\nDienst=velmora\n") << "service=velmora"
            << "" << -1;
        QTest::newRow("server by connection, German")
            << QByteArray("[Test]\nSprache=0\n\n[Datenbank]\nTreiber=QPSQL\nVerbindung=host=db dbname=v\n")
            << "host=db dbname=v"
            << "" << 0;
        // A language that is no number reads as -1, as if none were stored.
        QTest::newRow("unknown driver, language no number")
            << QByteArray("[Test]\nSprache=abc\n\n[Datenbank]\nTreiber=QMYSQL\n") << ""
            << "Der Datenbanktreiber \"QMYSQL\"" << -1;
    }

    void startupDecides()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, database);
        QFETCH(QString, refusal);
        QFETCH(int, language);
        QTemporaryDir home;
        const Startup startup(home.filePath(QStringLiteral("Velmora")));
        if (!settings.isNull()) {
            // The folder is made only when there are settings to write, so the "no settings" row
            // ends with an empty folder.
            QVERIFY(QDir().mkpath(startup.dataFolder()));
            write(startup.iniFile(), settings);
        }
        // A refusal counts as naming a server: the QMYSQL row expects true although database()
        // raises.
        QCOMPARE(startup.namesServer(), !database.isEmpty() || !refusal.isEmpty());
        QString raised;
        // Compared only when nothing was raised, since it stays default-constructed otherwise.
        Database::Location where;
        try {
            where = startup.database();
        } catch (const AppError &e) {
            raised = e.text();
        }
        QVERIFY2(refusal.isEmpty() ? raised.isEmpty() : raised.contains(refusal), qPrintable(raised));
        if (raised.isEmpty()) {
            QCOMPARE(where.kind,
                     database.isEmpty() ? Database::Location::Kind::File : Database::Location::Kind::Server);
            QCOMPARE(where.target,
                     database.isEmpty() ? startup.dataFolder() + QStringLiteral("/Velmora.db") : database);
        }
        QCOMPARE(startup.storedLanguage(), language);
        // A language asked for wins over the stored one; one the program does not speak is none.
        QCOMPARE(startup.language(QString()), std::optional<int>(language));
        QCOMPARE(startup.language(QStringLiteral("en")), std::optional<int>(1));
        QCOMPARE(startup.language(QStringLiteral("de")), std::optional<int>(0));
        QVERIFY(!startup.language(QStringLiteral("fr")));
        // Startup must only read: the ini stays byte for byte, and no other file appears beside
        // it.
        QCOMPARE(read(startup.iniFile()), settings);
        QCOMPARE(QDir(startup.dataFolder()).entryList(QDir::Files).size(), settings.isNull() ? 0 : 1);
    }
};

// Builds main, which runs every private slot in declaration order, each data row separately.
QTEST_MAIN(TestProvisioning)
#include "tst_provisioning.moc"
