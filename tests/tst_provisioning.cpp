#include "core/settings/provisioning.h"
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
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void dataFolderFollowsTheDataHome()
    {
        QTemporaryDir home;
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
        QVERIFY(!QFile::exists(folder + QStringLiteral("/Velmora.db")));
    }
};

QTEST_MAIN(TestProvisioning)
#include "tst_provisioning.moc"
