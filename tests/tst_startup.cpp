#include "core/database/changelistener.h"
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/settings/appstate.h"
#include "core/sql/sql.h"
#include "core/views/recipekind.h"
#include "gui/app/tfmain.h"
#include "gui/recipes/tfrezeptur.h"
#include "gui/services/dialogs.h"
#include "support/guisuite.h"
#include "support/scripteddialogs.h"
#include "support/testsupport.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <sys/resource.h>

// Start-up: data folder, first copy of the database, later runs, and the failures
// after which the main window must still open. Each test starts its own frames over a data
// home and a program folder of its own.
class TestStartup : public GuiSuite
{
    Q_OBJECT

public:
    TestStartup() { setStartsFrame(false); }

private:
    QTemporaryDir *m_home = nullptr;
    QTemporaryDir *m_program = nullptr;

    QString dataFolder() const { return m_home->filePath(QStringLiteral("Velmora")); }

    // A database file with one recipe named marker.
    static void makeDatabase(const QString &path, const QString &marker)
    {
        TestSupport::createDatabaseFile(path, [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("insert into T_Farben (Rezeptname, Farbtyp) values (?, '1K')"));
            q.addBindValue(marker);
            QVERIFY(q.exec());
        });
    }

    static QString firstRecipe()
    {
        QSqlQuery q(Database::connection());
        if (!q.exec(QStringLiteral("select Rezeptname from T_Farben")) || !q.next())
            return QString();
        return q.value(0).toString();
    }

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    // Makes path unchangeable, even for root, whose writes ignore permission bits; false
    // where the file system or the account does not allow it.
    static bool setImmutable(const QString &path, bool on)
    {
        return QProcess::execute(QStringLiteral("chattr"),
                                 {on ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
    }

    void beforeStart() override
    {
        m_home = new QTemporaryDir;
        m_program = new QTemporaryDir;
        qputenv("XDG_DATA_HOME", m_home->path().toLocal8Bit());
        // libpq's services are the test's own: none of the machine's.
        qputenv("PGSERVICEFILE", m_home->filePath(QStringLiteral("pg_service.conf")).toLocal8Bit());
        setProgramFolder(m_program->path());
    }

    void beforeEnd() override
    {
        // A test that failed half-way must not leave a folder nobody can remove.
        if (QDir(dataFolder()).exists())
            setImmutable(dataFolder(), false);
        setImmutable(m_home->path(), false);
    }

    void afterEnd() override
    {
        delete m_home;
        delete m_program;
        TFMain::setProgramFolder(QString());
    }

private slots:

    void firstRunCopiesDatabase()
    {
        makeDatabase(m_program->filePath(QStringLiteral("Velmora.db")), QStringLiteral("shipped"));
        ScriptedDialogs &dialogs = *m_dialogs;
        TFMain w;
        QCOMPARE(dialogs.texts(DialogKind::Error), QStringList());
        QVERIFY(w.isConnected());
        QCOMPARE(w.state().DataFolder, dataFolder());
        QCOMPARE(w.state().IniFileName, dataFolder() + QStringLiteral("/Velmora.ini"));
        QVERIFY(QFile::exists(dataFolder() + QStringLiteral("/Velmora.db")));
        QCOMPARE(firstRecipe(), QStringLiteral("shipped"));
        QCOMPARE(w.state().number(SettingKeys::MengeStartwert), 0);
        QVERIFY(w.state().text(SettingKeys::ImportFileRezeptur).isEmpty());
        QCOMPARE(dialogs.texts(DialogKind::Information), QStringList());
        // No temporary file is left beside the copy, and no WAL files: the file keeps its
        // rollback journal.
        // The lock is the running program's own.
        QCOMPARE(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("Velmora.db"), QStringLiteral("Velmora.lock")}));
    }

    // Every file of the data folder with its size and time of change, and the folder's own.
    QStringList folderState() const
    {
        QStringList state;
        QDirIterator it(dataFolder(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        for (QFileInfo info(dataFolder());; info = it.nextFileInfo()) {
            state << QStringLiteral("%1 %2 %3")
                         .arg(info.filePath())
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch());
            if (!it.hasNext())
                break;
        }
        return state;
    }

    // Once the first starts have set the folder up, a start that changes nothing
    // writes nothing: not the lock, the settings, the database or a copy, and on closing
    // nothing either.
    void laterStartWritesNothing()
    {
        makeDatabase(m_program->filePath(QStringLiteral("Velmora.db")), QStringLiteral("shipped"));
        ScriptedDialogs &dialogs = *m_dialogs;
        const auto startAndClose = [&] {
            TFMain w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(w.isConnected());
            QVERIFY(w.close());
        };
        // The first start copies the database and makes the day's safety copy; the second
        // still settles the frame's first placement in the settings.
        startAndClose();
        startAndClose();
        const QStringList before = folderState();
        QVERIFY(before.size() > 2);
        startAndClose();
        QCOMPARE(folderState(), before);
        QCOMPARE(dialogs.texts(DialogKind::Error), QStringList());
    }

    void dataHomeIsCreatedWithItsParents()
    {
        // A fresh account may have no data home at all yet.
        const QString home = m_home->filePath(QStringLiteral("fresh/.local/share"));
        qputenv("XDG_DATA_HOME", home.toLocal8Bit());
        makeDatabase(m_program->filePath(QStringLiteral("Velmora.db")), QStringLiteral("shipped"));
        ScriptedDialogs &dialogs = *m_dialogs;
        TFMain w;
        QCOMPARE(dialogs.texts(DialogKind::Error), QStringList());
        QVERIFY(QFile::exists(home + QStringLiteral("/Velmora/Velmora.db")));
    }

    void laterRunKeepsExistingDatabase()
    {
        QDir().mkpath(dataFolder());
        makeDatabase(dataFolder() + QStringLiteral("/Velmora.db"), QStringLiteral("mine"));
        makeDatabase(m_program->filePath(QStringLiteral("Velmora.db")), QStringLiteral("newer shipped"));
        ScriptedDialogs &dialogs = *m_dialogs;
        TFMain w;
        QCOMPARE(dialogs.texts(DialogKind::Error), QStringList());
        QCOMPARE(firstRecipe(), QStringLiteral("mine"));
    }

    void missingProgramDatabase()
    {
        ScriptedDialogs &dialogs = *m_dialogs;
        expectErrorBoxes();
        TFMain w;
        const QString source = QDir(m_program->path()).filePath(QStringLiteral("Velmora.db"));
        const QStringList errors = dialogs.texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        const QString prefix = QStringLiteral("Datei %1 kann nicht geöffnet werden. ").arg(source);
        QVERIFY2(errors.first().startsWith(prefix) && errors.first().size() > prefix.size(),
                 qPrintable(errors.first()));
        QVERIFY(!w.isConnected());
        QVERIFY(QDir(dataFolder()).exists());
        QVERIFY(!QFile::exists(dataFolder() + QStringLiteral("/Velmora.db")));
        // Still shown and usable.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A window that needs the database says why it cannot open; the frame goes on.
        w.findChild<QAction *>(QStringLiteral("EigeneRezeptur1"))->trigger();
        QCOMPARE(dialogs.texts(DialogKind::Error).size(), 2);
        QCOMPARE(w.mdiArea()->subWindowList().size(), 0);
        w.findChild<QAction *>(QStringLiteral("Farbverbrauch1"))->trigger();
        QCOMPARE(dialogs.texts(DialogKind::Error).size(), 3);
        QCOMPARE(w.mdiArea()->subWindowList().size(), 0);
    }

    void readOnlyDatabaseIsBrowsedWithOneNotice()
    {
        QDir().mkpath(dataFolder());
        const QString dbFile = dataFolder() + QStringLiteral("/Velmora.db");
        makeDatabase(dbFile, QStringLiteral("mine"));
        TestSupport::markFormatReadOnly(dbFile);
        const QByteArray before = readAll(dbFile);
        ScriptedDialogs &dialogs = *m_dialogs;
        {
            TFMain w;
            QCOMPARE(dialogs.texts(DialogKind::Error), QStringList());
            QVERIFY(w.isConnected());
            // The notice comes once the frame is on the screen.
            QCOMPARE(dialogs.texts(DialogKind::Information), QStringList());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTRY_COMPARE(dialogs.texts(DialogKind::Information).size(), 1);
            const QStringList notices = dialogs.texts(DialogKind::Information);
            QVERIFY2(notices.first().contains(QDir::toNativeSeparators(dbFile)) &&
                         notices.first().contains(QStringLiteral("schreibgeschützt")),
                     qPrintable(notices.first()));
            // The recipe windows show the data and say nothing more.
            w.findChild<QAction *>(QStringLiteral("Rezeptur1K1"))->trigger();
            w.findChild<QAction *>(QStringLiteral("Rezeptur2K1"))->trigger();
            QCOMPARE(dialogs.texts(DialogKind::Error), QStringList());
            QCOMPARE(dialogs.texts(DialogKind::Information).size(), 1);
            const QList<TFRezeptur *> windows = w.findChildren<TFRezeptur *>();
            QCOMPARE(windows.size(), 2);
            for (TFRezeptur *recipes : windows)
                QCOMPARE(recipes->ADOQuery1->recordCount(),
                         recipes->kind()->id == RecipeKind::Id::Standard1K ? 1 : 0);
        }
        QCOMPARE(readAll(dbFile), before);
    }

    void databaseInAnotherProgramsWriteTransaction_data()
    {
        QTest::addColumn<QString>("begin");
        // Others may still read: nothing to wait for unless start-up writes.
        QTest::newRow("reserved") << QStringLiteral("BEGIN IMMEDIATE");
        // Nobody may read: start-up waits for the commit.
        QTest::newRow("exclusive") << QStringLiteral("BEGIN EXCLUSIVE");
    }

    void databaseInAnotherProgramsWriteTransaction()
    {
        QFETCH(QString, begin);
        QDir().mkpath(dataFolder());
        const QString dbFile = dataFolder() + QStringLiteral("/Velmora.db");
        makeDatabase(dbFile, QStringLiteral("mine"));
        ScriptedDialogs &dialogs = *m_dialogs;
        TestSupport::ForeignWriter writer(dbFile, begin, QStringLiteral("theirs"), 300);
        QVERIFY(writer.holding());
        TFMain w;
        QCOMPARE(dialogs.texts(DialogKind::Error), QStringList());
        QCOMPARE(dialogs.texts(DialogKind::Information), QStringList());
        QVERIFY(w.isConnected());
        QVERIFY(writer.release());
        QSqlDatabase db = Database::connection();
        QVERIFY(!Database::isReadOnly(db));
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("select count(*) from T_Farben")) && q.next());
        QCOMPARE(q.value(0).toInt(), 2);
    }

    // Another program holds the database locked past the wait at start-up: the frame says
    // so and opens without it. Once the lock is gone, opening a window connects, and so does
    // Refresh in a window opened while the lock was still held.
    void databaseLockedAtStartComesBack_data()
    {
        QTest::addColumn<bool>("refresh");
        QTest::newRow("window opened afterwards") << false;
        QTest::newRow("refresh in a window opened before") << true;
    }

    void databaseLockedAtStartComesBack()
    {
        QFETCH(bool, refresh);
        QDir().mkpath(dataFolder());
        const QString dbFile = dataFolder() + QStringLiteral("/Velmora.db");
        makeDatabase(dbFile, QStringLiteral("mine"));
        ScriptedDialogs &dialogs = *m_dialogs;
        expectErrorBoxes();
        TestSupport::ForeignWriter writer(dbFile, QStringLiteral("BEGIN EXCLUSIVE"), QStringLiteral("theirs"),
                                          120000);
        QVERIFY(writer.holding());
        TFMain w;
        QVERIFY(!w.isConnected());
        QCOMPARE(dialogs.texts(DialogKind::Error).size(), 1);
        QVERIFY2(dialogs.texts(DialogKind::Error).first().contains(QStringLiteral("gesperrt")),
                 qPrintable(dialogs.texts(DialogKind::Error).first()));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAction *open1K = w.findChild<QAction *>(QStringLiteral("Rezeptur1K1"));
        TFRezeptur *recipes = nullptr;
        if (refresh) {
            open1K->trigger();
            recipes = w.findChild<TFRezeptur *>();
            QVERIFY(recipes);
            QVERIFY(!recipes->ADOQuery1->isActive());
            QCOMPARE(dialogs.texts(DialogKind::Error).size(), 2);
            QVERIFY2(dialogs.texts(DialogKind::Error).last().contains(QStringLiteral("gesperrt")),
                     qPrintable(dialogs.texts(DialogKind::Error).last()));
        }
        QVERIFY(writer.release());
        if (refresh) {
            auto *button = recipes->findChild<QToolButton *>(QStringLiteral("navRefresh"));
            QVERIFY(button && button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            open1K->trigger();
            recipes = w.findChild<TFRezeptur *>();
            QVERIFY(recipes);
        }
        QVERIFY(recipes->ADOQuery1->isActive());
        QCOMPARE(recipes->ADOQuery1->recordCount(), 2);
        QCOMPARE(dialogs.texts(DialogKind::Error).size(), refresh ? 2 : 1);
        // Set up as any window is, the default total in its box.
        QCOMPARE(recipes->JvEdit1->text(), QString::number(w.state().number(SettingKeys::MengeStartwert)));
    }

    void invalidDatabaseIsReportedAndKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("other format") << QByteArray("Standard Jet DB\0\0\0 not ours", 28);
        QByteArray truncated("SQLite format 3\0", 16);
        truncated.append(QByteArray(40, '\x01'));
        QTest::newRow("truncated") << truncated;
    }

    void invalidDatabaseIsReportedAndKept()
    {
        QFETCH(QByteArray, content);
        QDir().mkpath(dataFolder());
        const QString dbFile = dataFolder() + QStringLiteral("/Velmora.db");
        {
            QFile f(dbFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        makeDatabase(m_program->filePath(QStringLiteral("Velmora.db")), QStringLiteral("shipped"));
        ScriptedDialogs &dialogs = *m_dialogs;
        expectErrorBoxes();
        {
            TFMain w;
            const QStringList errors = dialogs.texts(DialogKind::Error);
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().contains(dbFile), qPrintable(errors.first()));
            QVERIFY(!w.isConnected());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
        }
        QCOMPARE(readAll(dbFile), content);
        QVERIFY(!QFile::exists(dbFile + QStringLiteral("-wal")));
    }

    // A data folder that cannot be created: said once, and the frame is still usable.
    void dataFolderCannotBeCreated()
    {
        makeDatabase(m_program->filePath(QStringLiteral("Velmora.db")), QStringLiteral("shipped"));
        if (!setImmutable(m_home->path(), true))
            QSKIP("chattr +i is not available here");
        ScriptedDialogs &dialogs = *m_dialogs;
        expectErrorBoxes();
        {
            TFMain w;
            const QStringList errors = dialogs.texts(DialogKind::Error);
            QCOMPARE(errors.size(), 1);
            QVERIFY2(
                errors.first().startsWith(
                    QStringLiteral("Datei %1 kann nicht erstellt werden.").arg(dataFolder() + "/Velmora.db")),
                qPrintable(errors.first()));
            QVERIFY(!w.isConnected());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.findChild<QAction *>(QStringLiteral("Farbverbrauch1"))->trigger();
            QCOMPARE(dialogs.texts(DialogKind::Error).size(), 2);
        }
        QVERIFY(setImmutable(m_home->path(), false));
        QVERIFY(!QDir(dataFolder()).exists());
    }

    // A data folder where nothing can be written: the data are shown read-only with the
    // notice, and the database and the settings file stay exactly as they were.
    void writeProtectedDataFolder()
    {
        QDir().mkpath(dataFolder());
        const QString dbFile = dataFolder() + QStringLiteral("/Velmora.db");
        const QString iniFile = dataFolder() + QStringLiteral("/Velmora.ini");
        makeDatabase(dbFile, QStringLiteral("mine"));
        QVERIFY(writeFile(iniFile, "[Test]\nMenge Startwert=250\n\n"));
        const QByteArray dbBefore = readAll(dbFile);
        if (!setImmutable(dataFolder(), true))
            QSKIP("chattr +i is not available here");
        ScriptedDialogs &dialogs = *m_dialogs;
        {
            TFMain w;
            QCOMPARE(dialogs.texts(DialogKind::Error), QStringList());
            QVERIFY(w.isConnected());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTRY_COMPARE(dialogs.texts(DialogKind::Information).size(), 1);
            QVERIFY(
                dialogs.texts(DialogKind::Information).first().contains(QStringLiteral("schreibgeschützt")));
            QCOMPARE(w.state().number(SettingKeys::MengeStartwert), 250);
            w.state().set(SettingKeys::MengeStartwert, 500);
            w.findChild<QAction *>(QStringLiteral("Rezeptur1K1"))->trigger();
            QCOMPARE(w.findChild<TFRezeptur *>()->ADOQuery1->recordCount(), 1);
            QCOMPARE(dialogs.texts(DialogKind::Error), QStringList());
        }
        QVERIFY(setImmutable(dataFolder(), false));
        QCOMPARE(readAll(dbFile), dbBefore);
        QCOMPARE(readAll(iniFile), QByteArray("[Test]\nMenge Startwert=250\n\n"));
        QCOMPARE(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("Velmora.db"), QStringLiteral("Velmora.ini")}));
    }

    // Settings that cannot be written when the program ends (a full disk, here a file-size
    // limit) are said before the program goes, and before any window closes: the user may
    // quit anyway, the file staying as it was, or stay with every window as it was and try
    // again once the disk has room. Unchanged settings need no write and are no reason to ask.
    void settingsThatCannotBeWrittenAtExit_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("quit anyway") << QStringLiteral("quit");
        QTest::newRow("stay, then quit once there is room") << QStringLiteral("stay");
        QTest::newRow("nothing changed") << QStringLiteral("unchanged");
    }

    void settingsThatCannotBeWrittenAtExit()
    {
        QFETCH(QString, what);
        QDir().mkpath(dataFolder());
        makeDatabase(dataFolder() + QStringLiteral("/Velmora.db"), QStringLiteral("mine"));
        const QString iniFile = dataFolder() + QStringLiteral("/Velmora.ini");
        if (what == QLatin1String("unchanged")) {
            // A run that ended normally leaves the file as a later unchanged run would write it.
            TFMain w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.state().set(SettingKeys::MengeStartwert, 250);
            // Within the test screen, so the next run puts it back the same.
            w.resize(600, 500);
            QVERIFY(w.close());
        } else {
            QVERIFY(writeFile(iniFile, "[Test]\nMenge Startwert=250\n\n"));
        }
        const QByteArray before = readAll(iniFile);

        rlimit oldLimit{};
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
        const auto unlimited = [&] { setrlimit(RLIMIT_FSIZE, &oldLimit); };
        const auto restore = qScopeGuard([&] {
            unlimited();
            signal(SIGXFSZ, oldSignal);
        });
        ScriptedDialogs &dialogs = *m_dialogs;
        {
            TFMain w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(w.state().number(SettingKeys::MengeStartwert), 250);
            QPointer<TFRezeptur> recipes;
            if (what != QLatin1String("unchanged")) {
                w.state().set(SettingKeys::MengeStartwert, 500);
                w.findChild<QAction *>(QStringLiteral("Rezeptur1K1"))->trigger();
                recipes = w.findChild<TFRezeptur *>();
                QVERIFY(recipes);
            }
            rlimit limit = oldLimit;
            limit.rlim_cur = 16;
            QVERIFY(setrlimit(RLIMIT_FSIZE, &limit) == 0);
            dialogs.confirmAnswers << (what == QLatin1String("quit"));
            const bool closed = w.close();
            if (what == QLatin1String("unchanged")) {
                QVERIFY(closed);
                QCOMPARE(dialogs.texts(DialogKind::Confirm), QStringList());
            } else {
                const QStringList asked = dialogs.texts(DialogKind::Confirm);
                QCOMPARE(asked.size(), 1);
                QVERIFY2(asked.first().startsWith(QStringLiteral("Die Einstellungen konnten nicht in %1 "
                                                                 "gespeichert werden")
                                                      .arg(QDir::toNativeSeparators(iniFile))) &&
                             asked.first().endsWith(QStringLiteral("Programm trotzdem beenden?")),
                         qPrintable(asked.first()));
                QCOMPARE(closed, what == QLatin1String("quit"));
                QCOMPARE(readAll(iniFile), before);
            }
            if (what == QLatin1String("stay")) {
                QVERIFY(w.isVisible());
                QVERIFY(recipes && recipes->isVisible());
                QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
                unlimited();
                QVERIFY(w.close());
                QCOMPARE(dialogs.texts(DialogKind::Confirm).size(), 1);
                QVERIFY2(readAll(iniFile).contains("Menge Startwert=500"), readAll(iniFile).constData());
                QVERIFY2(readAll(iniFile).contains("[Rezeptur1K]"), readAll(iniFile).constData());
            }
        }
        unlimited();
        if (what != QLatin1String("stay"))
            QCOMPARE(readAll(iniFile), before);
        QCOMPARE(dialogs.texts(DialogKind::Error), QStringList());
    }

    // Settings that choose a server the program cannot use: one question, whether to go on
    // with the local database. Yes opens it as ever and the status line says so; No ends the
    // run having written nothing, neither the local copy nor the settings.
    void serverUnavailableAsksOnce_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<bool>("goOn");
        QTest::addColumn<QString>("starts"); // how the question starts
        QTest::addColumn<QString>("reason"); // a part of the reason it gives
        QTest::addColumn<bool>("english");
        const QString server =
            QStringLiteral("Die Datenbank auf dem Server (%1) kann nicht geöffnet werden: ");
        const QString settings =
            QStringLiteral("Die in den Einstellungen gewählte Datenbank kann nicht geöffnet werden: ");
        for (bool goOn : {true, false}) {
            const char *answer = goOn ? "yes" : "no";
            QTest::addRow("no such service, %s", answer)
                << QByteArray("[Datenbank]\nTreiber=QPSQL\nDienst=gibtsnicht\n\n") << goOn
                << server.arg(QStringLiteral("service=gibtsnicht")) << QStringLiteral("gibtsnicht") << false;
            QTest::addRow("password in the settings, %s", answer)
                << QByteArray("[Datenbank]\nTreiber=QPSQL\nVerbindung=host=localhost password=geheim\n\n")
                << goOn << settings << QStringLiteral("enthält ein Passwort") << false;
            QTest::addRow("unreadable URI with a password, %s", answer)
                << QByteArray(
                       "[Datenbank]\nTreiber=QPSQL\nVerbindung=postgresql://velmora:S3cretPW%zz@/velmora\n\n")
                << goOn << settings << QStringLiteral("enthält ein Passwort") << false;
            QTest::addRow("unknown driver, %s", answer)
                << QByteArray("[Datenbank]\nTreiber=QODBC\n\n") << goOn << settings
                << QStringLiteral("Der Datenbanktreiber \"QODBC\"") << false;
        }
        // The reason too is in the language the user chose, not only the question.
        QTest::addRow("no such service, English, no")
            << QByteArray("[Datenbank]\nTreiber=QPSQL\nDienst=gibtsnicht\n\n") << false
            << QStringLiteral("The database on the server (service=gibtsnicht) cannot be opened: ")
            << QStringLiteral("gibtsnicht") << true;
    }

    void serverUnavailableAsksOnce()
    {
        QFETCH(QByteArray, section);
        QFETCH(bool, goOn);
        QFETCH(QString, starts);
        QFETCH(QString, reason);
        QFETCH(bool, english);
        QVERIFY(QDir(m_program->path()).mkpath(QStringLiteral("resdll")));
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_BUILD_DIR "/resdll/velmora_en.qm"),
                            m_program->filePath(QStringLiteral("resdll/velmora_en.qm"))));
        QVERIFY(writeFile(m_home->filePath(QStringLiteral("pg_service.conf")),
                          "[anderer]\nhost=/nowhere\ndbname=velmora\n"));
        makeDatabase(m_program->filePath(QStringLiteral("Velmora.db")), QStringLiteral("shipped"));
        QDir().mkpath(dataFolder());
        const QString iniFile = dataFolder() + QStringLiteral("/Velmora.ini");
        const QByteArray ini =
            QByteArray("[Test]\nMenge Startwert=250\n") + (english ? "Sprache=1\n" : "") + "\n" + section;
        QVERIFY(writeFile(iniFile, ini));
        ScriptedDialogs &dialogs = *m_dialogs;
        dialogs.confirmAnswers << goOn;
        {
            TFMain w;
            QCOMPARE(dialogs.shown.size(), 1);
            const ScriptedDialogs::Shown asked = dialogs.shown.first();
            QCOMPARE(asked.kind, DialogKind::Confirm);
            QCOMPARE(asked.buttons, Dialogs::ConfirmButtons::YesNoDefaultYes);
            QVERIFY2(asked.text.startsWith(starts) && asked.text.contains(reason) &&
                         asked.text.endsWith(
                             english ? QStringLiteral("\n\nContinue with the local database?")
                                     : QStringLiteral("\n\nMit der lokalen Datenbank weiterarbeiten?")),
                     qPrintable(asked.text));
            for (const char *secret : {"geheim", "S3cretPW"})
                QVERIFY2(!asked.text.contains(QLatin1String(secret)), qPrintable(asked.text));
            QCOMPARE(w.isConnected(), goOn);
            QCOMPARE(w.endsAtStart(), !goOn);
            auto *label = w.findChild<QLabel *>(QStringLiteral("DatabaseLabel"));
            if (goOn) {
                QCOMPARE(Sql::backendOf(Database::connection()), Sql::Backend::SQLite);
                QCOMPARE(firstRecipe(), QStringLiteral("shipped"));
                w.show();
                QVERIFY(QTest::qWaitForWindowExposed(&w));
                QCOMPARE(w.state().number(SettingKeys::MengeStartwert), 250);
                QVERIFY(label->isVisible());
                QCOMPARE(label->text(), QStringLiteral("Lokale Datenbank (Server nicht erreichbar)"));
                QVERIFY(!w.state().changeListener()->isListening());
            } else {
                QVERIFY(!Database::connection().isValid());
            }
            QCOMPARE(dialogs.shown.size(), 1);
        }
        if (!goOn) {
            QCOMPARE(readAll(iniFile), ini);
            // Besides the settings only the folder's lock, an empty file made once.
            QCOMPARE(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden),
                     (QStringList{QStringLiteral("Velmora.ini"), QStringLiteral("Velmora.lock")}));
        }
    }

    // The local file by default: no question, nothing named in the status line.
    void localDatabaseIsNotNamed()
    {
        makeDatabase(m_program->filePath(QStringLiteral("Velmora.db")), QStringLiteral("shipped"));
        ScriptedDialogs &dialogs = *m_dialogs;
        TFMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(dialogs.shown.size(), 0);
        QVERIFY(!w.findChild<QLabel *>(QStringLiteral("DatabaseLabel"))->isVisible());
        QVERIFY(!w.state().changeListener()->isListening());
    }

    // The program started while it already runs for this user: the second start says so, in
    // the language the user chose, opens nothing, writes nothing and ends. Once the first run
    // is gone, killed without cleaning up, the next start goes ahead.
    void secondRunWhileOneRuns_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("says");
        QTest::newRow("German") << QByteArray("[Test]\nMenge Startwert=250\n\n")
                                << QStringLiteral("Velmora läuft bereits. Bitte arbeiten Sie im "
                                                  "geöffneten Programmfenster weiter.");
        QTest::newRow("English") << QByteArray("[Test]\nMenge Startwert=250\nSprache=1\n\n")
                                 << QStringLiteral("Velmora is already running. Please carry on in "
                                                   "the open program window.");
        // Unreadable language values leave the notice German rather than failing twice.
        QTest::newRow("bad language") << QByteArray("[Test]\nSprache=x\n\n")
                                      << QStringLiteral("Velmora läuft bereits. Bitte arbeiten Sie "
                                                        "im geöffneten Programmfenster weiter.");
    }

    void secondRunWhileOneRuns()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, says);
        QVERIFY(QDir(m_program->path()).mkpath(QStringLiteral("resdll")));
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_BUILD_DIR "/resdll/velmora_en.qm"),
                            m_program->filePath(QStringLiteral("resdll/velmora_en.qm"))));
        QDir().mkpath(dataFolder());
        const QString dbFile = dataFolder() + QStringLiteral("/Velmora.db");
        const QString iniFile = dataFolder() + QStringLiteral("/Velmora.ini");
        makeDatabase(dbFile, QStringLiteral("mine"));
        QVERIFY(writeFile(iniFile, ini));
        const QByteArray dbBefore = readAll(dbFile);

        QProcess first;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home->path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        first.setProcessEnvironment(env);
        first.start(QStringLiteral(VELMORA_BUILD_DIR "/Velmora"), {});
        QVERIFY(first.waitForStarted());
        // The first run has claimed the folder once its lock is there.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dataFolder() + QStringLiteral("/Velmora.lock")), 60000);

        {
            ScriptedDialogs &dialogs = *m_dialogs;
            TFMain w;
            QCOMPARE(dialogs.texts(DialogKind::Error), QStringList{says});
            QVERIFY(w.isSecondRun());
            QVERIFY(!w.isConnected());
            // Asked to close anyway, it has nothing to save and asks nothing.
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(w.close());
            QCOMPARE(dialogs.texts(DialogKind::Confirm), QStringList());
            // Said as expected: the next run starts with nothing shown.
            dialogs.clear();
        }
        QCOMPARE(readAll(iniFile), ini);
        QCOMPARE(readAll(dbFile), dbBefore);
        QCOMPARE(first.state(), QProcess::Running);

        first.kill();
        QVERIFY(first.waitForFinished());
        {
            ScriptedDialogs &dialogs = *m_dialogs;
            TFMain w;
            QCOMPARE(dialogs.texts(DialogKind::Error), QStringList());
            QVERIFY(w.isConnected());
            QVERIFY(!w.isSecondRun());
            QCOMPARE(firstRecipe(), QStringLiteral("mine"));
        }
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
