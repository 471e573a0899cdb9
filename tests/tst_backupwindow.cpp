// The safety copies in the program: the day's first copy at start, the copy before the
// options window's purge, and the window "Sicherung wiederherstellen" with its list and the
// way back, scripted and with real boxes and focus.
#include "core/backup/backupfile.h"
#include "core/backup/dailycopy.h"
#include "core/backup/safetycopy.h"
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/sql/sql.h"
#include "gui/app/tfmain.h"
#include "gui/backup/tfsicherungen.h"
#include "gui/options/tfoptionen.h"
#include "gui/recipes/tfrezeptur.h"
#include "gui/shell/windowregistry.h"
#include "support/framefixture.h"
#include "support/realdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <csignal>
#include <memory>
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

// Real boxes closed by the timer, with the questions they asked written down.
class AskingRealDialogs : public RealDialogs
{
public:
    QStringList asked;
    bool confirm(QWidget *parent, const QString &text, ConfirmButtons buttons) override
    {
        asked << text;
        return DesktopDialogs::confirm(parent, text, buttons);
    }
};

// Puts the scripted dialogs back when a test that used real ones ends, also on failure.
struct RestoreDialogs
{
    Dialogs *scripted;
    ~RestoreDialogs() { Dialogs::setInstance(scripted); }
};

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

    // The window lists the copies, newest first, with what each holds; the copy before a
    // purge brings the recipes back after one question, and an open recipe window shows them
    // again. A file that cannot be restored is refused before any question.
    void restoreFromTheWindow_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("answer");
        QTest::newRow("the copy before the purge") << "purge" << true;
        QTest::newRow("answered No") << "purge" << false;
        QTest::newRow("a copy that is no database") << "damaged" << true;
    }

    void restoreFromTheWindow()
    {
        QFETCH(QString, choice);
        QFETCH(bool, answer);
        start();
        const qint64 recipes = rowsIn(QStringLiteral("T_Farben"));
        auto *recipeWindow = m_frame->open<TFRezeptur>("Rezeptur1K1");
        QVERIFY(recipeWindow);
        const int shown = recipeWindow->ADOQuery1->recordCount();
        QVERIFY(shown > 0);
        purgeRecipes();
        QTRY_COMPARE(recipeWindow->ADOQuery1->recordCount(), 0);
        if (choice == QLatin1String("damaged")) {
            QFile f(QDir(folder()).filePath(QStringLiteral("Velmora_2099-01-01_08-00-00_taeglich.db")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keine Datenbank");
        }
        m_dialogs->clear();
        // What the copy before the purge holds, as the copy of the day does.
        const BackupFile::Contents held =
            BackupFile::check(SafetyCopy::list(folder()).at(choice == QLatin1String("damaged") ? 1 : 0).path,
                              BackupFile::Check::Tables);

        QStringList rows;
        m_dialogs->confirmAnswers << answer;
        m_dialogs->modalHandlers << [&](QDialog *dialog) {
            auto *w = qobject_cast<TFSicherungen *>(dialog);
            if (!w)
                return int(QDialog::Rejected);
            for (int i = 0; i < w->ListSicherungen->topLevelItemCount(); ++i) {
                QStringList cells;
                for (int c = TFSicherungen::Anlass; c < TFSicherungen::Columns; ++c)
                    if (c != TFSicherungen::Groesse)
                        cells << w->ListSicherungen->topLevelItem(i)->text(c);
                rows << cells.join(QLatin1Char('|'));
            }
            // The newest is chosen at the start.
            if (w->ListSicherungen->currentItem() != w->ListSicherungen->topLevelItem(0))
                return int(QDialog::Rejected);
            QTest::mouseClick(w->ButtonWiederherstellen, Qt::LeftButton);
            return w->result();
        };
        m_frame->action("SicherungWiederherstellen1")->trigger();
        QCOMPARE(WindowRegistry::window(Slot::Sicherungen), nullptr);

        QStringList expectedRows;
        if (choice == QLatin1String("damaged"))
            expectedRows << QStringLiteral("Tägliche Sicherung (nicht lesbar)|–|–|–|–");
        expectedRows << QStringLiteral("Vor dem Löschen der Rezepturen|%1|%2|%3|%4")
                            .arg(held.recipes1K)
                            .arg(held.recipes2K)
                            .arg(held.ownRecipes)
                            .arg(held.consumption);
        expectedRows << QStringLiteral("Tägliche Sicherung|%1|%2|%3|%4")
                            .arg(held.recipes1K)
                            .arg(held.recipes2K)
                            .arg(held.ownRecipes)
                            .arg(held.consumption);
        QCOMPARE(rows, expectedRows);

        if (choice == QLatin1String("damaged")) {
            const QString path = QDir::toNativeSeparators(SafetyCopy::list(folder()).first().path);
            QCOMPARE(m_dialogs->texts(DialogKind::Error),
                     QStringList{
                         QStringLiteral("Die Sicherung %1 kann nicht wiederhergestellt werden: Die Datei ist "
                                        "keine Datenbank.\nDie Daten sind unverändert.")
                             .arg(path)});
            QCOMPARE(m_dialogs->texts(DialogKind::Confirm), QStringList());
            QCOMPARE(rowsIn(QStringLiteral("T_Farben")), 0);
            m_dialogs->shown.clear();
            return;
        }
        const QStringList asked = m_dialogs->texts(DialogKind::Confirm);
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().startsWith(
                     QStringLiteral("Die Daten auf den Stand der Sicherung vom %1 (Vor dem "
                                    "Löschen der Rezepturen) zurücksetzen?")
                         .arg(SafetyCopy::timeText(SafetyCopy::list(folder()).at(answer ? 1 : 0).made))),
                 qPrintable(asked.first()));
        if (!answer) {
            QCOMPARE(rowsIn(QStringLiteral("T_Farben")), 0);
            QCOMPARE(m_dialogs->texts(DialogKind::Information), QStringList());
            QCOMPARE(SafetyCopy::list(folder()).size(), 2);
            return;
        }
        QCOMPARE(rowsIn(QStringLiteral("T_Farben")), recipes);
        QTRY_COMPARE(recipeWindow->ADOQuery1->recordCount(), shown);
        const QList<SafetyCopy::Copy> copies = SafetyCopy::list(folder());
        QCOMPARE(copies.first().reason, SafetyCopy::Reason::Restore);
        QCOMPARE(
            m_dialogs->texts(DialogKind::Information),
            QStringList{QStringLiteral("Die Daten sind auf dem Stand vom %1 wiederhergestellt.\nDer Stand "
                                       "davor ist gesichert in %2.")
                            .arg(SafetyCopy::timeText(copies.at(1).made),
                                 QDir::toNativeSeparators(copies.first().path))});
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList());
    }

    // The real window from the menu, with real focus and a real question: the list has the
    // keyboard, Enter restores the copy chosen with the arrow keys, and the question's
    // default is No, so a slip of the Enter key changes nothing.
    void realWindowTakesTheKeyboard()
    {
        start();
        purgeRecipes();
        QCOMPARE(rowsIn(QStringLiteral("T_Farben")), 0);
        m_frame->main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame->main));
        DesktopDialogs desktop;
        const RestoreDialogs restore{m_dialogs};
        Dialogs::setInstance(&desktop);
        std::unique_ptr<AskingRealDialogs> real;
        bool listFocused = false;
        QString chosen;

        // Acts as the user once the window runs modally; real boxes only from the Enter
        // on, since their timer closes the window too.
        QTimer user;
        user.setInterval(5);
        connect(&user, &QTimer::timeout, this, [&] {
            auto *w = qobject_cast<TFSicherungen *>(QApplication::activeModalWidget());
            if (!w || !w->isVisible())
                return;
            user.stop();
            listFocused = QTest::qWaitFor([w] { return w->ListSicherungen->hasFocus(); });
            QTest::keyClick(w->ListSicherungen, Qt::Key_Down);
            chosen = w->ListSicherungen->currentItem()->text(TFSicherungen::Anlass);
            real = std::make_unique<AskingRealDialogs>();
            QTest::keyClick(w->ListSicherungen, Qt::Key_Return);
        });
        user.start();
        m_frame->action("SicherungWiederherstellen1")->trigger();
        QTRY_VERIFY(!QApplication::activeModalWidget());

        QVERIFY(listFocused);
        QCOMPARE(chosen, QStringLiteral("Tägliche Sicherung"));
        QVERIFY(real);
        QCOMPARE(real->asked.size(), 1);
        QVERIFY2(real->asked.first().contains(QStringLiteral("(Tägliche Sicherung) zurücksetzen?")),
                 qPrintable(real->asked.first()));
        QCOMPARE(real->errors, QStringList());
        // The question, then the window itself.
        QCOMPARE(real->modalsClosed, 2);
        QCOMPARE(rowsIn(QStringLiteral("T_Farben")), 0);
        QCOMPARE(SafetyCopy::list(folder()).size(), 2);
    }
};

QTEST_MAIN(TestBackupWindow)
#include "tst_backupwindow.moc"
