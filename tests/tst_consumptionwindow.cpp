/*
 * Drives the ink consumption window inside the running main frame the way a user does: picking
 * from the dropped-down list, typing areas key by key, clicking the calculate button and stepping
 * with the navigator. It runs over a temporary program folder whose database holds six meshes. The
 * expected litres follow area × the mesh's third column ÷ its second, padded with leading spaces
 * to at least eight characters. An area or mesh that gives no litres leaves the result box empty.
 * Error texts are either collected through m_dialogs or shown as real boxes through RealDialogs
 * and counted. emptyTableGivesAnEmptyResult deletes the fixture rows and puts them back, so the
 * tests after it rely on that.
 */
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/settings/appstate.h"
#include "core/sql/sql.h"
#include "core/text/numbertext.h"
#include "gui/app/tfmain.h"
#include "gui/consumption/tffarbverbrauch.h"
#include "gui/controls/boundcontrols.h"
#include "gui/controls/navigatorbar.h"
#include "gui/printing/tfbeforeprint.h"
#include "gui/recipes/mixingbench.h"
#include "gui/recipes/recipepanel.h"
#include "gui/recipes/tfrezeptauswahl.h"
#include "gui/recipes/tfrezeptur.h"
#include "gui/shell/windowregistry.h"
#include "support/guisuite.h"
#include "support/realdialogs.h"
#include "support/testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The ink consumption window over a small fixture of meshes.
class TestConsumptionWindow : public GuiSuite
{
    Q_OBJECT

    QTemporaryDir *m_program = nullptr;

    // Entered out of name order: the window keeps the database's order.
    static const inline QStringList Meshes{"77-55 Y",        "120-34 W",    "43-80 W",
                                           "Ohne Verbrauch", "Ohne Fläche", "Leer"};

    // Inserts the six rows positionally in the listed order, one prepared statement per row: a
    // mesh name, a reference area and the litres for that area. Ohne Verbrauch has no litres, Ohne
    // Fläche a zero reference area and Leer only nulls; each of them must give an empty result. A
    // failed insert makes QVERIFY2 return from this function, skipping the remaining rows.
    static void insertMeshes(QSqlDatabase &db)
    {
        const QVariant none;
        // With 1000 m² on 77-55 Y: 1000 × 1,5 ÷ 10 = 150, shown as " 150,000"; on 120-34 W: 1000 ×
        // 0,05 ÷ 1 = 50.
        const QVariant rows[][3] = {
            {"77-55 Y", 10.0, 1.5},       {"120-34 W", 1.0, 0.05},   {"43-80 W", 1.0, 12.5},
            {"Ohne Verbrauch", 7.0, 0.0}, {"Ohne Fläche", 0.0, 2.0}, {"Leer", none, none},
        };
        for (const auto &row : rows) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("insert into T_Farbverbrauch values (?, ?, ?)"));
            for (const QVariant &v : row)
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
    }

    // Asks the main frame for the window under this name; while one is open, the same window comes
    // back with its state, as opensOnTheFirstMeshInTheDatabasesOrder checks.
    TFFarbverbrauch *open() { return m_frame->open<TFFarbverbrauch>("Farbverbrauch1"); }

    static QStringList listed(TFFarbverbrauch *w)
    {
        QStringList out;
        for (int i = 0; i < w->wwDBLookupCombo1->count(); ++i)
            out << w->wwDBLookupCombo1->itemText(i);
        return out;
    }

    // As the user picks: the list dropped down, the entry chosen with the keys.
    static void pick(TFFarbverbrauch *w, const QString &mesh)
    {
        LookupComboBox *box = w->wwDBLookupCombo1;
        // The popup appears through the event loop, hence the wait; a mesh that is not listed
        // makes findText give -1 and so an invalid index.
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        box->view()->setCurrentIndex(box->model()->index(box->findText(mesh), 0));
        // Return on the view commits the entry through the box's own activation, the path a user
        // takes, rather than setting the box's index from code.
        QTest::keyClick(box->view(), Qt::Key_Return);
        QTRY_VERIFY(!box->view()->isVisible());
    }

    static void typeArea(TFFarbverbrauch *w, const QString &text)
    {
        // Clears by select-all and Delete, then types each character, so the box's key filter sees
        // every key; an empty text just leaves the box empty.
        w->JvEdit1->selectAll();
        QTest::keyClick(w->JvEdit1, Qt::Key_Delete);
        QTest::keyClicks(w->JvEdit1, text);
    }

    static QString meshField(TFFarbverbrauch *w)
    {
        // Reads the mesh of the query's current row, which shows whether the record moved, apart
        // from what the box displays.
        return w->ADOQuery1->fieldByName(QStringLiteral("Siebgewebe")).asString();
    }

    // The separator is set before the application starts; the default total of 1000 is set after
    // it, and it is the area the window opens with.
    void beforeStart() override { NumberText::setDecimalSeparator(QLatin1Char(',')); }
    void afterStart() override { m_main->state().set(SettingKeys::MengeStartwert, 1000); }

private slots:
    void initTestCase()
    {
        // The temporary folder, with its database filled by insertMeshes, serves as the program
        // folder for every test and lives until cleanupTestCase.
        m_program = new QTemporaryDir;
        TestSupport::createDatabaseFile(m_program->filePath(QStringLiteral("Velmora.db")), insertMeshes);
        setProgramFolder(m_program->path());
    }

    void cleanupTestCase() { delete m_program; }

    // A job: prints and waste give its litres and grams; "Rezeptur mischen..." opens the
    // chosen recipe at the job's grams, rounded up, and says where they came from.
    void jobMixesARecipe()
    {
        // The 1K density of 1,25 kg/l turns the job's litres into grams below.
        m_main->state().set(SettingKeys::Dichte1K, QStringLiteral("1,25"));
        // Blau 1 mixes colour 010 and colour 020 at 60 and 40 of a total of 100.
        Sql::exec(
            m_main->state().database(),
            QStringLiteral("insert into T_Farben (Rezeptname, \"Farbe-1\", \"Anteil-1\", \"Farbe-2\", "
                           "\"Anteil-2\", \"Anteil gesamt\", Farbtyp) values ('Blau 1', '010', 60, '020', "
                           "40, 100, '1K')"));
        TFFarbverbrauch *w = open();
        pick(w, QStringLiteral("120-34 W"));
        // 2 m² on 120-34 W: 2 × 0,05 ÷ 1 = 0,1 l.
        typeArea(w, QStringLiteral("2"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QCOMPARE(w->JvME_Menge1->text().trimmed(), QStringLiteral("0,100"));
        // The job fields start hidden; Alt+A shows them and moves the focus to the prints box,
        // once the window is active and the area box has the focus.
        QVERIFY(!w->EditDrucke->isVisible());
        w->activateWindow();
        w->JvEdit1->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w->JvEdit1);
        QTest::keyClick(w->JvEdit1, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(w->EditDrucke->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), w->EditDrucke);
        QTest::keyClicks(w->EditDrucke, QStringLiteral("250"));
        // Tab leads from the prints box to the surcharge box.
        QTest::keyClick(w->EditDrucke, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->EditZuschlag);
        // A negative surcharge is reported in the grams label and disables the mix button.
        QTest::keyClicks(w->EditZuschlag, QStringLiteral("-1"));
        QVERIFY2(w->LabelGramm->text().contains(QStringLiteral("nicht negativ")),
                 qPrintable(w->LabelGramm->text()));
        QVERIFY(!w->ButtonMischen->isEnabled());
        // Two backspaces erase the -1.
        QTest::keyClick(w->EditZuschlag, Qt::Key_Backspace);
        QTest::keyClick(w->EditZuschlag, Qt::Key_Backspace);
        // 0,1 l × 250 × 1,125 = 28,125 l; × 1,25 kg/l = 35156,25 g.
        QTest::keyClicks(w->EditZuschlag, QStringLiteral("12,5"));
        QCOMPARE(w->JvME_Auftrag->text().trimmed(), QStringLiteral("28,125"));
        // 35156,25 g shows as 35157, so the grams are rounded up, not to the nearest.
        QVERIFY2(w->LabelGramm->text().contains(QStringLiteral("35157 g")),
                 qPrintable(w->LabelGramm->text()));

        // Answers the recipe choice as a user would: the first radio button, then the record Blau
        // 1 located, then the OK button; it returns the dialog's result.
        const auto chooseBlau1 = [](QDialog *dialog) {
            auto *choice = qobject_cast<TFRezeptauswahl *>(dialog);
            choice->RadioGroup1->button(0)->click();
            choice->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("Blau 1"));
            choice->JvBitBtn1->click();
            return choice->result();
        };
        m_dialogs->modalHandlers << chooseBlau1;
        QTest::mouseClick(w->ButtonMischen, Qt::LeftButton);
        auto *recipe = qobject_cast<TFRezeptur *>(WindowRegistry::window(Slot::Rezeptur1K));
        QVERIFY(recipe);
        QCOMPARE(recipe->ADOQuery1->fieldByName(QStringLiteral("Rezeptname")).asString(),
                 QStringLiteral("Blau 1"));
        // The job's grams become the recipe's total.
        QCOMPARE(recipe->JvEdit1->text(), QStringLiteral("35157"));
        // Colour 010's share: 35157 × 60 ÷ 100 = 21094,2.
        QCOMPARE(recipe->JvME_Menge[0]->text().trimmed(), QStringLiteral("21094,200"));
        const QString origin = recipe->panel()->origin();
        for (const QString &part :
             {QStringLiteral("120-34 W"), QStringLiteral("2 m²"), QStringLiteral("250 Drucke"),
              QStringLiteral("12,5 % Zuschlag"), QStringLiteral("1,250 kg/l")})
            QVERIFY2(origin.contains(part), qPrintable(origin));
        // The can's label, printed from the recipe window through the preview into a PDF
        // file, carries the recipe, its amounts and the job.
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            // The label button shows only with this setting on, so the test waits for it and
            // switches the setting off again afterwards.
            m_main->state().set(SettingKeys::WaagenwerteAnzeigen, true);
            QTRY_VERIFY(recipe->bench()->labelButton()->isVisible());
            const QString pdf = m_program->filePath(QStringLiteral("etikett.pdf"));
            // Answers the print preview by painting into a PDF QPrinter through the preview's own
            // paintRequested signal and returns 0; pdf is captured by reference and lives for the
            // whole block.
            m_dialogs->modalHandlers << [&pdf](QDialog *dialog) {
                QPrinter file;
                file.setOutputFormat(QPrinter::PdfFormat);
                file.setOutputFileName(pdf);
                emit qobject_cast<ReportPreview *>(dialog)->paintRequested(&file);
                return 0;
            };
            QTest::mouseClick(recipe->bench()->labelButton(), Qt::LeftButton);
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            QVERIFY(text.waitForFinished(30000));
            // simplified() joins the PDF's lines and runs of spaces, so each part matches whatever
            // the layout.
            const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
            for (const QString &part :
                 {QStringLiteral("Blau 1"), QStringLiteral("35157,000 g"), QStringLiteral("010: 21094,200 g"),
                  QStringLiteral("020: 14062,800 g"), QStringLiteral("120-34 W"),
                  QStringLiteral("250 Drucke")})
                QVERIFY2(printed.contains(part), qPrintable(printed));
            m_main->state().set(SettingKeys::WaagenwerteAnzeigen, false);
        }

        // Another total typed: the job no longer stands beside it.
        recipe->JvEdit1->setText(QStringLiteral("500"));
        // Calculating with a total that is not the job's clears the origin.
        recipe->JvBitBtn1Click();
        QVERIFY(recipe->panel()->origin().isEmpty());
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList());

        // The base colours' densities from the price table, weighted by share; a colour
        // without one takes the default, and the origin says so.
        const QSqlDatabase db = m_main->state().database();
        // The cases below run in order, and the second case's update stays in force.
        Sql::exec(db, QStringLiteral(
                          "insert into T_Grundfarben (Farbe, Dichte) values ('010', 1.5), ('020', 1.0)"));
        // First case: 28,125 l × 1,3 kg/l = 36562,5 g, shown as 36563; second case: 28,125 × 1,4 =
        // 39375 g.
        const struct
        {
            const char *update;
            const char *total;                    // 28,125 l × the mix's density
            const char *density;                  // in the origin
        } cases[] = {{"", "36563", "1,300 kg/l"}, // 0,6 × 1,5 + 0,4 × 1,0
                     {"update T_Grundfarben set Dichte = null where Farbe = '020'", // 0,6 × 1,5 + 0,4 × 1,25
                      "39375", "1,400 kg/l (Vorgabe)"}};
        for (const auto &c : cases) {
            // An empty update string leaves the table as it is.
            if (*c.update)
                Sql::exec(db, QString::fromLatin1(c.update));
            // Each click opens the recipe choice again, so the handler is added again for each
            // case.
            m_dialogs->modalHandlers << chooseBlau1;
            QTest::mouseClick(w->ButtonMischen, Qt::LeftButton);
            QTRY_COMPARE(recipe->JvEdit1->text(), QString::fromLatin1(c.total));
            QVERIFY2(recipe->panel()->origin().contains(QString::fromUtf8(c.density)),
                     qPrintable(recipe->panel()->origin()));
        }
        // The origin, now from the second case, nowhere marks a 1,300 kg/l density as the default.
        QVERIFY(!recipe->panel()->origin().contains(QStringLiteral("1,300 kg/l (Vorgabe)")));
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList());
    }

    void opensOnTheFirstMeshInTheDatabasesOrder()
    {
        TFFarbverbrauch *w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Farbverbrauch"));
        QCOMPARE(w->objectName(), QStringLiteral("FFarbverbrauch"));
        // Insertion order, not name order, as Meshes lists it.
        QCOMPARE(listed(w), Meshes);
        // The box shows the row the calculation uses; the area starts with the default total.
        QCOMPARE(w->wwDBLookupCombo1->currentText(), QStringLiteral("77-55 Y"));
        QCOMPARE(w->JvEdit1->text(), QStringLiteral("1000"));
        // Padded with a leading space to eight characters.
        QCOMPARE(w->JvME_Menge1->text(), QStringLiteral(" 150,000"));
        // The navigator carries 11 tool buttons.
        QCOMPARE(w->wwDBNavigator1->findChildren<QToolButton *>().size(), 11);

        // The navigator moves the box along and calculates.
        QTest::mouseClick(w->wwDBNavigator1->button(NavigatorBar::Button::Next), Qt::LeftButton);
        QCOMPARE(w->wwDBLookupCombo1->currentText(), QStringLiteral("120-34 W"));
        QCOMPARE(w->JvME_Menge1->text(), QStringLiteral("  50,000"));

        // Asking again brings the same window with its state; nothing is recalculated.
        typeArea(w, QStringLiteral("2"));
        // Asking again returns the same pointer and keeps the typed 2 beside the result for 1000
        // m² on 120-34 W; the MDI area holds one subwindow.
        QCOMPARE(open(), w);
        QCOMPARE(w->JvEdit1->text(), QStringLiteral("2"));
        QCOMPARE(w->JvME_Menge1->text(), QStringLiteral("  50,000"));
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
    }

    // Each case: the area typed, then a mesh picked (or the button, "="), then the box. An
    // area that gives no litres empties the box: the litres of the area before never stay.
    void resultForEachMesh_data()
    {
        // Each row runs once with the comma and once with the point; commas in area and result are
        // swapped for the separator, so 2,5 becomes 2.5 in the point rows.
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("mesh");
        QTest::addColumn<QString>("result");
        // 25 on 77-55 Y: 25 × 1,5 ÷ 10 = 3,75; the "=" rows keep the start mesh 120-34 W, so 250
        // gives 250 × 0,05 = 12,5.
        const struct
        {
            const char *area, *mesh, *result;
        } rows[] = {
            {"25", "77-55 Y", "   3,750"},
            {"1000", "43-80 W", "12500,000"},
            {"2,5", "77-55 Y", "   0,375"},
            {"25", "Ohne Verbrauch", ""},
            {"25", "Ohne Fläche", ""},
            {"25", "Leer", ""},
            {"0", "43-80 W", ""},
            {"-5", "43-80 W", ""},
            {"", "43-80 W", ""},
            {"0", "Ohne Verbrauch", ""},
            {"250", "=", "  12,500"},
            {"0", "=", ""},
            {"", "=", ""},
            {"-5", "=", ""},
        };
        for (const QString &sep : {QStringLiteral(","), QStringLiteral(".")})
            for (const auto &r : rows) {
                QString area = QString::fromUtf8(r.area), result = QString::fromUtf8(r.result);
                area.replace(QLatin1Char(','), sep);
                result.replace(QLatin1Char(','), sep);
                QTest::addRow("%s %s on %s", qPrintable(sep), r.area, r.mesh)
                    << sep << area << QString::fromUtf8(r.mesh) << result;
            }
    }

    void resultForEachMesh()
    {
        QFETCH(QString, separator);
        QFETCH(QString, area);
        QFETCH(QString, mesh);
        QFETCH(QString, result);
        // Set before the window opens, so the typed area and the result both use this row's
        // separator.
        NumberText::setDecimalSeparator(separator.at(0));
        TFFarbverbrauch *w = open();
        // Starting from 120-34 W for 1000 m².
        pick(w, QStringLiteral("120-34 W"));
        const QString before = w->JvME_Menge1->text();
        // The starting result, 1000 m² on 120-34 W, written with this row's separator.
        QCOMPARE(before, QStringLiteral("  50") + separator + QStringLiteral("000"));
        typeArea(w, area);
        if (mesh == QLatin1String("="))
            QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        else
            pick(w, mesh);
        QCOMPARE(w->JvME_Menge1->text(), result);
    }

    void typingAloneChangesNothing()
    {
        TFFarbverbrauch *w = open();
        QCOMPARE(w->JvME_Menge1->text(), QStringLiteral(" 150,000"));
        // x and a are refused with one beep each, leaving 20,5.
        typeArea(w, QStringLiteral("2x0,5a"));
        QCOMPARE(w->JvEdit1->text(), QStringLiteral("20,5"));
        QCOMPARE(m_dialogs->beeps, 2);
        // Return, like the focus leaving and coming back, does not calculate.
        QTest::keyClick(w->JvEdit1, Qt::Key_Return);
        QCOMPARE(w->JvME_Menge1->text(), QStringLiteral(" 150,000"));
        // Nor does leaving the box and coming back.
        w->wwDBLookupCombo1->setFocus(Qt::TabFocusReason);
        w->JvEdit1->setFocus(Qt::TabFocusReason);
        QCOMPARE(w->JvME_Menge1->text(), QStringLiteral(" 150,000"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        // Only the button does: 20,5 × 1,5 ÷ 10 = 3,075.
        QCOMPARE(w->JvME_Menge1->text(), QStringLiteral("   3,075"));
    }

    void badAreaSaysSoOncePerCalculation_data()
    {
        QTest::addColumn<QString>("area");
        // Each of these texts is refused with the same error, which quotes it.
        QTest::newRow("lone minus") << "-";
        QTest::newRow("two separators") << "1,2,3";
        QTest::newRow("beyond double") << QStringLiteral("9%1").arg(QString(400, QLatin1Char('9')));
        QTest::newRow("not a number") << "NaN";
        QTest::newRow("10,000 digits") << QString(10000, QLatin1Char('9'));
        QTest::newRow("SQL-looking") << "1'); DELETE FROM T_Farbverbrauch; --";
    }

    // The largest and the smallest areas a double holds: computed and shown in full.
    void extremeAreas_data()
    {
        // 1e308 × 1,5 ÷ 10 = 1,5e307, whose whole part has 308 digits printed in full; 1e-320
        // gives a value that shows as 0,000.
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("litres"); // a pattern
        // 77-55 Y: 1,5 per 10.
        QTest::newRow("1e308") << "1e308"
                               << "^\\d{308},\\d{3}$";
        QTest::newRow("1e-320") << "1e-320"
                                << "^   0,000$";
    }

    void extremeAreas()
    {
        QFETCH(QString, area);
        QFETCH(QString, litres);
        TFFarbverbrauch *w = open();
        w->JvEdit1->setText(area);
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QVERIFY2(QRegularExpression(litres).match(w->JvME_Menge1->text()).hasMatch(),
                 qPrintable(w->JvME_Menge1->text()));
        // The mesh list stays whole after either calculation.
        QCOMPARE(listed(w), Meshes);
    }

    void badAreaSaysSoOncePerCalculation()
    {
        QFETCH(QString, area);
        TFFarbverbrauch *w = open();
        const QString error = QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(area);
        // Set directly, so only the calculation can reject the text.
        w->JvEdit1->setText(area); // pasted: the key filter does not see it
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList{error});
        // A refused area empties the result rather than leaving the last litres.
        QCOMPARE(w->JvME_Menge1->text(), QString());
        // A picked mesh moves the row and changes the box: one calculation, one box.
        pick(w, QStringLiteral("43-80 W"));
        // The pick moves the row and calculates once, adding exactly one more error.
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList(2, error));
        QCOMPARE(meshField(w), QStringLiteral("43-80 W"));
        QCOMPARE(w->JvME_Menge1->text(), QString());
        m_dialogs->shown.clear();
        // Corrected, the window goes on.
        typeArea(w, QStringLiteral("2"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        // 2 × 12,5 ÷ 1 = 25.
        QCOMPARE(w->JvME_Menge1->text(), QStringLiteral("  25,000"));
    }

    // Real boxes, closed by a timer, and real focus: an error is shown once for each
    // calculation and never again when the focus comes back.
    void realErrorBoxesAndFocus()
    {
        TFFarbverbrauch *w = open();
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main));
        // Real message boxes from here on, closed by a timer; errors records each box's text.
        RealDialogs real;
        w->JvEdit1->setText(QStringLiteral("1,2,3"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        // Waits until the timer has closed the box.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(real.errors.size(), 1);

        // The user clicks about the window and back into the area box.
        QTest::mouseClick(w->JvME_Menge1, Qt::LeftButton);
        QTRY_VERIFY(w->JvME_Menge1->hasFocus());
        QTest::mouseClick(w->JvEdit1, Qt::LeftButton);
        QTRY_VERIFY(w->JvEdit1->hasFocus());
        // The next mesh by the keys in the closed mesh box: one calculation, one box.
        w->wwDBLookupCombo1->setFocus(Qt::BacktabFocusReason);
        // Down in the closed box steps to the next mesh and calculates with the bad area once
        // more.
        QTest::keyClick(w->wwDBLookupCombo1, Qt::Key_Down);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(meshField(w), QStringLiteral("120-34 W"));
        QTest::mouseClick(w->JvEdit1, Qt::LeftButton);
        QTRY_VERIFY(w->JvEdit1->hasFocus());
        QCOMPARE(real.errors.size(), 2);
        QCOMPARE(w->JvME_Menge1->text(), QString());

        w->JvEdit1->selectAll();
        QTest::keyClicks(w->JvEdit1, QStringLiteral("100"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        // 100 × 0,05 = 5, with no further box.
        QCOMPARE(w->JvME_Menge1->text(), QStringLiteral("   5,000"));
        QCOMPARE(real.errors.size(), 2);
    }

    // Next held down with an area that is not a number: one step, one box, and the window
    // does not walk on by itself.
    void heldNextWithABadAreaGivesOneBox()
    {
        TFFarbverbrauch *w = open();
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main));
        w->JvEdit1->setText(QStringLiteral("-"));
        RealDialogs real;
        QToolButton *next = w->wwDBNavigator1->button(NavigatorBar::Button::Next);
        // Holds Next down for 700; only one step, to 120-34 W, and one error may follow.
        RealDialogs::holdMouse(next, 700);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTest::qWait(300); // time enough for a box that would come by itself
        QCOMPARE(real.errors, QStringList{QStringLiteral("'-' ist kein gültiger Gleitkommawert")});
        QCOMPARE(meshField(w), QStringLiteral("120-34 W"));
        // The button is not left pressed.
        QVERIFY(!next->isDown());
    }

    void typingInTheMeshBoxFindsTheMesh()
    {
        TFFarbverbrauch *w = open();
        LookupComboBox *box = w->wwDBLookupCombo1;
        box->setFocus(Qt::TabFocusReason);
        // Typing 4 drops the list down on 43-80 W, the only mesh that starts with 4.
        QTest::keyClick(box, Qt::Key_4);
        QTRY_VERIFY(box->view()->isVisible());
        QCOMPARE(box->view()->currentIndex().row(), Meshes.indexOf(QStringLiteral("43-80 W")));
        // Nothing moves until the entry is taken.
        QCOMPARE(meshField(w), QStringLiteral("77-55 Y"));
        QTest::keyClick(box->view(), Qt::Key_Return);
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(meshField(w), QStringLiteral("43-80 W"));
        QCOMPARE(w->JvME_Menge1->text(), QStringLiteral("12500,000"));
        // The clear keys leave the choice alone.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->currentText(), QStringLiteral("43-80 W"));
    }

    void emptyTableGivesAnEmptyResult()
    {
        QSqlDatabase db = Database::connection();
        QSqlQuery q(db);
        // The table is emptied; insertMeshes at the end restores it for the tests that follow.
        QVERIFY(q.exec(QStringLiteral("delete from T_Farbverbrauch")));
        TFFarbverbrauch *w = open();
        QCOMPARE(w->wwDBLookupCombo1->count(), 0);
        QCOMPARE(w->JvEdit1->text(), QStringLiteral("1000"));
        QCOMPARE(w->JvME_Menge1->text(), QString());
        // With no rows, neither the button nor Next produces a result.
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        w->wwDBNavigator1->trigger(NavigatorBar::Button::Next);
        QCOMPARE(w->JvME_Menge1->text(), QString());
        insertMeshes(db); // back for the tests after this one
    }

    void noDefaultTotalStartsEmpty()
    {
        // A default total of 0 shows as 0 and calculates nothing.
        m_main->state().set(SettingKeys::MengeStartwert, 0);
        TFFarbverbrauch *w = open();
        QCOMPARE(w->JvEdit1->text(), QStringLiteral("0"));
        QCOMPARE(w->JvME_Menge1->text(), QString());
    }

    void resultsShowWhole()
    {
        TFFarbverbrauch *w = open();
        pick(w, QStringLiteral("43-80 W"));
        // True when the text's width plus both frame widths and a margin of 4 fits within the box.
        auto fits = [w] {
            QLineEdit *box = w->JvME_Menge1;
            const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
            return box->fontMetrics().horizontalAdvance(box->text()) + 2 * frame + 4 <= box->width();
        };
        QCOMPARE(w->JvME_Menge1->text(), QStringLiteral("12500,000"));
        QVERIFY(fits());
        const int designed = w->JvME_Menge1->width();
        // An area far beyond any shop: the box grows with the number and the body scrolls.
        typeArea(w, QStringLiteral("1%1").arg(QString(60, QLatin1Char('0'))));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        static const QRegularExpression whole(QStringLiteral("^12[0-9]{60},000$"));
        QVERIFY2(whole.match(w->JvME_Menge1->text()).hasMatch(), qPrintable(w->JvME_Menge1->text()));
        QVERIFY(fits());
        typeArea(w, QStringLiteral("1"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QCOMPARE(w->JvME_Menge1->text(), QStringLiteral("  12,500"));
        // A short result brings the box back to its designed width.
        QCOMPARE(w->JvME_Menge1->width(), designed);
    }

    void escapeClosesFromEveryControl_data()
    {
        QTest::addColumn<QString>("control");
        for (const char *name : {"wwDBLookupCombo1", "JvEdit1", "JvME_Menge1", "JvBitBtn1"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void escapeClosesFromEveryControl()
    {
        QFETCH(QString, control);
        TFFarbverbrauch *w = open();
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main));
        QWidget *target = w->findChild<QWidget *>(control);
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        // QPointer turns null once the window is deleted, which the QTRY waits for.
        QPointer<TFFarbverbrauch> gone = w;
        QTest::keyClick(target, Qt::Key_Escape);
        QTRY_VERIFY(gone.isNull());
        // The registry forgets the window, and a new one can be opened.
        QCOMPARE(WindowRegistry::window(Slot::Farbverbrauch), nullptr);
        QVERIFY(open() != nullptr);
    }

    void placementIsKept()
    {
        TFFarbverbrauch *w = open();
        QMdiSubWindow *frame = WindowRegistry::subWindowOf(w);
        frame->setGeometry(QRect(40, 30, 560, 190));
        // The geometry as read back after setting it is what must survive closing and reopening.
        const QRect kept = frame->geometry();
        WindowRegistry::closeWindow(w);
        QTRY_VERIFY(!WindowRegistry::window(Slot::Farbverbrauch));
        w = open();
        QCOMPARE(WindowRegistry::subWindowOf(w)->geometry(), kept);
    }
};

QTEST_MAIN(TestConsumptionWindow)
#include "tst_consumptionwindow.moc"
