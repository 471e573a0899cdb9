// The safety copies in the program: the day's first copy at start, and the copy before the
// options window's purge.
#include "core/backup/backupfile.h"
#include "core/backup/dailycopy.h"
#include "core/backup/safetycopy.h"
#include "core/data/database.h"
#include "core/data/dataset.h"
#include "core/data/sql.h"
#include "gui/app/tfmain.h"
#include "gui/options/tfoptionen.h"
#include "support/framefixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

qint64 rowsIn(const QString &table)
{
    Sql::Statement q(Database::connection(),
                     QStringLiteral("SELECT count(*) FROM %1").arg(Sql::quoted(table)));
    return q.next() ? q.integer(0) : -1;
}

QString folder()
{
    return FrameFixture::dataFolder() + QStringLiteral("/Sicherungen");
}

} // namespace

class TestBackupWindow : public QObject
{
    Q_OBJECT

    FrameFixture *m_frame = nullptr;
    ScriptedDialogs *m_dialogs = nullptr;

    // A run of the program on a fresh data folder, once its copy of the day is made.
    void start()
    {
        m_frame = new FrameFixture;
        m_frame->start();
        m_dialogs = &m_frame->dialogs;
        QTRY_COMPARE(SafetyCopy::list(folder()).size(), 1);
    }

    // The options window's purge of the standard recipes, answered Yes.
    void purgeRecipes()
    {
        TFOptionen options(m_frame->main->state(), m_frame->main);
        options.show();
        m_dialogs->inputAnswers << QStringLiteral("QAVE5173");
        QTest::mouseDClick(options.Label1, Qt::LeftButton);
        m_dialogs->confirmAnswers << true;
        QTest::mouseClick(options.ButtonRezeptur, Qt::LeftButton);
    }

private slots:
    void init() { FrameFixture::clearDataFolder(); }

    void cleanup()
    {
        delete m_frame;
        m_frame = nullptr;
    }

    // The first start of a day copies the database once the frame is shown; a start later
    // the same day writes nothing.
    void dailyCopyAtTheFirstStartOfADay()
    {
        start();
        const QList<SafetyCopy::Copy> first = SafetyCopy::list(folder());
        QCOMPARE(first.first().reason, SafetyCopy::Reason::Daily);
        QCOMPARE(first.first().made.date(), QDate::currentDate());
        const BackupFile::Contents held = BackupFile::check(first.first().path, BackupFile::Check::Complete);
        QCOMPARE(held.recipes1K, rowsIn(QStringLiteral("T_Farben")) - held.recipes2K);
        const QDateTime written = QFileInfo(first.first().path).lastModified();
        m_frame->stop();

        m_frame->start();
        // Nothing is due: no copy was begun.
        QCOMPARE(m_frame->main->findChild<DailyCopy *>(), nullptr);
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(first.first().path).fileName()});
        QCOMPARE(QFileInfo(first.first().path).lastModified(), written);
    }

    // The purge copies the database first; when the copy cannot be made, nothing is deleted
    // and the box says why.
    void purgeTakesACopyFirst_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");
        QTest::newRow("room") << ""
                              << "";
        QTest::newRow("disk full") << "full"
                                   << "Der Datenträger ist voll.";
        QTest::newRow("write-protected folder") << "protected"
                                                << "ist schreibgeschützt.";
    }

    void purgeTakesACopyFirst()
    {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        start();
        const qint64 recipes = rowsIn(QStringLiteral("T_Farben"));
        if (fault == QLatin1String("full")) {
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
            rlimit limit = old;
            limit.rlim_cur = 8 * 1024;
            setrlimit(RLIMIT_FSIZE, &limit);
            purgeRecipes();
            setrlimit(RLIMIT_FSIZE, &old);
            signal(SIGXFSZ, oldSignal);
        } else if (fault == QLatin1String("protected")) {
            // Immutable binds root too, where permission bits do not.
            if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder()}) != 0)
                QSKIP("the file system cannot make a folder immutable");
            purgeRecipes();
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder()});
        } else {
            purgeRecipes();
        }
        const QList<SafetyCopy::Copy> copies = SafetyCopy::list(folder());
        if (fault.isEmpty()) {
            QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList());
            QCOMPARE(rowsIn(QStringLiteral("T_Farben")), 0);
            QCOMPARE(copies.size(), 2);
            QCOMPARE(copies.first().reason, SafetyCopy::Reason::PurgeRecipes);
            const BackupFile::Contents held =
                BackupFile::check(copies.first().path, BackupFile::Check::Complete);
            QCOMPARE(held.recipes1K + held.recipes2K, recipes);
            return;
        }
        const QStringList errors = m_dialogs->texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("Die Sicherung ")), qPrintable(errors.first()));
        QVERIFY2(
            errors.first().endsWith(said + QStringLiteral("\nOhne Sicherung wird nichts gelöscht; die Daten "
                                                          "sind unverändert.")),
            qPrintable(errors.first()));
        QCOMPARE(rowsIn(QStringLiteral("T_Farben")), recipes);
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

QTEST_MAIN(TestBackupWindow)
#include "tst_backupwindow.moc"
