#include "core/database/database.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/settings/inistore.h"
#include "core/text/numbertext.h"
#include "gui/app/tfmain.h"
#include "gui/consumption/tffarbverbrauch.h"
#include "gui/options/tfauftragetikett.h"
#include "gui/options/tfoptionen.h"
#include "gui/recipes/tfrezeptur.h"
#include "gui/recipes/tfrezeptureigen.h"
#include "gui/shell/windowregistry.h"
#include "support/guisuite.h"
#include "support/realdialogs.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// The options window: the default total, the password and the two purges, over a small
// database whose three tables all hold rows.
class TestOptions : public GuiSuite
{
    Q_OBJECT

    QTemporaryDir *m_program = nullptr;
    std::unique_ptr<TFOptionen> m_window;

    static constexpr int StandardRecipes = 5;
    static constexpr int OwnRecipes = 2;
    static constexpr int Meshes = 4;

    static void fill(QSqlDatabase &db)
    {
        TestSupport::fillFiveRecipes(db);
        TestSupport::fillMeshes(db, Meshes, 2);
        for (const char *name : {"Eigenes Rot", "Eigenes Blau"}) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO T_FarbenEigen (Rezeptname, Farbtyp) VALUES (?, '1K')"));
            q.addBindValue(QString::fromLatin1(name));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
    }

    // Rows of the standard recipes, the own recipes and the consumption data.
    static QList<int> rowCounts()
    {
        QList<int> counts;
        for (const Tables::Table *t :
             {&Tables::standardRecipes(), &Tables::ownRecipes(), &Tables::consumption()}) {
            QSqlQuery q(Database::connection());
            if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(t->name)) || !q.next())
                return {};
            counts << q.value(0).toInt();
        }
        return counts;
    }

    static QList<int> allRows() { return {StandardRecipes, OwnRecipes, Meshes}; }

    // The window on its own, shown without a modal loop.
    TFOptionen *openWindow()
    {
        m_window = std::make_unique<TFOptionen>(m_main->state(), m_main);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("the options window was not shown");
        return m_window.get();
    }

    static void type(TFOptionen *w, const QString &text)
    {
        w->Edit1->selectAll();
        QTest::keyClick(w->Edit1, Qt::Key_Delete);
        QTest::keyClicks(w->Edit1, text);
    }

    void reveal(TFOptionen *w)
    {
        m_dialogs->inputAnswers << QStringLiteral("QAVE5173");
        QTest::mouseDClick(w->Label1, Qt::LeftButton);
        QVERIFY(w->ButtonRezeptur->isVisible());
        QVERIFY(w->ButtonFarbverbrauch->isVisible());
        m_dialogs->clear();
    }

    static bool purgeButtonsHidden(TFOptionen *w)
    {
        return !w->ButtonRezeptur->isVisible() && !w->ButtonFarbverbrauch->isVisible();
    }

    // Puts the scripted dialogs back when a test that used real ones ends, also on failure.
    struct RestoreDialogs
    {
        Dialogs *scripted;
        ~RestoreDialogs() { Dialogs::setInstance(scripted); }
    };

    static QString integerError(const QString &text)
    {
        return QStringLiteral("''%1'' ist kein gültiger Integer-Wert").arg(text);
    }

    void beforeStart() override { NumberText::setDecimalSeparator(QLatin1Char(',')); }
    // After the first show, which reads the stored settings.
    void afterStart() override { m_main->state().set(SettingKeys::MengeStartwert, 1000); }
    void beforeEnd() override { m_window.reset(); }

private slots:
    void initTestCase()
    {
        m_program = new QTemporaryDir;
        TestSupport::createDatabaseFile(m_program->filePath(QStringLiteral("Velmora.db")), fill);
        // Every test starts from the program's own database: purges do not carry over.
        setProgramFolder(m_program->path());
    }

    void cleanupTestCase() { delete m_program; }

    void startsWithTheDefaultTotalInTheBox()
    {
        m_main->state().set(SettingKeys::MengeStartwert, -5);
        TFOptionen *w = openWindow();
        QCOMPARE(w->objectName(), QStringLiteral("FOptionen"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Optionen"));
        QCOMPARE(w->Edit1->text(), QStringLiteral("-5"));
        // Typing replaces it.
        QCOMPARE(w->Edit1->selectedText(), QStringLiteral("-5"));
        w->activateWindow();
        QTRY_VERIFY(w->Edit1->hasFocus());
        QVERIFY(purgeButtonsHidden(w));
    }

    void typedCharactersAreFiltered()
    {
        TFOptionen *w = openWindow();
        type(w, QStringLiteral("1a2.3,4 +"));
        QCOMPARE(w->Edit1->text(), QStringLiteral("123,4"));
        QCOMPARE(m_dialogs->beeps, 4);
    }

    void okStoresAWholeNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("negative") << "-5" << -5;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
    }

    void okStoresAWholeNumber()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        TFOptionen *w = openWindow();
        type(w, typed);
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QCOMPARE(m_main->state().number(SettingKeys::MengeStartwert), stored);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(m_dialogs->beeps, 0);
    }

    // The conversion error is shown, the old value stays, and the window closes as after OK.
    void okRefusesWhatIsNoWholeNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("lone minus") << "-";
        QTest::newRow("decimal") << "1,5";
        QTest::newRow("minus after") << "5-";
        QTest::newRow("one above the range") << "2147483648";
        QTest::newRow("one below the range") << "-2147483649";
    }

    void okRefusesWhatIsNoWholeNumber()
    {
        QFETCH(QString, typed);
        TFOptionen *w = openWindow();
        type(w, typed);
        QCOMPARE(w->Edit1->text(), typed);
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList{integerError(typed)});
        QCOMPARE(m_main->state().number(SettingKeys::MengeStartwert), 1000);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
        m_dialogs->clear();
    }

    // Enter in the box presses OK like in any dialog; it is not refused as a character.
    void enterPressesOk()
    {
        TFOptionen *w = openWindow();
        type(w, QStringLiteral("250"));
        QTest::keyClick(w->Edit1, Qt::Key_Return);
        QCOMPARE(m_main->state().number(SettingKeys::MengeStartwert), 250);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(m_dialogs->beeps, 0);
    }

    void cancelStoresNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("button") << false;
        QTest::newRow("escape") << true;
    }

    void cancelStoresNothing()
    {
        QFETCH(bool, escape);
        TFOptionen *w = openWindow();
        type(w, QStringLiteral("250"));
        if (escape)
            QTest::keyClick(w->Edit1, Qt::Key_Escape);
        else
            QTest::mouseClick(w->JvBitBtn2, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QCOMPARE(m_main->state().number(SettingKeys::MengeStartwert), 1000);
        QCOMPARE(m_dialogs->beeps, 0);
    }

    // Only the exact password reveals the buttons; anything else shows nothing at all.
    void passwordRevealsThePurgeButtons_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("revealed");
        QTest::newRow("exact") << "QAVE5173" << false << true;
        QTest::newRow("lower case") << "qave5173" << false << false;
        QTest::newRow("blank before") << " QAVE5173" << false << false;
        QTest::newRow("blank after") << "QAVE5173 " << false << false;
        QTest::newRow("wrong digit") << "QAVE5174" << false << false;
        QTest::newRow("too short") << "QAVE517" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("cancelled") << "" << true << false;
    }

    void passwordRevealsThePurgeButtons()
    {
        QFETCH(QString, answer);
        QFETCH(bool, cancelled);
        QFETCH(bool, revealed);
        TFOptionen *w = openWindow();
        m_dialogs->inputAnswers << (cancelled ? std::nullopt : std::optional<QString>(answer));
        QTest::mouseDClick(w->Label1, Qt::LeftButton);

        QCOMPARE(m_dialogs->shown.size(), 1);
        const ScriptedDialogs::Shown asked = m_dialogs->shown.first();
        QCOMPARE(asked.kind, DialogKind::Input);
        QCOMPARE(asked.caption, QStringLiteral("Abfrage"));
        QCOMPARE(asked.text, QStringLiteral("Bitte geben Sie das Passwort ein!"));
        QVERIFY(asked.password);
        QCOMPARE(w->ButtonRezeptur->isVisible(), revealed);
        QCOMPARE(w->ButtonFarbverbrauch->isVisible(), revealed);
        QVERIFY(w->isVisible());

        // The user may try again.
        m_dialogs->inputAnswers << QStringLiteral("QAVE5173");
        QTest::mouseDClick(w->Label1, Qt::LeftButton);
        QVERIFY(!purgeButtonsHidden(w));
        QCOMPARE(m_dialogs->shown.size(), 2);
    }

    // The real input box hides what is typed.
    void passwordIsNotEchoed()
    {
        TFOptionen *w = openWindow();
        DesktopDialogs desktop;
        const RestoreDialogs restore(m_dialogs);
        Dialogs::setInstance(&desktop);
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        QString title;
        QString shownText;
        QTimer typist;
        typist.setInterval(5);
        connect(&typist, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            typist.stop();
            echo = box->textEchoMode();
            title = box->windowTitle();
            auto *line = box->findChild<QLineEdit *>();
            QTest::keyClicks(line, QStringLiteral("QAVE5173"));
            shownText = line->displayText();
            QTest::keyClick(line, Qt::Key_Return);
        });
        typist.start();
        QTest::mouseDClick(w->Label1, Qt::LeftButton);

        QCOMPARE(title, QStringLiteral("Abfrage"));
        QCOMPARE(echo, QLineEdit::Password);
        QVERIFY(!shownText.contains(QStringLiteral("QAVE5173")));
        QVERIFY(!purgeButtonsHidden(w));
    }

    // Each purge empties its own table after a Yes and nothing else; No deletes nothing.
    // Cancel afterwards does not bring anything back.
    void purge_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QList<int>>("rows");
        const QString recipes = QStringLiteral("Wollen Sie die Rezepturen löschen?");
        const QString consumption = QStringLiteral("Wollen Sie die Farbverbrauchsdaten löschen?");
        QTest::newRow("recipes, yes")
            << "ButtonRezeptur" << true << recipes << QList<int>{0, OwnRecipes, Meshes};
        QTest::newRow("recipes, no") << "ButtonRezeptur" << false << recipes << allRows();
        QTest::newRow("consumption, yes")
            << "ButtonFarbverbrauch" << true << consumption << QList<int>{StandardRecipes, OwnRecipes, 0};
        QTest::newRow("consumption, no") << "ButtonFarbverbrauch" << false << consumption << allRows();
    }

    void purge()
    {
        QFETCH(QString, button);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        QFETCH(QList<int>, rows);
        TFOptionen *w = openWindow();
        reveal(w);
        QCOMPARE(rowCounts(), allRows());
        m_dialogs->confirmAnswers << yes;
        QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);

        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.first().kind, DialogKind::Confirm);
        QCOMPARE(m_dialogs->shown.first().text, question);
        QCOMPARE(m_dialogs->shown.first().buttons, Dialogs::ConfirmButtons::YesNo);
        QCOMPARE(rowCounts(), rows);
        QVERIFY(w->isVisible());

        QTest::mouseClick(w->JvBitBtn2, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(rowCounts(), rows);
        QCOMPARE(m_main->state().number(SettingKeys::MengeStartwert), 1000);
    }

    void purgingAnEmptyTableIsSilent_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("table");
        QTest::newRow("recipes") << "ButtonRezeptur" << Tables::standardRecipes().name;
        QTest::newRow("consumption") << "ButtonFarbverbrauch" << Tables::consumption().name;
    }

    void purgingAnEmptyTableIsSilent()
    {
        QFETCH(QString, button);
        QFETCH(QString, table);
        QSqlQuery q(Database::connection());
        QVERIFY(q.exec(QStringLiteral("DELETE FROM %1").arg(table)));
        TFOptionen *w = openWindow();
        reveal(w);
        m_dialogs->confirmAnswers << true;
        QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(m_dialogs->shown.size(), 1); // the question only
        QCOMPARE(m_dialogs->shown.first().kind, DialogKind::Confirm);
        QVERIFY(w->isVisible());
        QCOMPARE(rowCounts().value(1), OwnRecipes);
    }

    // A database that refuses the purge: its error is shown, nothing is deleted and the
    // window stays open.
    void refusedPurgeIsShownAndTheWindowStays()
    {
        m_frame->stop();
        TestSupport::markFormatReadOnly(FrameFixture::dataFolder() + QStringLiteral("/Velmora.db"));
        m_frame->start();
        m_main = m_frame->main;
        m_main->state().set(SettingKeys::MengeStartwert, 1000);
        QTRY_COMPARE(m_dialogs->texts(DialogKind::Information).size(), 1); // said once at start
        m_dialogs->clear();

        TFOptionen *w = openWindow();
        reveal(w);
        m_dialogs->confirmAnswers << true;
        QTest::mouseClick(w->ButtonRezeptur, Qt::LeftButton);
        const QStringList errors = m_dialogs->texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("readonly")), qPrintable(errors.first()));
        QVERIFY(w->isVisible());
        QVERIFY(!purgeButtonsHidden(w));
        QCOMPARE(rowCounts(), allRows());
        m_dialogs->clear();
    }

    // The menu command runs a new window each time, centred over the frame, with the
    // buttons hidden again, and frees it afterwards.
    void menuOpensANewWindowEachTime()
    {
        QVERIFY(m_frame->action("Optionen1")->isEnabled());
        QPointer<QDialog> first;
        bool hiddenAtStart = false;
        bool inSlot = false;
        bool revealed = false;
        QPoint offCentre;
        QPoint frame;
        m_dialogs->modalHandlers << [&](QDialog *d) {
            auto *w = qobject_cast<TFOptionen *>(d);
            first = w;
            inSlot = WindowRegistry::window(Slot::Optionen) == w;
            w->show();
            offCentre = w->geometry().center() - m_main->geometry().center();
            frame = w->geometry().topLeft() - w->frameGeometry().topLeft();
            hiddenAtStart = purgeButtonsHidden(w);
            m_dialogs->inputAnswers << QStringLiteral("QAVE5173");
            QTest::mouseDClick(w->Label1, Qt::LeftButton);
            revealed = !purgeButtonsHidden(w);
            QTest::mouseClick(w->JvBitBtn2, Qt::LeftButton);
            return w->result();
        };
        m_frame->action("Optionen1")->trigger();
        QVERIFY(inSlot);
        QVERIFY(hiddenAtStart);
        QVERIFY(revealed);
        // Placed by its frame's corner, so off by no more than the frame's width.
        QVERIFY2(qAbs(offCentre.x()) <= frame.x() + 1 && qAbs(offCentre.y()) <= frame.y() + 1,
                 qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
        QVERIFY(first.isNull());
        QCOMPARE(WindowRegistry::window(Slot::Optionen), nullptr);

        QPointer<QDialog> second;
        bool hiddenAgain = false;
        m_dialogs->modalHandlers << [&](QDialog *d) {
            second = d;
            d->show();
            hiddenAgain = purgeButtonsHidden(qobject_cast<TFOptionen *>(d));
            return int(QDialog::Rejected);
        };
        m_frame->action("Optionen1")->trigger();
        QVERIFY(hiddenAgain);
        QVERIFY(second.isNull());
        QCOMPARE(m_dialogs->texts(DialogKind::Modal), (QStringList{"FOptionen", "FOptionen"}));
    }

    // Windows opened afterwards start with the new total; those already open keep theirs.
    // The value reaches the settings file when the program ends and comes back next time.
    void newTotalReachesLaterWindowsAndTheSettingsFile()
    {
        auto *before = m_frame->open<TFRezeptur>("Rezeptur1K1");
        QCOMPARE(before->JvEdit1->text(), QStringLiteral("1000"));
        m_dialogs->modalHandlers << [&](QDialog *d) {
            auto *w = qobject_cast<TFOptionen *>(d);
            w->show();
            type(w, QStringLiteral("-5"));
            QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
            return w->result();
        };
        m_frame->action("Optionen1")->trigger();
        QCOMPARE(m_main->state().number(SettingKeys::MengeStartwert), -5);
        QCOMPARE(before->JvEdit1->text(), QStringLiteral("1000"));

        QCOMPARE(m_frame->open<TFRezeptur>("Rezeptur2K1")->JvEdit1->text(), QStringLiteral("-5"));
        QCOMPARE(m_frame->open<TFRezepturEigen>("EigeneRezeptur1")->JvEdit1->text(), QStringLiteral("-5"));
        auto *consumption = m_frame->open<TFFarbverbrauch>("Farbverbrauch1");
        QCOMPARE(consumption->JvEdit1->text(), QStringLiteral("-5"));
        QCOMPARE(consumption->JvME_Menge1->text(), QString()); // a negative area computes nothing

        m_frame->stop();
        m_main = nullptr;
        IniStore store;
        QVERIFY(store.setFileName(FrameFixture::dataFolder() + QStringLiteral("/Velmora.ini")));
        QCOMPARE(store.readString(QStringLiteral("Test\\Menge Startwert")), QStringLiteral("-5"));

        m_frame->start();
        QCOMPARE(m_frame->main->state().number(SettingKeys::MengeStartwert), -5);
    }

    // The real dialog from the menu, a real error box closed by a timer and real focus: a
    // refused total shows one error box, the window closes, and the program goes on.
    void realDialogWithAnErrorOnOk()
    {
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main));
        DesktopDialogs desktop;
        const RestoreDialogs restore(m_dialogs);
        Dialogs::setInstance(&desktop);
        std::unique_ptr<RealDialogs> real;
        QPointer<TFOptionen> seen;
        bool focusedAtStart = false;
        bool focusedByClick = false;

        // Acts as the user once the window runs modally. Real boxes, closed by the timer,
        // only from the OK click on: the timer would close the window itself too.
        QTimer user;
        user.setInterval(5);
        connect(&user, &QTimer::timeout, this, [&] {
            auto *w = qobject_cast<TFOptionen *>(QApplication::activeModalWidget());
            if (!w || !w->isVisible())
                return;
            user.stop();
            seen = w;
            focusedAtStart = QTest::qWaitFor([w] { return w->Edit1->hasFocus(); });
            // Away from the box with Tab, back with the mouse, then a total that is no
            // whole number.
            QTest::keyClick(w->Edit1, Qt::Key_Tab);
            QTest::mouseClick(w->Edit1, Qt::LeftButton);
            focusedByClick = QTest::qWaitFor([w] { return w->Edit1->hasFocus(); });
            w->Edit1->selectAll();
            QTest::keyClicks(w->Edit1, QStringLiteral("1,5"));
            real = std::make_unique<RealDialogs>();
            QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        });
        user.start();
        m_frame->action("Optionen1")->trigger();
        QTRY_VERIFY(!QApplication::activeModalWidget());

        QVERIFY(focusedAtStart);
        QVERIFY(focusedByClick);
        QVERIFY(real);
        QCOMPARE(real->errors, QStringList{integerError(QStringLiteral("1,5"))});
        QCOMPARE(real->modalsClosed, 1);
        QVERIFY(seen.isNull());
        QCOMPARE(WindowRegistry::window(Slot::Optionen), nullptr);
        QCOMPARE(m_main->state().number(SettingKeys::MengeStartwert), 1000);

        // The program goes on: the next window opens with the unchanged total, and no
        // further box appears.
        QCOMPARE(m_frame->open<TFFarbverbrauch>("Farbverbrauch1")->JvEdit1->text(), QStringLiteral("1000"));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(real->errors.size(), 1);
        QCOMPARE(real->modalsClosed, 1);
    }

    // "Auftrag und Etikett": the job's defaults, the densities per ink system and the
    // label's size. A wrong box is named and keeps the focus, with nothing written; boxes
    // left as they were leave their keys unset, so the settings file does not gain them.
    void jobAndLabelDefaults_data()
    {
        QTest::addColumn<QStringList>("typed"); // prints, waste, density 1K, density 2K
        QTest::addColumn<int>("size");          // index in the choice
        QTest::addColumn<QString>("error");     // part of the error box's text
        QTest::addColumn<QString>("focused");   // the box with the focus after a refusal
        QTest::addColumn<QStringList>("stored");
        const QStringList unset{"0", "", "", "", ""};
        QTest::newRow("all set") << QStringList{"250", "12,5", "1,2", "1,45"} << 1 << ""
                                 << "" << QStringList{"250", "12,5", "1,2", "1,45", "100x50"};
        QTest::newRow("left as they were") << QStringList{"", "", "", ""} << 0 << ""
                                           << "" << unset;
        QTest::newRow("A4 sheet") << QStringList{"", "", "", ""} << 2 << ""
                                  << "" << QStringList{"0", "", "", "", "a4"};
        QTest::newRow("zero prints") << QStringList{"0", "", "", ""} << 0 << "Drucke"
                                     << "EditDrucke" << unset;
        QTest::newRow("negative waste") << QStringList{"", "-1", "", ""} << 0 << "nicht negativ"
                                        << "EditZuschlag" << unset;
        QTest::newRow("density no number") << QStringList{"", "", "1,2,3", ""} << 0 << "'1,2,3'"
                                           << "EditDichte1K" << unset;
        QTest::newRow("density zero") << QStringList{"", "", "", "0"} << 0 << "größer als 0"
                                      << "EditDichte2K" << unset;
    }

    void jobAndLabelDefaults()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, size);
        QFETCH(QString, error);
        QFETCH(QString, focused);
        QFETCH(QStringList, stored);
        if (!error.isEmpty())
            expectErrorBoxes();
        TFAuftragEtikett dialog(m_main->state(), m_main);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.ComboEtikett->count(), 3);
        const QList<QLineEdit *> boxes{dialog.EditDrucke, dialog.EditZuschlag, dialog.EditDichte1K,
                                       dialog.EditDichte2K};
        for (int i = 0; i < boxes.size(); ++i) {
            QVERIFY(boxes[i]->text().isEmpty());
            QTest::keyClicks(boxes[i], typed[i]);
        }
        dialog.ComboEtikett->setCurrentIndex(size);
        QTest::mouseClick(dialog.ButtonOK, Qt::LeftButton);
        const AppState &state = m_main->state();
        QCOMPARE((QStringList{QString::number(state.number(SettingKeys::DruckeVorgabe)),
                              state.text(SettingKeys::ZuschlagVorgabe), state.text(SettingKeys::Dichte1K),
                              state.text(SettingKeys::Dichte2K), state.text(SettingKeys::EtikettGroesse)}),
                 stored);
        if (error.isEmpty()) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList());
            // Opened again, it shows what was stored.
            TFAuftragEtikett again(m_main->state(), m_main);
            for (int i = 0; i < boxes.size(); ++i)
                QCOMPARE(again.findChild<QLineEdit *>(boxes[i]->objectName())->text(),
                         i == 0 && typed[0].isEmpty() ? QString() : typed[i]);
            QCOMPARE(again.ComboEtikett->currentIndex(), size);
            return;
        }
        QVERIFY(dialog.isVisible());
        const QStringList errors = m_dialogs->texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(error), qPrintable(errors.first()));
        QVERIFY(dialog.focusWidget());
        QCOMPARE(dialog.focusWidget()->objectName(), focused);
    }

    // From the options with real keys and boxes: Alt+A opens the dialog, Tab walks its
    // boxes, a refused density shows a real error box (closed by the timer) and leaves the
    // focus in its box, Enter saves, and the focus is back in the options' total.
    void jobAndLabelWithRealKeys()
    {
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main));
        RealDialogs real;
        real.leaveOpen = [](QWidget *modal) {
            return qobject_cast<TFOptionen *>(modal) || qobject_cast<TFAuftragEtikett *>(modal);
        };
        int step = 0;
        QStringList seen; // what the user found on the way
        QTimer user;
        user.setInterval(5);
        connect(&user, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (step == 0) {
                auto *options = qobject_cast<TFOptionen *>(modal);
                if (!options || !options->isVisible())
                    return;
                step = 1;
                if (!QTest::qWaitFor([options] { return options->Edit1->hasFocus(); }))
                    seen << QStringLiteral("total not focused at start");
                // Not from within this timer: the dialog runs its own loop, where the timer
                // goes on.
                QTimer::singleShot(
                    0, options, [options] { QTest::keyClick(options->Edit1, Qt::Key_A, Qt::AltModifier); });
            } else if (step == 1) {
                auto *dialog = qobject_cast<TFAuftragEtikett *>(modal);
                if (!dialog || !dialog->isVisible())
                    return;
                step = 2;
                if (!QTest::qWaitFor([dialog] { return dialog->EditDrucke->hasFocus(); }))
                    seen << QStringLiteral("prints not focused at start");
                QTest::keyClicks(dialog->EditDrucke, QStringLiteral("300"));
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                if (QApplication::focusWidget() != dialog->EditDichte2K)
                    seen << QStringLiteral("Tab did not reach the 2K density");
                QTest::keyClicks(dialog->EditDichte2K, QStringLiteral("0"));
                QTest::mouseClick(dialog->ButtonOK, Qt::LeftButton); // the real box opens and closes
                if (!QTest::qWaitFor([dialog] { return dialog->EditDichte2K->hasFocus(); }))
                    seen << QStringLiteral("density not focused after the box");
                dialog->EditDichte2K->selectAll();
                QTest::keyClicks(dialog->EditDichte2K, QStringLiteral("1,45"));
                QTest::keyClick(dialog->EditDichte2K, Qt::Key_Return);
            } else if (step == 2) {
                auto *options = qobject_cast<TFOptionen *>(modal);
                if (!options || !options->isVisible())
                    return;
                step = 3;
                user.stop();
                if (!QTest::qWaitFor([options] { return options->Edit1->hasFocus(); }))
                    seen << QStringLiteral("total not focused after the dialog");
                QTest::keyClick(options->Edit1, Qt::Key_Escape);
            }
        });
        user.start();
        m_frame->action("Optionen1")->trigger();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(step, 3);
        QCOMPARE(seen, QStringList());
        QCOMPARE(real.errors.size(), 1);
        QVERIFY2(real.errors.first().contains(QStringLiteral("größer als 0")),
                 qPrintable(real.errors.first()));
        QCOMPARE(m_main->state().number(SettingKeys::DruckeVorgabe), 300);
        QCOMPARE(m_main->state().text(SettingKeys::Dichte2K), QStringLiteral("1,45"));
        QCOMPARE(m_main->state().text(SettingKeys::Dichte1K), QString());
        QCOMPARE(m_main->state().text(SettingKeys::EtikettGroesse), QString());
        // The consumption window begins its job with the new prints.
        auto *consumption = m_frame->open<TFFarbverbrauch>("Farbverbrauch1");
        QCOMPARE(consumption->EditDrucke->text(), QStringLiteral("300"));
    }

    // As designed: the label whole, the box wide enough for any 32-bit number, the purge
    // buttons in a column above OK, Cancel beside OK in the bottom right corner; revealing
    // the buttons moves nothing, and the window cannot be resized.
    void laidOutAsDesigned()
    {
        TFOptionen *w = openWindow();
        QVERIFY(w->Label1->width() >= w->Label1->sizeHint().width());
        QVERIFY(w->Edit1->width() >=
                w->Edit1->fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")));
        QVERIFY(w->Label1->geometry().right() < w->Edit1->geometry().left());
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(w->width() >= 465 && w->height() >= 210);
        const QSize size = w->size();
        const QRect edit = w->Edit1->geometry();
        const QRect ok = w->JvBitBtn1->geometry();
        reveal(w);
        QCOMPARE(w->size(), size);
        QCOMPARE(w->Edit1->geometry(), edit);
        QCOMPARE(w->JvBitBtn1->geometry(), ok);

        const QRect recipes = w->ButtonRezeptur->geometry();
        const QRect consumption = w->ButtonFarbverbrauch->geometry();
        const QRect cancel = w->JvBitBtn2->geometry();
        QCOMPARE(recipes.left(), ok.left());
        QCOMPARE(consumption.left(), ok.left());
        QVERIFY(edit.bottom() < recipes.top());
        QVERIFY(recipes.bottom() < consumption.top());
        QVERIFY(consumption.bottom() < ok.top());
        QVERIFY(ok.right() < cancel.left());
        QCOMPARE(cancel.top(), ok.top());
        QVERIFY(w->width() - cancel.right() < 20);
        QVERIFY(w->height() - cancel.bottom() < 20);
        for (QPushButton *b : {w->ButtonRezeptur, w->ButtonFarbverbrauch, w->JvBitBtn1, w->JvBitBtn2})
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
    }
};

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
