/*
 * Drives the recipe windows through the whole life of a mixing-log batch. A batch is poured
 * through a simulated scale or taken as shown or typed, then finished in the TFCharge dialog. It
 * is read back with BatchLog::read, then found, printed, annotated and mixed again from the
 * TFMischprotokoll window. Each test opens its recipe window through m_frame. It answers the
 * dialogs that appear with handlers queued on m_dialogs, or with RealDialogs in the focus test,
 * and checks both the widgets and the stored batch. The database comes from makeDatabase, handed
 * to useOwnProgramFolder, and the decimal comma is set in beforeStart so expected amounts read
 * like "302,000".
 */
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/log/batchlog.h"
#include "core/settings/appstate.h"
#include "core/settings/inistore.h"
#include "core/sql/sql.h"
#include "core/text/numbertext.h"
#include "gui/app/tfmain.h"
#include "gui/controls/datagrid.h"
#include "gui/log/tfmischprotokoll.h"
#include "gui/log/tfverbrauch.h"
#include "gui/printing/tfbeforeprint.h"
#include "gui/recipes/mixingbench.h"
#include "gui/recipes/pourpanel.h"
#include "gui/recipes/recipepanel.h"
#include "gui/recipes/tfcharge.h"
#include "gui/recipes/tfrezeptur.h"
#include "gui/recipes/tfrezeptureigen.h"
#include "gui/recipes/tfueberdosiert.h"
#include "support/guisuite.h"
#include "support/realdialogs.h"
#include "support/scalesimulator.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

// The mixing log in the windows: a batch finished at the bench (through the simulated
// scale, and by hand with the program's real boxes), found again in "Mischprotokoll",
// printed, and mixed again; over a 2K recipe of 71 + 29 parts.
class TestMixingLog : public GuiSuite
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Builds the green 2K recipe and adds per-kg prices for base colours 010 and 020. The prices
    // are what give the finished batch a cost and let the usage window show a price for 302 g of
    // 020.
    static void makeDatabase(const QString &path)
    {
        TestSupport::createDatabaseFile(path, [](QSqlDatabase &db) {
            TestSupport::fillGreen2K(db);
            QSqlQuery prices(db);
            // The column name holds spaces, so it is double-quoted in the SQL; 010 costs 12.5 and
            // 020 costs 20 per kg.
            QVERIFY(prices.exec(QStringLiteral("insert into T_Grundfarben (Farbe, \"Preis je kg\", Währung) "
                                               "values ('010', 12.5, 'EUR'), ('020', 20, 'EUR')")));
        });
    }

    // Settings, the settings store and the database are all reached through the main window's
    // AppState.
    AppState &state() const { return m_frame->main->state(); }

    // Opens the 2K recipe window, puts the total in JvEdit1 and runs the same handler as its
    // button so the amounts are computed. With the default 1000 g and a 71 + 29 recipe, the parts
    // come to 710 g and 290 g, as the label test later reads.
    TFRezeptur *open2K(const QString &total = QStringLiteral("1000"))
    {
        auto *w = m_frame->open<TFRezeptur>("Rezeptur2K1");
        w->JvEdit1->setText(total);
        w->JvBitBtn1Click();
        return w;
    }

    // Expected texts go through the same formatter as the windows, so they follow the separator
    // set in beforeStart; trimmed drops any surrounding whitespace the formatter leaves.
    static QString grams(double value) { return NumberText::formatAmount(value).trimmed(); }
    // The tolerance is needed because totals such as 302 * 100 / 29 = 1041.379... g are not exact,
    // and batch fields are long double.
    static bool near(long double a, double b) { return std::fabs(double(a) - b) < 0.01; }

    static QString pdfText(const QString &pdf)
    {
        QProcess p;
        // "-layout" keeps the printed columns together, and "-" sends the text to standard output
        // rather than a file.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // If pdftotext does not finish within 30 s the result is empty, so the following
        // contains() checks fail and print that empty text.
        return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    }

    // Replaces a line edit's content with real key events, so the edit handles the input as it
    // would from a user rather than through setText.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        // Delete on the full selection empties the box first; otherwise the typed text would be
        // appended to the old value.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    // Runs before any test, so every amount formatted or parsed afterwards, like "712,5", uses the
    // comma.
    void beforeStart() override { NumberText::setDecimalSeparator(QLatin1Char(',')); }

private slots:
    void initTestCase() { useOwnProgramFolder(makeDatabase); }

    // Without the bench or a scale the recipe windows look as before: no command to finish.
    void nothingShowsUntilUsed()
    {
        TFRezeptur *w = open2K();
        QVERIFY(!w->bench()->finishButton()->isVisible());
        state().set(SettingKeys::WaagenwerteAnzeigen, true);
        // Polled, because the window is expected to react to the setting change some time after
        // set() returns.
        QTRY_VERIFY(w->bench()->finishButton()->isVisible());
        // Only showing the command must not write a batch.
        QVERIFY(BatchLog::list(state().database()).empty());
    }

    // Poured through the scale with an over-pour, finished, found by the filter, printed on
    // A4 and on a label, and mixed again after the recipe changed.
    void pouredFoundPrintedMixedAgain()
    {
        // Every print check below reads the PDF back as text, so without pdftotext the test cannot
        // judge the output.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/test installs it");
        Simulator scale;
        // Port "0" leaves the choice of port to the simulator, which is why the address is read
        // back from scale.tcp(); the scale starts at 150 g.
        QVERIFY(scale.start({"--tcp", "0", "--weight", "150", "--settle", "0.3"}));
        state().store().writeString(QStringLiteral("Waage\\Anschluss"), scale.tcp());
        // The connection is stored first and then announced, so pour panels created afterwards use
        // the simulator.
        PourPanel::announceSettingsChanged();
        TFRezeptur *w = open2K();
        PourPanel *panel = w->findChild<PourPanel *>();
        QVERIFY(panel);
        QVERIFY(w->bench()->finishButton()->isVisible());
        // The 150 g must be on screen before taring; otherwise the tare could act before the first
        // reading arrives.
        QTRY_COMPARE_WITH_TIMEOUT(panel->weightLabel()->text(), grams(150) + QStringLiteral(" g"), 5000);
        QTest::mouseClick(panel->tareButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(panel->weightLabel()->text(), grams(0) + QStringLiteral(" g"), 5000);

        // 710 g is exactly the first part of 1000 g, so the guide moves on to index 1, the second
        // colour.
        scale.type("+710 0.5");
        QTRY_COMPARE_WITH_TIMEOUT(panel->guide()->component(), 1, 10000);
        // The next pour overshoots the second part, so TFUeberdosiert is expected. This handler
        // answers it with JvBitBtn2, and the checks below show that a correction is then recorded
        // and the batch is rescaled.
        m_dialogs->modalHandlers << [](QDialog *dialog) {
            auto *over = qobject_cast<TFUeberdosiert *>(dialog);
            over->JvBitBtn2->click();
            return over->result();
        };
        // 302 g against 290 g planned is 12 g too much. The handler queue becoming empty proves
        // the over-pour dialog was shown and answered.
        scale.type("+302 0.5");
        QTRY_VERIFY_WITH_TIMEOUT(m_dialogs->modalHandlers.isEmpty(), 10000);
        QCOMPARE(w->panel()->batchCorrections().size(), size_t(1));
        // After the correction the total is 302 / 0.29 = 1041.38 g, and 71 % of that is 739.38 g.
        // Of that, 710 g is already in, so 29.38 g more completes the first colour.
        scale.type("+29.38 0.5");
        QTRY_VERIFY_WITH_TIMEOUT(panel->guide()->finished(), 10000);

        // The dialog shows what the scale weighed; a note is all it asks.
        m_dialogs->modalHandlers << [](QDialog *dialog) {
            auto *finish = qobject_cast<TFCharge *>(dialog);
            // QVERIFY and QCOMPARE return on failure, which does not fit a handler that returns
            // int, so they sit in a void lambda that is called at once.
            [&] {
                QVERIFY(finish);
                // One actual-weight box per component; the second shows what the scale weighed,
                // not the planned 290 g.
                QCOMPARE(finish->EditIst.size(), 2);
                QCOMPARE(finish->EditIst[1]->text(), grams(302));
            }();
            QTest::keyClicks(finish->EditNotiz, QStringLiteral("Auftrag 4711"));
            finish->ButtonAbschliessen->click();
            return finish->result();
        };
        // The click opens TFCharge, which the queued handler fills and closes; the information box
        // then names the batch number.
        QTest::mouseClick(w->bench()->finishButton(), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(DialogKind::Information).value(0),
                 QStringLiteral("Charge 1 ist im Mischprotokoll gespeichert."));
        const std::optional<BatchLog::Batch> batch = BatchLog::read(state().database(), 1);
        QVERIFY(batch);
        QCOMPARE(batch->recipe, QStringLiteral("Grün 2K"));
        QCOMPARE(batch->kind, QStringLiteral("2K"));
        // startTotal keeps the 1000 g that was set, while total is the rescaled 1041.38 g.
        QCOMPARE(double(batch->startTotal), 1000.0);
        QVERIFY(near(batch->total, 302.0 * 100 / 29));
        QCOMPARE(batch->corrections.size(), size_t(1));
        // The correction's position is counted from 1, so 2 is the over-poured second colour.
        QCOMPARE(batch->corrections[0].position, 2);
        QVERIFY(near(batch->components[0].poured, 739.38));
        QVERIFY(near(batch->components[1].poured, 302));
        QCOMPARE(batch->components[1].source, BatchLog::Source::Scale);
        QCOMPARE(batch->note, QStringLiteral("Auftrag 4711"));
        // A cost exists only because makeDatabase stored prices for both colours.
        QVERIFY(batch->cost);
        // The next can begins afresh.
        QCOMPARE(panel->guide()->stepIndex(), 0);
        QVERIFY(w->panel()->batchCorrections().empty());

        // Found by the filter, and not by another.
        auto *log = m_frame->open<TFMischprotokoll>("Mischprotokoll1");
        // Opened without filters, the log lists the single batch.
        QCOMPARE(log->QueryChargen->recordCount(), 1);
        // Typed keys are ASCII only in QTest; the umlaut goes in as text.
        log->EditRezeptur->setText(QStringLiteral("GRÜN"));
        // The recipe text is matched in capitals against "Grün 2K", so the filter ignores case;
        // Return in the colour box applies both filters.
        typeInto(log->EditFarbe, QStringLiteral("020"));
        QTest::keyClick(log->EditFarbe, Qt::Key_Return);
        QCOMPARE(log->QueryChargen->recordCount(), 1);
        QCOMPARE(log->QueryKomponenten->recordCount(), 2);
        // With the batch selected, the details name the over-poured colour.
        QVERIFY(log->LabelDetails->text().contains(QStringLiteral("Überdosiert: Farbe 2")));
        typeInto(log->EditFarbe, QStringLiteral("030"));
        QTest::mouseClick(log->ButtonFiltern, Qt::LeftButton);
        // Colour 030 is not in the batch, so nothing is listed and printing is disabled with no
        // batch selected.
        QCOMPARE(log->QueryChargen->recordCount(), 0);
        QVERIFY(!log->ButtonDrucken->isEnabled());
        // ButtonAlle clears the filters again.
        QTest::mouseClick(log->ButtonAlle, Qt::LeftButton);
        QCOMPARE(log->QueryChargen->recordCount(), 1);

        // Printed through the preview into a PDF file, on A4 and on a label.
        for (int format = 0; format < 2; ++format) {
            // Index 0 is A4 and index 1 is the label.
            log->ComboFormat->setCurrentIndex(format);
            const QString pdf = m_dir.filePath(QStringLiteral("charge%1.pdf").arg(format));
            // The preview is never shown. Emitting paintRequested with a PDF printer renders the
            // same pages into the file, and returning 0 ends the dialog. The handler captures pdf
            // by reference, which works because it runs inside the click below.
            m_dialogs->modalHandlers << [&pdf](QDialog *dialog) {
                auto *preview = qobject_cast<ReportPreview *>(dialog);
                QPrinter file;
                file.setOutputFormat(QPrinter::PdfFormat);
                file.setOutputFileName(pdf);
                emit preview->paintRequested(&file);
                return 0;
            };
            QTest::mouseClick(log->ButtonDrucken, Qt::LeftButton);
            const QString text = pdfText(pdf).simplified();
            for (const QString &expected : {QStringLiteral("Charge 1"), QStringLiteral("Grün 2K"),
                                            QStringLiteral("302,000"), QStringLiteral("739,380")})
                QVERIFY2(text.contains(expected), qPrintable(text));
            // Only the A4 page must carry the note; the label may leave it out.
            QVERIFY2(format == 1 || text.contains(QStringLiteral("Auftrag 4711")), qPrintable(text));
        }

        // The recipe changed since: mixed again at the batch's total, the change said.
        Sql::exec(state().database(), QStringLiteral("update T_Farben set \"Anteil-2\" = 30"));
        // The window's query holds the old row until it is refreshed.
        w->ADOQuery1->refresh();
        // Moving the total to 500 g first proves that mixing again sets the batch's 1041.38 g
        // rather than leaving the old value.
        w->JvEdit1->setText(QStringLiteral("500"));
        w->JvBitBtn1Click();
        // Clears the recorded boxes, so value(0) below is the message from mixing again.
        m_dialogs->shown.clear();
        QTest::mouseClick(log->ButtonErneutMischen, Qt::LeftButton);
        QCOMPARE(w->JvEdit1->text(), grams(302.0 * 100 / 29));
        QCOMPARE(w->ADOQuery1->fieldByName(QStringLiteral("Rezeptname")).asString(),
                 QStringLiteral("Grün 2K"));
        const QString said = m_dialogs->texts(DialogKind::Information).value(0);
        QVERIFY2(said.contains(QStringLiteral("Anteil 2: 30 statt 29")), qPrintable(said));

        // A note is added later; the batch is never edited otherwise.
        m_dialogs->inputAnswers << QStringLiteral("Kunde zufrieden");
        QTest::mouseClick(log->ButtonNotiz, Qt::LeftButton);
        QCOMPARE(BatchLog::read(state().database(), 1)->note,
                 QStringLiteral("Auftrag 4711\nKunde zufrieden"));
        // The batch query cannot be edited; a note is the only change made to a stored batch.
        QVERIFY(!log->QueryChargen->canModify());

        // The use of the base colours, in the window.
        m_dialogs->modalHandlers << [](QDialog *dialog) {
            auto *usage = qobject_cast<TFVerbrauch *>(dialog);
            [&] {
                QVERIFY(usage);
                QCOMPARE(usage->GridVerbrauch->rowCount(), 2);
                QCOMPARE(usage->GridVerbrauch->item(1, 0)->text(), QStringLiteral("020"));
                QCOMPARE(usage->GridVerbrauch->item(1, 1)->text(), grams(302));
                // 302 g at 20 EUR/kg.
                QCOMPARE(usage->GridVerbrauch->item(1, 3)->text(), QStringLiteral("6,04 EUR"));
            }();
            return 0;
        };
        QTest::mouseClick(log->ButtonVerbrauch, Qt::LeftButton);
        // An empty queue proves the usage dialog was really opened.
        QVERIFY(m_dialogs->modalHandlers.isEmpty());
    }

    // The can's label from a recipe window and from the log, at the size the settings name.
    void labelsFromTheWindows()
    {
        state().set(SettingKeys::WaagenwerteAnzeigen, true);
        // The label's paper size below is taken from this setting.
        state().set(SettingKeys::EtikettGroesse, QStringLiteral("100x50"));
        TFRezeptur *w = open2K();
        QVERIFY(w->bench()->labelButton()->isVisible());
        // Queues a handler that copies the preview's pages and closes the preview, then clicks the
        // button. shown is captured by reference, which works because the handler runs during the
        // click.
        const auto pagesOf = [this](QPushButton *button) {
            Report::Pages shown;
            m_dialogs->modalHandlers << [&shown](QDialog *dialog) {
                shown = qobject_cast<ReportPreview *>(dialog)->pages();
                return 0;
            };
            QTest::mouseClick(button, Qt::LeftButton);
            return shown;
        };
        // Gathers the text of every item of one kind over all pages.
        const auto texts = [](const Report::Pages &pages, Report::Item::Kind kind) {
            QStringList out;
            for (const Report::Page &page : pages.pages)
                for (const Report::Item &item : page.items)
                    if (item.kind == kind)
                        out << item.text();
            return out;
        };
        Report::Pages label = pagesOf(w->bench()->labelButton());
        QCOMPARE(label.paper, QSizeF(100, 50));
        const QStringList lines = texts(label, Report::Item::Kind::Text);
        QVERIFY2(lines.contains(QStringLiteral("Grün 2K (2K)")) &&
                     lines.contains(QStringLiteral("010: 710,000 g")) &&
                     lines.contains(QStringLiteral("020: 290,000 g")),
                 qPrintable(lines.join(QLatin1Char('|'))));
        // The QR code holds the recipe name, the total and today's ISO date, so the expected text
        // is built at run time.
        QCOMPARE(texts(label, Report::Item::Kind::Qr).value(0),
                 QStringLiteral("Grün 2K\n1000,000 g\n%1").arg(QDate::currentDate().toString(Qt::ISODate)));

        // Finishes with the weights as shown, so the log has batch 1 to print a label for.
        m_dialogs->modalHandlers << [](QDialog *dialog) {
            auto *finish = qobject_cast<TFCharge *>(dialog);
            finish->ButtonAbschliessen->click();
            return finish->result();
        };
        QTest::mouseClick(w->bench()->finishButton(), Qt::LeftButton);
        auto *log = m_frame->open<TFMischprotokoll>("Mischprotokoll1");
        label = pagesOf(log->ButtonEtikett);
        // From the log, the QR code carries the batch reference instead of the recipe data.
        QCOMPARE(texts(label, Report::Item::Kind::Qr).value(0), QStringLiteral("Velmora-Charge 1"));
        QVERIFY(texts(label, Report::Item::Kind::Text).contains(QStringLiteral("Charge 1")));
    }

    // With the program's real boxes and focus: Alt+G opens the dialog over the own recipes,
    // Enter finishes the batch with the weights as shown, the box saying so closes, and
    // the focus comes back to the window.
    void realBoxesAndFocus()
    {
        state().set(SettingKeys::WaagenwerteAnzeigen, true);
        RealDialogs real;
        auto *w = m_frame->open<TFRezepturEigen>("EigeneRezeptur1");
        w->JvEdit1->setText(QStringLiteral("200"));
        w->JvBitBtn1Click();
        w->activateWindow();
        // The focus must be in the window, so that Alt+G is handled there.
        w->JvEdit1->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w->JvEdit1);

        // The dialog is worked with keys once it has the focus; the box after it is closed
        // by the timer.
        real.leaveOpen = [](QWidget *modal) { return qobject_cast<TFCharge *>(modal) != nullptr; };
        bool pressed = false;
        bool noteHadFocus = false;
        // Alt+G does not return while the dialog runs its own loop, so a 10 ms timer works the
        // dialog from inside that loop. pressed makes it act once, and only after the dialog is
        // active and holds the focus.
        QTimer enter;
        connect(&enter, &QTimer::timeout, this, [&pressed, &noteHadFocus] {
            auto *finish = qobject_cast<TFCharge *>(QApplication::activeModalWidget());
            if (finish && !pressed && QApplication::activeWindow() == finish && QApplication::focusWidget()) {
                pressed = true;
                // Records whether the note box had the focus when the dialog opened, before typing
                // moves anything.
                noteHadFocus = QApplication::focusWidget() == finish->EditNotiz;
                QTest::keyClicks(finish->EditNotiz, QStringLiteral("von Hand"));
                QTest::keyClick(finish->EditNotiz, Qt::Key_Return);
            }
        });
        enter.start(10);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(pressed);
        QVERIFY(noteHadFocus);
        QTRY_COMPARE(real.modalsClosed, 1); // the box saying it is logged
        // Once the boxes close, the focus must be back inside the recipe window.
        QTRY_VERIFY(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()));
        const std::optional<BatchLog::Batch> batch = BatchLog::read(state().database(), 1);
        QVERIFY(batch);
        QCOMPARE(batch->kind, QStringLiteral("Eigen"));
        QCOMPARE(batch->note, QStringLiteral("von Hand"));
        // 142 g is 71 % of the 200 g total; accepted as shown, the source is Confirmed.
        QCOMPARE(double(batch->components[0].poured), 142.0);
        QCOMPARE(batch->components[0].source, BatchLog::Source::Confirmed);
        QCOMPARE(real.errors, QStringList());
    }

    // A weight typed over the one shown is the user's; one that is no number is refused in
    // the dialog, which stays open at the box; Enter there finishes.
    void typedWeights()
    {
        state().set(SettingKeys::WaagenwerteAnzeigen, true);
        TFRezeptur *w = open2K();
        m_dialogs->modalHandlers << [](QDialog *dialog) {
            auto *finish = qobject_cast<TFCharge *>(dialog);
            // "-" is no number, so the click must leave the dialog unaccepted and show one error
            // box.
            typeInto(finish->EditIst[0], QStringLiteral("-"));
            finish->ButtonAbschliessen->click();
            // Wrapped like the other checks, because a failing QCOMPARE returns from the enclosing
            // function.
            [&] { QCOMPARE(finish->result(), int(QDialog::Rejected)); }();
            // Enter in the box finishes, as in any dialog.
            finish->show();
            // Uses the decimal comma set in beforeStart.
            typeInto(finish->EditIst[0], QStringLiteral("712,5"));
            QTest::keyClick(finish->EditIst[0], Qt::Key_Return);
            return finish->result();
        };
        // Called before the click because one error box is expected in this test.
        expectErrorBoxes();
        QTest::mouseClick(w->bench()->finishButton(), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(DialogKind::Error).size(), 1);
        const std::optional<BatchLog::Batch> batch = BatchLog::read(state().database(), 1);
        QVERIFY(batch);
        QCOMPARE(double(batch->components[0].poured), 712.5);
        // Only the changed weight counts as typed; the untouched second one stays Confirmed.
        QCOMPARE(batch->components[0].source, BatchLog::Source::Typed);
        QCOMPARE(batch->components[1].source, BatchLog::Source::Confirmed);
    }
};

QTEST_MAIN(TestMixingLog)
#include "tst_mixinglog.moc"
