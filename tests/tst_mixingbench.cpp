/*
 * Drives the recipe window's mixing bench through its widgets on a one-recipe fixture, Orange 2K,
 * with colours 010 and 020 at 70 and 30 out of 100. Most tests open that window through
 * openAt1000, which enters 1000 and calculates, so the amounts are 700 and 300 g; they then switch
 * AppState settings, click bench controls and read the texts shown. Modal dialogs are answered by
 * handlers in m_frame->dialogs.modalHandlers, which also collects error texts, except in one test
 * that installs DesktopDialogs to show a real QMessageBox. The comma separator is set in
 * beforeStart, so every expected number uses a comma.
 */
#include "core/calc/amountcalculation.h"
#include "core/calc/scalereadings.h"
#include "core/database/database.h"
#include "core/settings/appstate.h"
#include "core/text/numbertext.h"
#include "gui/app/tfmain.h"
#include "gui/controls/navigatorbar.h"
#include "gui/options/tfoptionen.h"
#include "gui/prices/tfgrundfarben.h"
#include "gui/recipes/mixingbench.h"
#include "gui/recipes/tfrezeptur.h"
#include "gui/recipes/tfueberdosiert.h"
#include "gui/services/dialogs.h"
#include "support/guisuite.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// The recipe windows at the mixing bench: the options that switch it on, the scale readings,
// the over-pour dialog and the cost line, over a small 2K fixture.
class TestMixingBench : public GuiSuite
{
    Q_OBJECT

    static void makeDatabase(const QString &path)
    {
        // The callback fills the fresh database with the single 2K recipe; the values are bound in
        // the order of the column list.
        TestSupport::createDatabaseFile(path, [](QSqlDatabase &db) {
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("insert into T_Farben (Rezeptname, \"Farbe-1\", \"Anteil-1\", \"Farbe-2\", "
                               "\"Anteil-2\", \"Anteil gesamt\", Farbtyp) values (?,?,?,?,?,?,?)"));
            for (const QVariant &v : {QVariant(QStringLiteral("Orange 2K")), QVariant(QStringLiteral("010")),
                                      QVariant(70.0), QVariant(QStringLiteral("020")), QVariant(30.0),
                                      QVariant(100.0), QVariant(QStringLiteral("2K"))})
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        });
    }

    // Opens the window under its object name, enters a total of 1000 and runs its calculate
    // handler, so amounts and readings exist before a test looks at them.
    TFRezeptur *openAt1000()
    {
        auto *w = m_frame->open<TFRezeptur>("Rezeptur2K1");
        w->JvEdit1->setText(QStringLiteral("1000"));
        w->JvBitBtn1Click();
        return w;
    }

    // Settings go through the main window's AppState; open windows react to changes made here, as
    // readingsFollowTheOption shows.
    AppState &state() const { return m_frame->main->state(); }

    static QStringList texts(const QList<QLineEdit *> &boxes)
    {
        QStringList out;
        for (QLineEdit *box : boxes)
            out << box->text();
        return out;
    }

    // Set before the suite starts, so formatted numbers such as "1000,000" are written with a
    // comma.
    void beforeStart() override { NumberText::setDecimalSeparator(QLatin1Char(',')); }

private slots:
    // The suite works in its own program folder whose database is built by makeDatabase;
    // followsTheLanguage also puts a translation file there.
    void initTestCase() { useOwnProgramFolder(makeDatabase); }

    // OK stores both boxes, Cancel neither.
    void optionsStoreOnOkOnly_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void optionsStoreOnOkOnly()
    {
        QFETCH(bool, ok);
        // Both start states are tried, so OK is checked for switching on and off: the clicks flip
        // each box, OK stores the flipped value and Cancel leaves the starting one.
        for (const bool from : {false, true}) {
            state().set(SettingKeys::WaagenwerteAnzeigen, from);
            state().set(SettingKeys::KostenAnzeigen, from);
            // The dialog reads the stored settings when built, hence the check before any click.
            TFOptionen options(state(), m_frame->main);
            QCOMPARE(options.CheckWaagenwerte->isChecked(), from);
            QCOMPARE(options.CheckKosten->isChecked(), from);
            options.CheckWaagenwerte->click();
            options.CheckKosten->click();
            (ok ? options.JvBitBtn1 : options.JvBitBtn2)->click();
            QCOMPARE(state().isOn(SettingKeys::WaagenwerteAnzeigen), ok ? !from : from);
            QCOMPARE(state().isOn(SettingKeys::KostenAnzeigen), ok ? !from : from);
        }
    }

    // Off, the window is laid out as without the bench; on (an open window follows the
    // options), the readings are the core's running sums and the window grows to show them.
    void readingsFollowTheOption()
    {
        // The reading boxes, over-pour button and cost label start hidden; plain keeps the body's
        // size for the comparison at the end.
        TFRezeptur *w = openAt1000();
        MixingBench *bench = w->bench();
        const QSize plain = w->findChild<QWidget *>(QStringLiteral("Body"))->minimumSizeHint();
        for (QLineEdit *reading : bench->readingBoxes())
            QVERIFY(!reading->isVisible());
        QVERIFY(!bench->overPourButton()->isVisible());
        QVERIFY(!bench->costLabel()->isVisible());

        state().set(SettingKeys::WaagenwerteAnzeigen, true);
        // The expected texts come from the core: exact amounts from the window's recipe query at
        // 1000, then the running sums; the second is 700 + 300 = 1000,000.
        const AmountCalculation::Amounts core =
            ScaleReadings::cumulative(AmountCalculation::exactForRecipe(*w->ADOQuery1, 1000));
        QCOMPARE(texts(bench->readingBoxes()), (QStringList{core[0], core[1], core[2], core[3], core[4]}));
        QCOMPARE(bench->readingBoxes()[1]->text(), QStringLiteral("1000,000"));
        // Visibility follows the setting only after events are processed, so it is waited for.
        QTRY_VERIFY(bench->readingBoxes()[0]->isVisible());
        QVERIFY(bench->overPourButton()->isVisible());
        // Readings use the amount boxes' font and carry a one-based accessible name.
        QCOMPARE(bench->readingBoxes()[0]->font(), w->JvME_Menge[0]->font());
        QCOMPARE(bench->readingBoxes()[1]->accessibleName(), QStringLiteral("Waage-2"));

        state().set(SettingKeys::WaagenwerteAnzeigen, false);
        QTRY_VERIFY(!bench->readingBoxes()[0]->isVisible());
        // Switching off hides the readings, and the body's minimum size returns to the plain
        // layout.
        QTRY_COMPARE(w->findChild<QWidget *>(QStringLiteral("Body"))->minimumSizeHint(), plain);
    }

    // Both options switched by one OK: an open window works its figures out once, so a total
    // that is no number is said once, not once for each option.
    void bothOptionsAtOnceRecalculateOnce()
    {
        // A total that is no number makes the recalculation report an error; exactly one such
        // message is expected after OK switches both options.
        TFRezeptur *w = openAt1000();
        w->JvEdit1->setText(QStringLiteral("12a"));
        TFOptionen options(state(), m_frame->main);
        options.CheckWaagenwerte->click();
        options.CheckKosten->click();
        options.JvBitBtn1->click();
        QCOMPARE(m_frame->dialogs.texts(DialogKind::Error),
                 QStringList{QStringLiteral("'12a' ist kein gültiger Gleitkommawert")});
        // Clearing the collected texts keeps this error out of later checks.
        m_frame->dialogs.clear();
        QTRY_VERIFY(w->bench()->overPourButton()->isVisible());
        QVERIFY(w->bench()->costLabel()->isVisible());
    }

    // The bench's worked case: total 1000, the second component (300 g) poured to 312 g.
    void overPourWorkedCase()
    {
        // Readings on, so the over-pour button is shown.
        state().set(SettingKeys::WaagenwerteAnzeigen, true);
        TFRezeptur *w = openAt1000();
        QStringList rows;
        QString newTotal;
        // The handler answers every modal dialog: anything but TFUeberdosiert is rejected; in the
        // over-pour dialog it picks the second component, types 312, calculates with Return,
        // copies the grid and the new total, then clicks JvBitBtn2 to take the result over.
        m_frame->dialogs.modalHandlers = {[&](QDialog *d) {
            auto *dialog = qobject_cast<TFUeberdosiert *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            dialog->ComboKomponente->setCurrentIndex(1);
            QTest::keyClicks(dialog->EditGewogen, QStringLiteral("312"));
            QTest::keyClick(dialog->EditGewogen, Qt::Key_Return);
            for (int r = 0; r < dialog->GridErgebnis->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < dialog->GridErgebnis->columnCount(); ++c)
                    cells << dialog->GridErgebnis->item(r, c)->text();
                rows << cells.join(u'|');
            }
            newTotal = dialog->LabelNeueMenge->text();
            dialog->JvBitBtn2->click();
            return dialog->result();
        }};
        w->bench()->overPourButton()->click();
        // 312 / 0.3 = 1040; 010 has 700 in the can and a new target of 0.7 × 1040 = 728, so 28 to
        // add; the cells keep their padding.
        QCOMPARE(rows, (QStringList{"010| 700,000| 728,000|  28,000", "020| 312,000| 312,000|   0,000"}));
        QCOMPARE(newTotal, QStringLiteral("Neue Menge: 1040,000 g"));
        // Taken over: the window, its readings and so the sheet work from the new total.
        QCOMPARE(w->JvEdit1->text(), QStringLiteral("1040,000"));
        // The first amount box now shows 728 for the total of 1040.
        QCOMPARE(w->JvME_Menge[0]->text(), QStringLiteral(" 728,000"));
        QCOMPARE(w->bench()->readingBoxes()[1]->text(), QStringLiteral("1040,000"));
    }

    // Calculated without a weight, or with a weight of 0: the dialog asks for the weight
    // poured instead of a conversion error about an empty text.
    void overPourAsksForTheWeight_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
    }

    // No component is chosen here, so the dialog's preselected one is used; only the weight
    // matters.
    void overPourAsksForTheWeight()
    {
        QFETCH(QString, weight);
        state().set(SettingKeys::WaagenwerteAnzeigen, true);
        TFRezeptur *w = openAt1000();
        bool stayed = false;
        m_frame->dialogs.modalHandlers = {[&](QDialog *d) {
            auto *dialog = qobject_cast<TFUeberdosiert *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            QTest::keyClicks(dialog->EditGewogen, weight);
            QTest::keyClick(dialog->EditGewogen, Qt::Key_Return);
            // The dialog stayed usable after the refused weight: the take-over button is disabled
            // and no new total is shown.
            stayed = !dialog->JvBitBtn2->isEnabled() && dialog->LabelNeueMenge->text().isEmpty();
            return int(QDialog::Rejected);
        }};
        w->bench()->overPourButton()->click();
        // Empty and 0 both give the same single request for a weight above 0.
        QCOMPARE(m_frame->dialogs.texts(DialogKind::Error),
                 QStringList{QStringLiteral("Bitte geben Sie das eingewogene Gewicht als Zahl über 0 ein.")});
        QVERIFY(stayed);
        m_frame->dialogs.clear();
    }

    // The real modal dialog with a real error box: a weight below the target is refused,
    // the dialog stays with the focus back in the weight box, and Escape closes it.
    void overPourRefusalKeepsTheDialog()
    {
        state().set(SettingKeys::WaagenwerteAnzeigen, true);
        TFRezeptur *w = openAt1000();
        // The real dialogs service replaces the recording one for this test and is put back after
        // the click returns.
        DesktopDialogs real;
        Dialogs &previous = Dialogs::instance();
        Dialogs::setInstance(&real);
        QStringList errors;
        QTimer closer;
        // Every 30 ms, any modal message box has its text recorded and is closed by its default
        // button, or by its first button when it has none.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                errors << box->text();
                // No window manager here: the program itself hands the activation back.
                box->defaultButton() ? box->defaultButton()->click() : box->buttons().value(0)->click();
            }
        });
        closer.start(30);
        bool stayed = false;
        bool focusBack = false;
        // Queued before the click, this runs inside the over-pour dialog's own event loop: choose
        // 020, type 250 (below its target of 300), press Return, wait up to 2 s for the focus to
        // come back to the weight box while the closer dismisses the error, then close the dialog
        // with Escape.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TFUeberdosiert *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->ComboKomponente->setCurrentIndex(1);
            dialog->EditGewogen->setFocus();
            QTest::keyClicks(dialog->EditGewogen, QStringLiteral("250"));
            QTest::keyClick(dialog->EditGewogen, Qt::Key_Return);
            focusBack = QTest::qWaitFor([&] { return dialog->EditGewogen->hasFocus(); }, 2000);
            stayed = dialog->isVisible();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        w->bench()->overPourButton()->click();
        Dialogs::setInstance(&previous);
        QCOMPARE(errors.size(), 1);
        // The one error names the target of 300 g.
        QVERIFY2(errors.first().contains(QStringLiteral("300")), qPrintable(errors.first()));
        QVERIFY(stayed);
        QVERIFY(focusBack);
        // The refusal and the Escape leave the total as it was typed.
        QCOMPARE(w->JvEdit1->text(), QStringLiteral("1000"));
    }

    // Switched to English with everything of the bench on: the open window, its readings,
    // button and cost line, and the over-pour dialog opened afterwards speak English.
    void followsTheLanguage()
    {
        // The English translation is copied from the build folder into the program folder's resdll
        // unless it is already there.
        QVERIFY(QDir(programFolder()).mkpath(QStringLiteral("resdll")));
        const QString qm = QDir(programFolder()).filePath(QStringLiteral("resdll/velmora_en.qm"));
        QVERIFY(QFile::exists(qm) ||
                QFile::copy(QStringLiteral(VELMORA_BUILD_DIR "/resdll/velmora_en.qm"), qm));
        state().set(SettingKeys::WaagenwerteAnzeigen, true);
        state().set(SettingKeys::KostenAnzeigen, true);
        TFRezeptur *w = openAt1000();
        // The guard switches back to language 0 when the function returns, also when a check
        // fails, so later tests see German texts.
        const auto german = qScopeGuard([this] { m_frame->main->setLanguage(0); });
        m_frame->main->setLanguage(1);
        MixingBench *bench = w->bench();
        // Retranslation of the open window is waited for.
        QTRY_COMPARE(bench->overPourButton()->text(), QStringLiteral("&Over-poured..."));
        // Worded as the amount beside it ("Amount 2"), and so named for a screen reader.
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("LabelWaage2"))->text(), QStringLiteral("Scale 2"));
        QCOMPARE(bench->readingBoxes()[1]->accessibleName(), QStringLiteral("Scale 2"));
        QVERIFY2(bench->costLabel()->text().startsWith(QStringLiteral("Cost: ")),
                 qPrintable(bench->costLabel()->text()));
        QStringList headers;
        QString calculate;
        // Only the headers and the calculate button's text are read; the dialog is rejected
        // without any input.
        m_frame->dialogs.modalHandlers = {[&](QDialog *d) {
            auto *dialog = qobject_cast<TFUeberdosiert *>(d);
            for (int c = 0; dialog && c < dialog->GridErgebnis->columnCount(); ++c)
                headers << dialog->GridErgebnis->horizontalHeaderItem(c)->text();
            if (auto *button = d->findChild<QPushButton *>(QStringLiteral("JvBitBtn1")))
                calculate = button->text();
            return int(QDialog::Rejected);
        }};
        bench->overPourButton()->click();
        QCOMPARE(headers, (QStringList{"Colour", "In the can", "New target", "To add"}));
        QCOMPARE(calculate, QStringLiteral("&Calculate"));
    }

    // A price saved in "Grundfarben und Preise" reaches the cost line of an open recipe
    // window at once, as another station's would, while the focus stays where the user
    // typed; so does a price deleted there.
    void costLineFollowsPricesSavedHere()
    {
        // Only 010 gets a price, so 020, the second component, is named as unpriced.
        QSqlQuery q(Database::connection());
        QVERIFY(q.exec(QStringLiteral("delete from T_Grundfarben")));
        QVERIFY(q.exec(QStringLiteral("insert into T_Grundfarben (Farbe, \"Preis je kg\", \"Währung\") "
                                      "values ('010', 10, 'EUR')")));
        state().set(SettingKeys::KostenAnzeigen, true);
        TFRezeptur *w = openAt1000();
        QCOMPARE(w->bench()->costLabel()->text(), QStringLiteral("Kosten: kein Preis für 020"));

        auto *prices = m_frame->open<TFGrundfarben>("Grundfarben1");
        QVERIFY(prices);
        // A new price row for 020 is typed into the price window's boxes and posted with a mouse
        // click, as the user would.
        prices->wwDBNavigator1->trigger(NavigatorBar::Button::Insert);
        for (const auto &[name, text] : {std::pair{"DBEditFarbe", "020"}, std::pair{"DBEditWaehrung", "EUR"},
                                         std::pair{"DBEditPreis", "25"}}) {
            auto *box = prices->findChild<QLineEdit *>(QString::fromLatin1(name));
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(box, QString::fromLatin1(text));
        }
        QTest::mouseClick(prices->wwDBNavigator1->button(NavigatorBar::Button::Post), Qt::LeftButton);
        QCOMPARE(prices->ADOQuery1->state(), DataSet::State::Browse);
        // 700 × 10 / 1000 + 300 × 25 / 1000 = 14,50 for 1 kg; the cost line shows two decimals,
        // unlike the three of the amounts.
        QTRY_COMPARE(w->bench()->costLabel()->text(), QStringLiteral("Kosten: 14,50 EUR · 14,50 EUR/kg"));
        // Updating the recipe window does not take the focus away from the price window.
        QVERIFY(prices->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(prices->ADOQuery1->fieldByName(QStringLiteral("Farbe")).asString(), QStringLiteral("020"));

        // The queued answer confirms the delete prompt; deleting the current row, 020, brings the
        // missing price back.
        m_frame->dialogs.confirmAnswers << true;
        QTest::mouseClick(prices->wwDBNavigator1->button(NavigatorBar::Button::Delete), Qt::LeftButton);
        QTRY_COMPARE(w->bench()->costLabel()->text(), QStringLiteral("Kosten: kein Preis für 020"));
    }

    void costLine_data()
    {
        // The prices are written through SQL before the window opens, so the first calculation
        // already sees them.
        QTest::addColumn<QStringList>("prices"); // "colour;price;currency"
        QTest::addColumn<QString>("line");
        QTest::newRow("priced") << QStringList{"010;10;EUR", "020;25;EUR"}
                                << "Kosten: 14,50 EUR · 14,50 EUR/kg";
        QTest::newRow("no price") << QStringList{"010;10;EUR"} << "Kosten: kein Preis für 020";
        // 020 priced in CHF against 010 in EUR is named as the differing currency.
        QTest::newRow("mixed") << QStringList{"010;10;EUR", "020;25;CHF"}
                               << "Kosten: verschiedene Währungen (020)";
    }

    void costLine()
    {
        QFETCH(QStringList, prices);
        QFETCH(QString, line);
        QSqlQuery q(Database::connection());
        QVERIFY(q.exec(QStringLiteral("delete from T_Grundfarben")));
        for (const QString &price : prices) {
            const QStringList parts = price.split(u';');
            q.prepare(QStringLiteral("insert into T_Grundfarben (Farbe, \"Preis je kg\", \"Währung\") "
                                     "values (?, ?, ?)"));
            q.addBindValue(parts[0]);
            q.addBindValue(parts[1].toDouble());
            q.addBindValue(parts[2]);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        state().set(SettingKeys::KostenAnzeigen, true);
        TFRezeptur *w = openAt1000();
        // The label is built when the window opens and calculates, from the prices stored at that
        // moment.
        QCOMPARE(w->bench()->costLabel()->text(), line);
        QVERIFY(w->bench()->costLabel()->isVisible());
        QVERIFY(!w->bench()->overPourButton()->isVisible()); // the readings stay off
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestMixingBench)
#include "tst_mixingbench.moc"
