/*
 * Drives the base-colour price window and the price import window through the shared GUI fixture.
 * The fixture works over a database file seeded with two colours: W10 priced at 12.5 EUR and S20
 * with no price. Each test opens a window by its command name, types into line edits found by
 * object name and presses navigator or import buttons. It then compares the texts the dialogs
 * recorded with the rows read back from T_Grundfarben. A decimal comma is set before the frame
 * starts, so typed and shown numbers use a comma while stored values read back with a point. Rows
 * that expect an error box announce it with expectErrorBoxes before the window opens.
 */
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/settings/appstate.h"
#include "core/settings/inistore.h"
#include "core/settings/provisioning.h"
#include "core/text/numbertext.h"
#include "gui/app/tfmain.h"
#include "gui/controls/navigatorbar.h"
#include "gui/import/tfimportgrundfarben.h"
#include "gui/prices/tfgrundfarben.h"
#include "gui/shell/windowregistry.h"
#include "support/guisuite.h"
#include "support/realdialogs.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The price window and the price import over a small fixture of base colours.
class TestPrices : public GuiSuite
{
    Q_OBJECT

    QTemporaryDir *m_program = nullptr;
    // m_program holds the database file and serves as the program folder, while m_files holds the
    // CSV files the import tests write; both are created in initTestCase and deleted in
    // cleanupTestCase.
    QTemporaryDir *m_files = nullptr;

    // Seeding callback handed to createDatabaseFile; the null QVariant stores S20 without a price,
    // which stored() later shows as "-".
    static void insertPrices(QSqlDatabase &db)
    {
        const QVariant rows[][4] = {{"W10", "Weiß", 12.5, "EUR"}, {"S20", "Schwarz", QVariant(), "EUR"}};
        for (const auto &row : rows) {
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("insert into T_Grundfarben (Farbe, Bezeichnung, \"Preis je kg\", Währung) "
                               "values (?, ?, ?, ?)"));
            for (const QVariant &v : row)
                q.addBindValue(v);
            // A failed insert only returns from this helper, with the SQL error as the message.
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
    }

    // The price table as "code|name|price|currency", by code; "-" for an empty column.
    static QStringList stored()
    {
        // Cells are taken by position, so the first four columns of the table decide what is
        // compared; numbers come back through toString, e.g. 12.5 as "12.5" rather than the
        // window's "12,50".
        QSqlQuery q(Database::connection());
        // A failed query yields a one-line list that fails every comparison instead of an empty
        // list that could match.
        if (!q.exec(QStringLiteral("select * from T_Grundfarben order by Farbe")))
            return {QStringLiteral("query failed")};
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 4; ++i)
                cells << (q.isNull(i) ? QStringLiteral("-") : q.value(i).toString());
            out << cells.join(u'|');
        }
        return out;
    }

    TFGrundfarben *openPrices() { return m_frame->open<TFGrundfarben>("Grundfarben1"); }

    // Finds the edit by object name; type() uses the result unchecked, so the name must match a
    // child of the window.
    static QLineEdit *box(QWidget *w, const char *name)
    {
        return w->findChild<QLineEdit *>(QString::fromLatin1(name));
    }

    static void type(QWidget *w, const char *name, const QString &text)
    {
        QLineEdit *b = box(w, name);
        // Clearing by selection and a Delete key press goes through key events, so the editor sees
        // a user edit; an empty text then leaves the box empty.
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, text);
    }

    QString write(const QByteArray &bytes)
    {
        // Every call writes to the same preise.csv, so each data row replaces the file of the
        // previous one.
        const QString path = m_files->filePath(QStringLiteral("preise.csv"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
        return path;
    }

    // Set before the frame starts, so "3,25" parses as 3.25 and 12.5 is shown as "12,50".
    void beforeStart() override { NumberText::setDecimalSeparator(QLatin1Char(',')); }

private slots:
    void initTestCase()
    {
        m_program = new QTemporaryDir;
        m_files = new QTemporaryDir;
        // insertPrices runs as the seeding step of the new file, then the fixture is pointed at
        // that folder.
        TestSupport::createDatabaseFile(m_program->filePath(QStringLiteral("Velmora.db")), insertPrices);
        setProgramFolder(m_program->path());
    }

    void cleanupTestCase()
    {
        delete m_files;
        delete m_program;
    }

    // The window lists the colours by code with two decimals; a row is saved only with a
    // code not yet priced and a price that is a number of 0 or more. A refused row stays
    // as typed.
    void insertOrEditThenPost_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("after");
        // Rows come back ordered by code, so S20 precedes W10; S20's missing price shows as "-".
        const QStringList before{"S20|Schwarz|-|EUR", "W10|Weiß|12.5|EUR"};
        // The blanks around " R30 " are dropped before saving and "3,25" is stored as 3.25; the
        // currency is never typed, so the new row has none.
        QTest::newRow("new colour, decimal comma")
            << true << " R30 "
            << "3,25"
            << "" << QStringList{"R30|Neu|3.25|-", before[0], before[1]};
        QTest::newRow("new colour without a price") << true << "R30"
                                                    << ""
                                                    << "" << QStringList{"R30|Neu|-|-", before[0], before[1]};
        QTest::newRow("price of 0") << true << "R30"
                                    << "0"
                                    << "" << QStringList{"R30|Neu|0|-", before[0], before[1]};
        QTest::newRow("empty code") << true << ""
                                    << "3"
                                    << "Bitte eine Farbe eingeben: sie ist der Schlüssel, unter dem die "
                                       "Rezepturen den Preis finden."
                                    << before;
        QTest::newRow("not a number") << true << "R30"
                                      << "1,2,3"
                                      << "Der Preis je kg \"1,2,3\" ist keine Zahl." << before;
        QTest::newRow("negative") << true << "R30"
                                  << "-1"
                                  << "Der Preis je kg darf nicht negativ sein." << before;
        // "w10" is refused although only "W10" exists: the taken-code check ignores case.
        QTest::newRow("code taken, other case") << true << "w10"
                                                << "1"
                                                << "Die Farbe w10 hat schon einen Preis. Bitte diesen "
                                                   "Eintrag ändern statt einen zweiten anzulegen."
                                                << before;
        // Edit rows change S20, the first row, so the stored list keeps two entries with S20's
        // price replaced.
        QTest::newRow("price of a stored colour") << false << "S20"
                                                  << "7,5"
                                                  << "" << QStringList{"S20|Schwarz|7.5|EUR", before[1]};
        // A lone "-" is refused as not a number, not as a negative price.
        QTest::newRow("stored colour, bad price") << false << "S20"
                                                  << "-"
                                                  << "Der Preis je kg \"-\" ist keine Zahl." << before;
    }

    void insertOrEditThenPost()
    {
        QFETCH(bool, insert);
        QFETCH(QString, code);
        QFETCH(QString, price);
        QFETCH(QString, error);
        QFETCH(QStringList, after);
        if (!error.isEmpty())
            expectErrorBoxes();
        TFGrundfarben *w = openPrices();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Grundfarben und Preise"));
        DataSet *rows = w->ADOQuery1;
        // The dataset opens on S20, the first code in order.
        QCOMPARE(rows->fieldByName(QStringLiteral("Farbe")).asString(), QStringLiteral("S20"));
        rows->next();
        // Moving to W10 shows its 12.5 with two decimals and a comma.
        QCOMPARE(box(w, "DBEditPreis")->text(), QStringLiteral("12,50"));
        // Back on S20 so that Edit in the edit rows acts on the colour without a price.
        rows->first();

        w->wwDBNavigator1->trigger(insert ? NavigatorBar::Button::Insert : NavigatorBar::Button::Edit);
        if (insert) {
            type(w, "DBEditFarbe", code);
            type(w, "DBEditBezeichnung", QStringLiteral("Neu"));
        }
        type(w, "DBEditPreis", price);
        QCOMPARE(box(w, "DBEditPreis")->text(), price);
        QTest::mouseClick(w->wwDBNavigator1->button(NavigatorBar::Button::Post), Qt::LeftButton);

        // An empty error expects no error box at all, not an empty one.
        QCOMPARE(m_dialogs->texts(DialogKind::Error), error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(stored(), after);
        if (error.isEmpty()) {
            QCOMPARE(rows->state(), DataSet::State::Browse);
            // After a save the box shows the field's own display text, so the typed form is
            // replaced by the formatted one.
            QCOMPARE(box(w, "DBEditPreis")->text(),
                     rows->fieldByName(QStringLiteral("Preis je kg")).displayText());
            return;
        }
        // Nothing typed is lost: the row waits to be corrected.
        QCOMPARE(rows->state(), insert ? DataSet::State::Insert : DataSet::State::Edit);
        QCOMPARE(box(w, "DBEditPreis")->text(), price);
        if (insert)
            QCOMPARE(box(w, "DBEditFarbe")->text(), code);
        // Cancel drops the refused row so the window returns to Browse.
        w->wwDBNavigator1->trigger(NavigatorBar::Button::Cancel);
        QCOMPARE(rows->state(), DataSet::State::Browse);
    }

    // The density box takes kg per litre above 0, or nothing; a refused one stays typed.
    void densityIsCheckedOnSave_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("stored");
        const QString refused =
            QStringLiteral("Die Dichte muss größer als 0 sein (kg je Liter), oder das Feld bleibt leer.");
        // The comma form is stored as 1.35.
        QTest::newRow("decimal comma") << "1,35"
                                       << ""
                                       << "1.35";
        QTest::newRow("empty") << ""
                               << ""
                               << "-";
        // Zero and negatives share one message; S20 has no density, so a refused value leaves "-".
        QTest::newRow("zero refused") << "0" << refused << "-";
        QTest::newRow("negative refused") << "-1,2" << refused << "-";
        // Text that is not a number gets the number parser's message, not the range message.
        QTest::newRow("no number") << "1,2,3"
                                   << "'1,2,3' ist kein gültiger Gleitkommawert"
                                   << "-";
    }

    void densityIsCheckedOnSave()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(QString, stored);
        if (!error.isEmpty())
            expectErrorBoxes();
        TFGrundfarben *w = openPrices();
        w->wwDBNavigator1->trigger(NavigatorBar::Button::Edit);
        type(w, "DBEditDichte", typed);
        QTest::mouseClick(w->wwDBNavigator1->button(NavigatorBar::Button::Post), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(DialogKind::Error), error.isEmpty() ? QStringList() : QStringList{error});
        QSqlQuery q(Database::connection());
        // The stored density is read straight from the table, bypassing the window.
        QVERIFY(q.exec(QStringLiteral("select Dichte from T_Grundfarben where Farbe = 'S20'")) && q.next());
        QCOMPARE(q.isNull(0) ? QStringLiteral("-") : q.value(0).toString(), stored);
        if (!error.isEmpty()) {
            QCOMPARE(box(w, "DBEditDichte")->text(), typed);
            // After a refusal the focus is back on the density box so the value can be corrected.
            QCOMPARE(QApplication::focusWidget(), box(w, "DBEditDichte"));
            w->wwDBNavigator1->trigger(NavigatorBar::Button::Cancel);
        }
    }

    // A price typed and not saved is asked about as the window closes.
    void unsavedPriceIsAskedAbout_data()
    {
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("stored");
        // Yes saves the typed 4, No drops it, Cancel keeps the window open with the edit pending.
        QTest::newRow("save") << Dialogs::Answer::Yes << true << "S20|Schwarz|4|EUR";
        QTest::newRow("discard") << Dialogs::Answer::No << true << "S20|Schwarz|-|EUR";
        QTest::newRow("keep editing") << Dialogs::Answer::Cancel << false << "S20|Schwarz|-|EUR";
    }

    void unsavedPriceIsAskedAbout()
    {
        QFETCH(Dialogs::Answer, answer);
        QFETCH(bool, closed);
        QFETCH(QString, stored);
        // QPointer becomes null once the window is deleted, which is how the close is detected.
        QPointer<TFGrundfarben> w = openPrices();
        w->wwDBNavigator1->trigger(NavigatorBar::Button::Edit);
        type(w, "DBEditPreis", QStringLiteral("4"));
        // The answer is queued before Escape because the question is asked during that key press.
        m_dialogs->questionAnswers << answer;
        QTest::keyClick(box(w, "DBEditPreis"), Qt::Key_Escape);
        QCOMPARE(m_dialogs->texts(DialogKind::Question),
                 QStringList{QStringLiteral("Sollen die Änderungen gespeichert werden?")});
        // QTRY waits, since the window may be deleted only after the event loop runs.
        QTRY_COMPARE(w.isNull(), closed);
        QCOMPARE(TestPrices::stored().first(), stored);
        if (!closed)
            QCOMPARE(box(w, "DBEditPreis")->text(), QStringLiteral("4"));
        m_dialogs->questionAnswers << Dialogs::Answer::No; // the frame's close at the end
    }

    // A price file through the window: the lines before a bad one are stored, known codes
    // keep their currency.
    void importsAPriceFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("after");
        // The header line is skipped; known W10 gets the new name and price and keeps EUR, new G40
        // gets no currency.
        QTest::newRow("good file")
            << QByteArray("Farbe;Bezeichnung;Preis je kg\nW10;Weiß neu;14,75\nG40;Grün;8\n") << ""
            << QStringList{"G40|Grün|8|-", "S20|Schwarz|-|EUR", "W10|Weiß neu|14.75|EUR"};
        // The file's third line is record 2 because the header is not counted; G40 is saved, R30
        // stops the run and B50 is never read, so W10 keeps its old name and price.
        QTest::newRow("bad price stops")
            << QByteArray("Farbe;Bezeichnung;Preis je kg\nG40;Grün;8\nR30;Rot;teuer\nB50;Blau;9\n")
            << "Datensatz 2 (Zeile 3 der Datei) wurde nicht eingelesen: 'teuer' ist kein gültiger "
               "Gleitkommawert\nZeile: R30;Rot;teuer\nDie Datensätze davor sind gespeichert."
            << QStringList{"G40|Grün|8|-", "S20|Schwarz|-|EUR", "W10|Weiß|12.5|EUR"};
    }

    void importsAPriceFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QFETCH(QStringList, after);
        if (!error.isEmpty())
            expectErrorBoxes();
        QPointer<ImportWindow> w = m_frame->open<ImportWindow>("ImportPreise1");
        // Confirms the price command opens the price-specific import window behind the
        // ImportWindow base.
        QVERIFY(qobject_cast<TFImportGrundfarben *>(w));
        QCOMPARE(w->windowTitle(), QStringLiteral("Import Preise"));
        w->JvEdit1->setText(write(file));
        QTest::mouseClick(w->JvBitBtnImport, Qt::LeftButton);
        if (error.isEmpty()) {
            // On success the window closes itself and reports completion in an information box.
            QTRY_VERIFY(w.isNull());
            QCOMPARE(m_dialogs->texts(DialogKind::Information), QStringList{"Datenimport beendet!"});
        } else {
            QTRY_COMPARE(m_dialogs->texts(DialogKind::Error), QStringList{error});
            // On an error the window stays open; QTRY waits until its import run has ended.
            QTRY_VERIFY(!w->isRunning());
        }
        QCOMPARE(stored(), after);
    }

    void missingPriceFileSaysSo()
    {
        expectErrorBoxes();
        ImportWindow *w = m_frame->open<ImportWindow>("ImportPreise1");
        w->JvEdit1->setText(QStringLiteral("/gibt/es/nicht.csv"));
        QTest::mouseClick(w->JvBitBtnImport, Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(DialogKind::Error),
                 QStringList{QStringLiteral("Die Datei /gibt/es/nicht.csv wurde nicht gefunden!")});
        // The missing file is reported and the window stays registered in its slot, i.e. open.
        QCOMPARE(WindowRegistry::window(Slot::ImportGrundfarben), w);
    }

    // The path goes from the settings into the box and back, written only once used; a run
    // that never opens the window leaves the frame's keys as they were.
    void rememberedPath_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("typed");   // null: the window is not opened
        QTest::addColumn<QString>("written"); // null: no such key
        // frame holds the keys the frame itself writes; used adds the remembered import path to
        // them.
        const QByteArray frame("[Test]\nMenge Startwert=250\nImportFileRezeptur=\n"
                               "ImportFileFarbverbrauch=\nSprache=0\nName=\nTestBoolean=FALSE\n");
        const QByteArray used = frame + "ImportFileGrundfarben=/daten/preise.csv\n";
        QTest::newRow("never opened") << frame << QString() << QString();
        // Opening and closing with an empty box writes no key when none was stored.
        QTest::newRow("opened, left empty") << frame << "" << QString();
        QTest::newRow("first used") << frame << "/daten/preise.csv"
                                    << "/daten/preise.csv";
        QTest::newRow("kept") << used << QString() << "/daten/preise.csv";
        // A stored path emptied in the box is written back as an empty value, not dropped.
        QTest::newRow("emptied") << used << ""
                                 << "";
    }

    void rememberedPath()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        const QString ini = Provisioning::iniFile(FrameFixture::dataFolder());
        // The frame is stopped so it reads the prepared file on start and writes its settings back
        // on the later stop.
        m_frame->stop();
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(before);
        }
        m_frame->start();
        const QString stored = m_frame->main->state().text(SettingKeys::ImportFileGrundfarben);
        if (!typed.isNull()) {
            ImportWindow *w = m_frame->open<ImportWindow>("ImportPreise1");
            // The box opens prefilled with the path from the settings, empty when the key is
            // absent.
            QCOMPARE(w->JvEdit1->text(), stored);
            w->JvEdit1->setText(typed);
            // Escape closes the window; the typed path is then expected in the frame's state.
            QTest::keyClick(w->JvEdit1, Qt::Key_Escape);
            QTRY_VERIFY(!WindowRegistry::window(Slot::ImportGrundfarben));
            QCOMPARE(m_frame->main->state().text(SettingKeys::ImportFileGrundfarben), typed);
        }
        // Stopping writes the settings file that is checked below.
        m_frame->stop();
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray file = f.readAll();
        IniStore store;
        store.parse(file);
        const QString key = QStringLiteral("Test\\ImportFileGrundfarben");
        // A null written value means the key must be absent, and readString must then return a
        // null string.
        QCOMPARE(store.valueExists(key), !written.isNull());
        QCOMPARE(store.readString(key), written);
        // Beside it, the frame's own keys are as they were.
        file.replace("ImportFileGrundfarben=" + written.toUtf8() + "\n", "");
        QVERIFY(file.startsWith(QByteArray(before).replace("ImportFileGrundfarben=/daten/preise.csv\n", "")));
    }

    // An old write-protected database has no price table: both commands say so and open
    // nothing.
    void oldReadOnlyDatabaseOpensNothing()
    {
        expectErrorBoxes();
        // The running frame is stopped before a new one is built on an older, write-protected
        // database.
        m_frame->stop();
        QTemporaryDir old;
        const QString file = old.filePath(QStringLiteral("Velmora.db"));
        TestSupport::createOlderDatabaseFile(file);
        TestSupport::markFormatReadOnly(file);
        newFrame(old.path());
        // Taken after newFrame, which replaces m_frame.
        FrameFixture &frame = *m_frame;
        frame.start();
        QVERIFY(frame.main->isConnected());
        // Boxes shown during start-up are dropped so only the two commands' errors are counted.
        frame.dialogs.shown.clear();
        for (const char *command : {"Grundfarben1", "ImportPreise1"}) {
            frame.action(command)->trigger();
            // No MDI child may appear for either command.
            QCOMPARE(frame.main->mdiArea()->subWindowList().size(), 0);
        }
        const QStringList errors = frame.dialogs.texts(DialogKind::Error);
        QCOMPARE(errors.size(), 2);
        QVERIFY(errors.first().startsWith(
            QStringLiteral("Diese Datenbank hat noch keine Tabelle für Grundfarben")));
        // Both commands report the same missing-table message.
        QCOMPARE(errors.last(), errors.first());
        frame.stop();
    }

    // With the real error box: it takes the focus and hands it back; the focus then goes to
    // the price to correct, and the typed row is still there.
    void refusedPriceWithTheRealBox()
    {
        TFGrundfarben *w = openPrices();
        w->wwDBNavigator1->trigger(NavigatorBar::Button::Edit);
        QLineEdit *price = box(w, "DBEditPreis");
        price->setFocus();
        // The price box has the focus first and then loses it, so its focus after the refusal
        // comes from the error handling.
        QTRY_VERIFY(price->hasFocus());
        type(w, "DBEditPreis", QStringLiteral("-2"));
        box(w, "DBEditBezeichnung")->setFocus();
        QTRY_VERIFY(box(w, "DBEditBezeichnung")->hasFocus());
        // The real error box is used while this object lives; it records the texts and how many
        // modal dialogs closed.
        RealDialogs real;
        QTest::mouseClick(w->wwDBNavigator1->button(NavigatorBar::Button::Post), Qt::LeftButton);
        QCOMPARE(real.errors, QStringList{QStringLiteral("Der Preis je kg darf nicht negativ sein.")});
        QCOMPARE(real.modalsClosed, 1);
        QTRY_VERIFY(price->hasFocus());
        QCOMPARE(price->text(), QStringLiteral("-2"));
        QCOMPARE(w->ADOQuery1->state(), DataSet::State::Edit);
        // Corrected, it saves.
        type(w, "DBEditPreis", QStringLiteral("2"));
        QTest::mouseClick(w->wwDBNavigator1->button(NavigatorBar::Button::Post), Qt::LeftButton);
        // The corrected save shows no second error.
        QCOMPARE(real.errors.size(), 1);
        QCOMPARE(stored().first(), QStringLiteral("S20|Schwarz|2|EUR"));
        // The saved 2 is shown in the window's format, "2,00".
        QCOMPARE(price->text(), QStringLiteral("2,00"));
    }
};

QTEST_MAIN(TestPrices)
#include "tst_prices.moc"
