/*
 * Drives the own-recipe editor window and the recipe selection dialog through clicks, keys and
 * focus changes, then checks both the window's dataset and the table as stored. makeDatabase
 * writes a small database once into a temporary folder, and setProgramFolder points the program at
 * it. Tests reach the window through open() and the navigator helpers. Modal dialogs are answered
 * by handlers queued on m_dialogs before the click that opens them, or are shown for real through
 * RealDialogs. The hooks around each start and end set the decimal comma, set the default total of
 * 1000 and drop any edit a test left pending, so each test begins from the same settings.
 */
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/settings/appstate.h"
#include "core/text/numbertext.h"
#include "core/views/recipekind.h"
#include "gui/app/tfmain.h"
#include "gui/controls/boundcontrols.h"
#include "gui/controls/datagrid.h"
#include "gui/controls/navigatorbar.h"
#include "gui/printing/tfbeforeprint.h"
#include "gui/recipes/mixingbench.h"
#include "gui/recipes/tfrezeptauswahl.h"
#include "gui/recipes/tfrezeptureigen.h"
#include "gui/services/dialogs.h"
#include "gui/shell/windowregistry.h"
#include "support/guisuite.h"
#include "support/realdialogs.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using B = NavigatorBar::Button;

// The own recipe editor and the recipe selection dialog over a small fixture database.
// Every test starts from a fresh copy of it: the editor writes.
class TestOwnRecipes : public GuiSuite
{
    Q_OBJECT

    QTemporaryDir *m_program = nullptr;

    // One row to insert: its target table, name, ink type, total, six shares and remark; an empty
    // remark is stored as NULL.
    struct Recipe
    {
        const char *table;
        const char *name;
        const char *type;
        double gesamt;
        // A zero share leaves both the colour and the share of that slot NULL, so only non-zero
        // slots exist in the table.
        std::array<double, 6> shares;
        const char *remark;
    };

    // Fills a new database file with five standard recipes in T_Farben and three own recipes in
    // T_FarbenEigen. "Schief" adds up to 110 and serves the tests of a template that does not add
    // up. "Fremdtyp" is a 3K recipe that no source of the selection dialog lists.
    static void makeDatabase(const QString &path)
    {
        // The own names hold an apostrophe, quotes and umlauts. "Ärger Grün" has shares 10, 10,
        // 20, 20, 20, 20, so at the default total of 1000 it gives amounts 100, 100, 200, 200,
        // 200, 200.
        const Recipe recipes[] = {
            {"T_Farben", "Zinnober", "1K", 100, {62.5, 37.5, 0, 0, 0, 0}, "Standard"},
            {"T_Farben", "Azur", "1K", 100, {12.3456, 0, 87.6544, 0, 0, 0}, ""},
            {"T_Farben", "Schief", "1K", 100, {60, 50, 0, 0, 0, 0}, "geht nicht auf"},
            {"T_Farben", "Blau 2K", "2K", 100, {50, 50, 0, 0, 0, 0}, ""},
            {"T_Farben", "Fremdtyp", "3K", 100, {100, 0, 0, 0, 0, 0}, ""},
            {"T_FarbenEigen", "Eigen Blau", "2K", 100, {50, 50, 0, 0, 0, 0}, "mein Blau"},
            {"T_FarbenEigen", "Müller's \"Rot\"", "1K", 100, {60, 40, 0, 0, 0, 0}, ""},
            {"T_FarbenEigen", "Ärger Grün", "X", 100, {10, 10, 20, 20, 20, 20}, ""},
        };
        // Every row goes through the same prepared insert on the connection the callback is given.
        TestSupport::createDatabaseFile(path, [&](QSqlDatabase &db) {
            for (const Recipe &r : recipes) {
                QSqlQuery q(db);
                // The table name goes in through arg(), and the seventeen values are bound by
                // position. The bind calls below must follow the column list exactly: name,
                // description, six colour and share pairs, total, remark, type.
                q.prepare(
                    QStringLiteral(
                        "insert into %1 (Rezeptname, Beschreibung, \"Farbe-1\", \"Anteil-1\", "
                        "\"Farbe-2\", \"Anteil-2\", \"Farbe-3\", \"Anteil-3\", \"Farbe-4\", \"Anteil-4\", "
                        "\"Farbe-5\", \"Anteil-5\", \"Farbe-6\", \"Anteil-6\", \"Anteil gesamt\", "
                        "Bemerkung, Farbtyp) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                        .arg(QString::fromLatin1(r.table)));
                q.addBindValue(QString::fromUtf8(r.name));
                // Each description is "Beschreibung von " plus the name; the template test expects
                // "Beschreibung von Zinnober".
                q.addBindValue(QStringLiteral("Beschreibung von %1").arg(QString::fromUtf8(r.name)));
                for (int i = 0; i < 6; ++i) {
                    const double share = r.shares[size_t(i)];
                    // The colour code of slot i is "0" followed by 10 * (i + 1). Slot 1 gets "010"
                    // and slot 2 gets "020", which templateCopiesTheChosenRecipe reads back from
                    // "Farbe-2".
                    q.addBindValue(share != 0 ? QVariant(QStringLiteral("0%1").arg(10 * (i + 1)))
                                              : QVariant());
                    q.addBindValue(share != 0 ? QVariant(share) : QVariant());
                }
                q.addBindValue(r.gesamt);
                q.addBindValue(*r.remark ? QVariant(QString::fromUtf8(r.remark)) : QVariant());
                q.addBindValue(QString::fromLatin1(r.type));
                // On a failed insert, QVERIFY2 records the error and returns from the callback, so
                // no later row is written.
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }
        });
    }

    // Opens the own-recipe editor through the frame under "EigeneRezeptur1". A second call returns
    // the window that is already open, as opensWithOwnRecipesInGermanOrder checks.
    TFRezepturEigen *open() { return m_frame->open<TFRezepturEigen>("EigeneRezeptur1"); }

    // Collects Rezeptname for every row, in dataset order, by reading each row by its index.
    static QStringList names(DataSet *ds)
    {
        QStringList out;
        for (int row = 0; row < ds->recordCount(); ++row)
            out << ds->valueAt(row, ds->fieldByName(QStringLiteral("Rezeptname"))).toString();
        return out;
    }

    // The texts of the six amount boxes, in share order; an empty string marks a slot without an
    // amount.
    static QStringList amounts(TFRezepturEigen *w)
    {
        QStringList out;
        for (QLineEdit *box : w->JvME_Menge)
            out << box->text();
        return out;
    }

    // Finds a child by object name and type, BoundLineEdit unless told otherwise. When none is
    // found it warns and returns nullptr.
    template <typename T = BoundLineEdit> static T *box(QWidget *w, const QString &name)
    {
        T *b = w->findChild<T *>(name);
        if (!b)
            qWarning("no box %s", qPrintable(name));
        return b;
    }

    // Types into a bound box as the user does.
    static void type(QWidget *w, const QString &name, const QString &text)
    {
        // Mouse focus and select-all make the first character replace whatever the box held.
        BoundLineEdit *b = box(w, name);
        b->setFocus(Qt::MouseFocusReason);
        b->selectAll();
        // Key by key with the character's text, umlauts included (keyClicks takes ASCII only).
        for (const QChar c : text) {
            // Only press events are sent, each with Key_unknown and the character as its text, so
            // the box's own key handling sees every character.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(b, &press);
        }
    }

    // The i-th string goes into DBEditAnteil(i + 1), and boxes past the list keep their text. On
    // "Eigen Blau" (50, 50), the list {"60"} leaves the sum at 60 + 50 = 110.
    static void typeShares(QWidget *w, const QStringList &shares)
    {
        for (int i = 0; i < shares.size(); ++i)
            type(w, QStringLiteral("DBEditAnteil%1").arg(i + 1), shares.at(i));
    }

    // A real left click on the navigator's button, so the window reacts as it would to the user.
    static void press(TFRezepturEigen *w, B button)
    {
        QTest::mouseClick(w->wwDBNavigator1->button(button), Qt::LeftButton);
    }

    // Looks up a navigator tool button by object name. Here "wwDBNavigator1Button4" opens the
    // template selection and "wwDBNavigator1Button5" starts printing.
    static QToolButton *custom(TFRezepturEigen *w, const char *name)
    {
        return w->findChild<QToolButton *>(QString::fromLatin1(name));
    }

    // Own recipes as stored, by name: "Anteil gesamt" and Farbtyp.
    static QVariantList stored(const QString &name)
    {
        QSqlQuery q(Database::connection());
        q.prepare(QStringLiteral("select \"Anteil gesamt\", Farbtyp, \"Anteil-1\" from T_FarbenEigen "
                                 "where Rezeptname = ?"));
        q.addBindValue(name);
        if (!q.exec() || !q.next())
            return {};
        return {q.value(0), q.value(1), q.value(2)};
    }

    // The number of rows now in T_FarbenEigen, with no check on the query.
    static int ownCount()
    {
        QSqlQuery q(Database::connection());
        q.exec(QStringLiteral("select count(*) from T_FarbenEigen"));
        q.next();
        return q.value(0).toInt();
    }

    // Scripts the selection dialog: source -1 none, else the radio item; row in its grid;
    // ok false presses Cancel.
    void scriptTemplate(int source, int row = 0, bool ok = true, const QString &name = QString())
    {
        // Queues the handler, so it must be called before the click that opens the dialog. Any
        // dialog that is not a TFRezeptauswahl is rejected untouched. The tests use source 0 for
        // 1K standards, 1 for 2K standards and 2 for own recipes.
        m_dialogs->modalHandlers << [source, row, ok, name](QDialog *d) {
            auto *dialog = qobject_cast<TFRezeptauswahl *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            // With a name, locate picks the row and the row index is ignored. Without one, an
            // empty list gets no selection, so OK is pressed with nothing chosen.
            if (source >= 0) {
                dialog->RadioGroup1->button(source)->click();
                if (!name.isEmpty())
                    dialog->ADOQuery1->locate(QStringLiteral("Rezeptname"), name);
                else if (!dialog->ADOQuery1->isEmpty())
                    dialog->JvDBUltimGrid1->selectRow(row);
            }
            (ok ? dialog->JvBitBtn1 : dialog->JvBitBtn2)->click();
            // Returns the dialog's own result after the button click, so a dialog that refuses to
            // close reports that.
            return dialog->result();
        };
    }

    // The sum is shown with the decimal comma, for example 33,33 three times gives "99,99".
    QString shareMessage(const QString &sum)
    {
        return QStringLiteral("Der Anteil sollte 100 ergeben, momentan ergibt es ") + sum;
    }

    // What the bench shows beside the amounts: the readings and the cost line.
    static QStringList benchTexts(TFRezepturEigen *w)
    {
        // Reading boxes come first, in order, and the cost label is always the last entry.
        QStringList out;
        for (QLineEdit *reading : w->bench()->readingBoxes())
            out << reading->text();
        return out << w->bench()->costLabel()->text();
    }

    // The frame's window active, so that boxes and focus behave as for the user.
    void activate()
    {
        // Waits until the main window is really active, since focus-out handling only follows real
        // focus changes.
        m_frame->main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame->main));
    }

    // Clicks into a box as the user does, and waits until it has the focus.
    static void clickInto(QWidget *box)
    {
        QTest::mouseClick(box, Qt::LeftButton);
        // Waits for the focus to arrive, because the click alone may not move it at once.
        QTRY_VERIFY(box->hasFocus());
    }

    // The close button in the title bar of the window's frame in the MDI area.
    static QPoint closeButtonOf(QMdiSubWindow *sub)
    {
        // Builds the title-bar style option from the subwindow's flags, state and title, marked
        // active, so the style lays out the buttons as drawn. The rectangle spans the subwindow's
        // width and the style's title-bar height from (0, 0). The centre of the close button
        // therefore comes back in the subwindow's own coordinates, which mouseMove and mouseClick
        // on the subwindow expect.
        QStyleOptionTitleBar option;
        option.initFrom(sub);
        option.subControls = QStyle::SC_All;
        option.titleBarFlags = sub->windowFlags();
        option.titleBarState = sub->windowState();
        option.text = sub->windowTitle();
        option.state |= QStyle::State_Active;
        option.rect =
            QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub));
        return sub->style()
            ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, sub)
            .center();
    }

    // Set before the program starts, so amounts read " 100,000" and typed shares such as "33,33"
    // parse as numbers.
    void beforeStart() override { NumberText::setDecimalSeparator(QLatin1Char(',')); }
    // The default total of 1000 is what JvEdit1 shows and what every expected amount here is based
    // on.
    void afterStart() override { m_main->state().set(SettingKeys::MengeStartwert, 1000); }
    // Whatever a test left pending is dropped, not asked about.
    void beforeEnd() override
    {
        // Cancelling here keeps a pending edit from raising the save question when the frame ends.
        if (auto *w = qobject_cast<TFRezepturEigen *>(WindowRegistry::window(Slot::RezepturEigen)))
            if (w->ADOQuery1->isEditing())
                w->ADOQuery1->cancel();
    }

private slots:
    void initTestCase()
    {
        // The folder and the database inside it live until cleanupTestCase deletes them.
        m_program = new QTemporaryDir;
        makeDatabase(m_program->filePath(QStringLiteral("Velmora.db")));
        // Each test on a fresh copy of the fixture database.
        setProgramFolder(m_program->path());
    }

    void cleanupTestCase() { delete m_program; }

    // German order sorts "Ä" with "A", so "Ärger Grün" comes before "Eigen Blau" and "Müller's
    // \"Rot\"". The first row is then Ärger Grün, and its shares 10, 10, 20, 20, 20, 20 at 1000
    // give the amounts checked below. They are right-aligned to eight characters.
    void opensWithOwnRecipesInGermanOrder()
    {
        TFRezepturEigen *w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Eigene Rezepturen"));
        QCOMPARE(names(w->ADOQuery1),
                 (QStringList{"Ärger Grün", "Eigen Blau", QString::fromUtf8("Müller's \"Rot\"")}));
        // 16 columns: everything but the remark.
        QCOMPARE(w->JvDBUltimGrid1->model()->columnCount(), 16);
        // Twenty-one tool buttons in all, the navigator's own plus the custom ones such as Button4
        // and Button5.
        QCOMPARE(w->wwDBNavigator1->findChildren<QToolButton *>().size(), 21);
        QCOMPARE(custom(w, "wwDBNavigator1Button4")->toolTip(),
                 QStringLiteral("Bestehende Standardrezeptur auswählen und einfügen!"));
        // The default total, and the amounts of the first recipe.
        QCOMPARE(w->JvEdit1->text(), QStringLiteral("1000"));
        QCOMPARE(amounts(w),
                 (QStringList{" 100,000", " 100,000", " 200,000", " 200,000", " 200,000", " 200,000"}));
        // At most one editor.
        QCOMPARE(open(), w);
        QCOMPARE(m_frame->main->mdiArea()->subWindowList().size(), 1);
    }

    // The combo offers only 1K and 2K. It shows the stored "2K" of "Eigen Blau" as "Farbtyp 2K",
    // and after a choice and a save the table holds the short form "1K".
    void inkTypeBoxStoresTheShortForm()
    {
        TFRezepturEigen *w = open();
        auto *combo = box<QComboBox>(w, QStringLiteral("DBComboFarbtyp"));
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("Farbtyp 1K"));
        QCOMPARE(combo->itemText(1), QStringLiteral("Farbtyp 2K"));
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("Eigen Blau")));
        QCOMPARE(combo->currentText(), QStringLiteral("Farbtyp 2K"));
        press(w, B::Edit);
        combo->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so it
        // is emitted by hand as the box would on a real selection.
        emit combo->activated(0);
        press(w, B::Post);
        QCOMPARE(stored(QStringLiteral("Eigen Blau")).value(1).toString(), QStringLiteral("1K"));
    }

    // A refused save through the window: one message, the row stays being inserted with
    // what was typed; corrected, it saves with exactly 100.
    void refusedSaveKeepsTheRow()
    {
        TFRezepturEigen *w = open();
        press(w, B::Insert);
        type(w, QStringLiteral("DBEditRezeptname"), QStringLiteral("Neu"));
        // 33,33 + 33,33 + 33,33 = 99,99, one hundredth short of 100, so the save is refused.
        typeShares(w, {QStringLiteral("33,33"), QStringLiteral("33,33"), QStringLiteral("33,33")});
        press(w, B::Post);
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList{shareMessage(QStringLiteral("99,99"))});
        QCOMPARE(w->ADOQuery1->state(), DataSet::State::Insert);
        QCOMPARE(box(w, QStringLiteral("DBEditAnteil3"))->text(), QStringLiteral("33,33"));
        // The total field stays NULL because a refused save derives nothing.
        QVERIFY(w->ADOQuery1->fieldByName(QStringLiteral("Anteil gesamt")).isNull());
        QVERIFY(stored(QStringLiteral("Neu")).isEmpty());
        m_dialogs->clear();

        // 33,33 + 33,33 + 33,34 = 100 exactly, so the second save goes through and stores a total
        // of 100.
        type(w, QStringLiteral("DBEditAnteil3"), QStringLiteral("33,34"));
        press(w, B::Post);
        QCOMPARE(w->ADOQuery1->state(), DataSet::State::Browse);
        QCOMPARE(stored(QStringLiteral("Neu")).value(0).toDouble(), 100.0);
    }

    // Moving away from a row with a bad pending edit is refused like a save. "Eigen Blau" with 60
    // and 50 makes 110, so the cursor stays and the edit remains. With 40 and 60, Next saves and
    // moves on.
    void moveRefusedWithInvalidSharesSavedWithValid()
    {
        TFRezepturEigen *w = open();
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("Eigen Blau")));
        const int row = w->ADOQuery1->currentRow();
        press(w, B::Edit);
        typeShares(w, {QStringLiteral("60")});
        press(w, B::Next);
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList{shareMessage(QStringLiteral("110"))});
        QCOMPARE(w->ADOQuery1->currentRow(), row);
        QCOMPARE(w->ADOQuery1->state(), DataSet::State::Edit);
        m_dialogs->clear();

        typeShares(w, {QStringLiteral("40"), QStringLiteral("60")});
        press(w, B::Next);
        // Not a single dialog of any kind is shown for a valid move.
        QCOMPARE(m_dialogs->shown.size(), 0);
        QCOMPARE(w->ADOQuery1->currentRow(), row + 1);
        QCOMPARE(stored(QStringLiteral("Eigen Blau")).value(2).toDouble(), 40.0);
    }

    // While a row is being inserted, the total box and the calculate button (JvBitBtn1) are off
    // and no amounts are shown. Cancel brings back the current row's name and amounts.
    void totalBoxIsOffWhileInserting()
    {
        TFRezepturEigen *w = open();
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("Eigen Blau")));
        const QStringList before = amounts(w);
        press(w, B::Insert);
        QVERIFY(!w->JvEdit1->isEnabled());
        QVERIFY(!w->JvBitBtn1->isEnabled());
        QCOMPARE(amounts(w), QStringList(6, QString()));
        press(w, B::Cancel);
        QVERIFY(w->JvEdit1->isEnabled());
        QVERIFY(w->JvBitBtn1->isEnabled());
        QCOMPARE(box(w, QStringLiteral("DBEditRezeptname"))->text(), QStringLiteral("Eigen Blau"));
        QCOMPARE(amounts(w), before);

        // Leaving the total box after typing recalculates at once.
        w->JvEdit1->setFocus(Qt::MouseFocusReason);
        w->JvEdit1->selectAll();
        // keyClicks can be used here because the text holds only ASCII digits.
        QTest::keyClicks(w->JvEdit1, QStringLiteral("250"));
        // The recalculation is driven by the focus leaving the box. "Eigen Blau" has 50 % in share
        // 1, so a total of 250 gives 125.
        box(w, QStringLiteral("DBEditRezeptname"))->setFocus(Qt::TabFocusReason);
        QCOMPARE(amounts(w).first(), QStringLiteral(" 125,000"));
    }

    // Each press of Delete takes one queued confirmation answer. No keeps all three own rows, and
    // Yes removes the current one.
    void deleteAsksFirst()
    {
        TFRezepturEigen *w = open();
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("Eigen Blau")));
        m_dialogs->confirmAnswers << false;
        press(w, B::Delete);
        QCOMPARE(m_dialogs->texts(DialogKind::Confirm), QStringList{QStringLiteral("Datensatz löschen?")});
        QCOMPARE(m_dialogs->shown.first().buttons, Dialogs::ConfirmButtons::OkCancel);
        QCOMPARE(ownCount(), 3);
        m_dialogs->clear();

        m_dialogs->confirmAnswers << true;
        press(w, B::Delete);
        QCOMPARE(ownCount(), 2);
        QVERIFY(stored(QStringLiteral("Eigen Blau")).isEmpty());
        // The amounts follow the row that became current.
        QCOMPARE(box(w, QStringLiteral("DBEditRezeptname"))->text(), QString::fromUtf8("Müller's \"Rot\""));
        // After the delete, "Müller's \"Rot\"" is current. Its 60/40 at 1000 gives 600 and 400,
        // and the third slot is empty.
        QCOMPARE(amounts(w).mid(0, 3), (QStringList{" 600,000", " 400,000", ""}));
        m_dialogs->clear();
    }

    // The 1K list is sorted Azur, Schief, Zinnober, so row 2 is Zinnober. Everything but the name
    // is copied into a new inserted row, including the colour code "020" written by makeDatabase.
    void templateCopiesTheChosenRecipe()
    {
        TFRezepturEigen *w = open();
        scriptTemplate(0, 2); // 1K: Azur, Schief, Zinnober
        QTest::mouseClick(custom(w, "wwDBNavigator1Button4"), Qt::LeftButton);
        DataSet *ds = w->ADOQuery1;
        QCOMPARE(ds->state(), DataSet::State::Insert);
        QCOMPARE(box(w, QStringLiteral("DBEditRezeptname"))->text(), QString());
        QCOMPARE(box(w, QStringLiteral("DBEditBeschreibung"))->text(),
                 QStringLiteral("Beschreibung von Zinnober"));
        QCOMPARE(ds->fieldByName(QStringLiteral("Anteil-1")).asDouble(), 62.5);
        QCOMPARE(ds->fieldByName(QStringLiteral("Farbe-2")).asString(), QStringLiteral("020"));
        QCOMPARE(ds->fieldByName(QStringLiteral("Bemerkung")).asString(), QStringLiteral("Standard"));
        QCOMPARE(ds->fieldByName(QStringLiteral("Farbtyp")).asString(), QStringLiteral("1K"));
        QCOMPARE(ds->fieldByName(QStringLiteral("Anteil gesamt")).asDouble(), 100.0);
        QVERIFY(!w->JvEdit1->isEnabled());

        // A second template while inserting fills the same row.
        const int rows = ds->recordCount();
        // The own list is sorted Ärger Grün, Eigen Blau, Müller's, so row 1 is Eigen Blau. An
        // unchanged record count shows that the second template overwrote the row already being
        // inserted.
        scriptTemplate(2, 1); // own: Eigen Blau
        QTest::mouseClick(custom(w, "wwDBNavigator1Button4"), Qt::LeftButton);
        QCOMPARE(ds->recordCount(), rows);
        QCOMPARE(ds->fieldByName(QStringLiteral("Bemerkung")).asString(), QStringLiteral("mein Blau"));
        QCOMPARE(ds->fieldByName(QStringLiteral("Farbtyp")).asString(), QStringLiteral("2K"));
        type(w, QStringLiteral("DBEditRezeptname"), QStringLiteral("Kopie"));
        press(w, B::Post);
        // The saved copy has total 100, type "2K" and first share 50, all taken from Eigen Blau.
        QCOMPARE(stored(QStringLiteral("Kopie")), (QVariantList{100.0, QStringLiteral("2K"), 50.0}));
    }

    // before is a setup step, source and ok script the dialog, message is the expected error or
    // empty, and inserting says whether a new row results. With "bad edit", the pending 60 + 50 =
    // 110 blocks the template. "Schief" is copied although it adds up to 110, and the refusal
    // comes only at the save.
    void templateCases_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("inserting");
        QTest::newRow("no source chosen")
            << "" << -1 << true << "Sie haben keine Datensatz ausgewählt!" << false;
        QTest::newRow("source without rows")
            << "empty own" << 2 << true << "Sie haben keine Datensatz ausgewählt!" << false;
        QTest::newRow("cancelled") << "" << 0 << false << "" << false;
        QTest::newRow("pending edit with bad shares") << "bad edit" << 0 << true
                                                      << "Der Anteil sollte 100 "
                                                         "ergeben, momentan ergibt "
                                                         "es 110"
                                                      << false;
        QTest::newRow("standard recipe that does not add up") << "" << 0 << true << "" << true;
    }

    void templateCases()
    {
        QFETCH(QString, before);
        QFETCH(int, source);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(bool, inserting);
        // Emptied before the window opens, so the editor and the own source of the dialog both
        // read no rows.
        if (before == QLatin1String("empty own"))
            QVERIFY(QSqlQuery(Database::connection()).exec(QStringLiteral("delete from T_FarbenEigen")));
        TFRezepturEigen *w = open();
        DataSet *ds = w->ADOQuery1;
        if (before == QLatin1String("bad edit")) {
            QVERIFY(ds->locate(QStringLiteral("Rezeptname"), QStringLiteral("Eigen Blau")));
            press(w, B::Edit);
            typeShares(w, {QStringLiteral("60"), QStringLiteral("50")});
        }
        const int rows = ds->recordCount();
        // In the 1K list row 1 is "Schief"; with no source chosen, or an empty list, the row goes
        // unused.
        scriptTemplate(source, 1, ok); // 1K row 1: "Schief", 60 + 50
        QTest::mouseClick(custom(w, "wwDBNavigator1Button4"), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(DialogKind::Error),
                 message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(ds->state() == DataSet::State::Insert, inserting);
        // Only the case that inserts adds a row; every refused or cancelled case leaves the count
        // as it was.
        QCOMPARE(ds->recordCount(), rows + (inserting ? 1 : 0));
        m_dialogs->clear();
        if (inserting) {
            // Taken over as it is, it cannot be saved until the shares are corrected.
            type(w, QStringLiteral("DBEditRezeptname"), QStringLiteral("Aus Schief"));
            press(w, B::Post);
            QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList{shareMessage(QStringLiteral("110"))});
            m_dialogs->clear();
            // Share 1 goes from 60 to 50, so 50 + 50 = 100 and the save succeeds.
            typeShares(w, {QStringLiteral("50")});
            press(w, B::Post);
            QCOMPARE(stored(QStringLiteral("Aus Schief")).value(0).toDouble(), 100.0);
        }
    }

    // The dialog is built directly, not through a modal handler. It starts with no source checked
    // and an inactive query. Source 0 lists only the 1K standards, source 1 only "Blau 2K", and
    // source 2 the own recipes in German order.
    void selectionDialogSources()
    {
        TFRezepturEigen *w = open();
        TFRezeptauswahl dialog(m_frame->main->state(), w->window());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Rezeptauswahl"));
        QCOMPARE(dialog.RadioGroup1->checkedId(), -1);
        QVERIFY(!dialog.ADOQuery1->isActive());
        dialog.RadioGroup1->button(0)->click();
        QCOMPARE(names(dialog.ADOQuery1), (QStringList{"Azur", "Schief", "Zinnober"})); // never "Fremdtyp"
        dialog.ADOQuery1->last();
        dialog.RadioGroup1->button(2)->click();
        QCOMPARE(names(dialog.ADOQuery1),
                 (QStringList{"Ärger Grün", "Eigen Blau", QString::fromUtf8("Müller's \"Rot\"")}));
        // Switching source after moving to the last row starts the new list at row 0.
        QCOMPARE(dialog.ADOQuery1->currentRow(), 0);
        dialog.RadioGroup1->button(1)->click();
        QCOMPARE(names(dialog.ADOQuery1), QStringList{"Blau 2K"});
        QCOMPARE(dialog.JvDBUltimGrid1->model()->columnCount(), 16);
        // OK being the default button is what lets Enter accept in selectionDialogKeys.
        QVERIFY(dialog.JvBitBtn1->isDefault());
    }

    // Enter is OK; Escape and the close box are Cancel.
    void selectionDialogKeys_data()
    {
        // how selects the action and result is the expected QDialog result; only Enter accepts.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter in the grid") << "enter" << int(QDialog::Accepted);
        QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
        QTest::newRow("close box") << "close" << int(QDialog::Rejected);
    }

    void selectionDialogKeys()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        TFRezeptauswahl dialog(m_frame->main->state(), m_frame->main);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.RadioGroup1->button(0)->click();
        dialog.JvDBUltimGrid1->setFocus();
        // A result of -1 matches neither Accepted nor Rejected, so the comparison at the end only
        // passes if the key or close set the result itself.
        dialog.setResult(-1);
        if (how == QLatin1String("enter"))
            QTest::keyClick(dialog.JvDBUltimGrid1, Qt::Key_Return);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dialog.JvDBUltimGrid1, Qt::Key_Escape);
        else
            dialog.close();
        // Waits until the dialog has hidden before its result is read.
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
    }

    // The first dialog is resized, rejected and destroyed at the end of its block before the
    // second is built. The second is handed the same state and must open at the size the first was
    // given.
    void selectionDialogResizesAndKeepsItsPlace()
    {
        QRect kept;
        {
            TFRezeptauswahl dialog(m_frame->main->state(), m_frame->main);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.resize(700, 450);
            QTRY_COMPARE(dialog.size(), QSize(700, 450));
            // The grid takes the growth; the buttons stay at the bottom right.
            QVERIFY(dialog.JvDBUltimGrid1->height() > 300);
            // The bottom-right corner of Cancel, mapped into dialog coordinates, must lie within
            // 20 pixels of the dialog's right and bottom edges.
            const QPoint cancel = dialog.JvBitBtn2->mapTo(
                &dialog, QPoint(dialog.JvBitBtn2->width(), dialog.JvBitBtn2->height()));
            QVERIFY(dialog.width() - cancel.x() < 20);
            QVERIFY(dialog.height() - cancel.y() < 20);
            QVERIFY(dialog.JvBitBtn1->x() < dialog.JvBitBtn2->x());
            kept = dialog.geometry();
            dialog.reject();
        }
        TFRezeptauswahl again(m_frame->main->state(), m_frame->main);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.size(), kept.size());
    }

    // Closing with a pending change asks; how it ends depends on the answer.
    void closingAsks_data()
    {
        // Each of the three ways of closing gets four answers. {"30", "70"} makes 100. {"60"} with
        // the stored 50 makes 110, so a Yes is refused and nothing closes.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("shares");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        const int yes = int(Dialogs::Answer::Yes), no = int(Dialogs::Answer::No),
                  cancel = int(Dialogs::Answer::Cancel);
        for (const char *how : {"close box", "escape", "program end"}) {
            const QStringList valid{"30", "70"};
            QTest::addRow("%s, yes", how) << how << valid << yes << true << true;
            QTest::addRow("%s, yes but refused", how) << how << QStringList{"60"} << yes << false << false;
            QTest::addRow("%s, no", how) << how << valid << no << true << false;
            QTest::addRow("%s, cancel", how) << how << valid << cancel << false << false;
        }
    }

    // The editor's first share starts at 50. It is 30 only when a Yes saved the valid shares, and
    // any other outcome leaves the table at 50.
    void closingAsks()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, shares);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        // Another window is open beside the editor: the program's end asks before it closes
        // anything, so a refusal leaves both.
        if (how == QLatin1String("program end"))
            m_frame->action("Rezeptur1K1")->trigger();
        TFRezepturEigen *w = open();
        QPointer<TFRezepturEigen> alive = w;
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("Eigen Blau")));
        press(w, B::Edit);
        typeShares(w, shares);
        // The one queued answer is for the save question that every way of closing raises.
        m_dialogs->questionAnswers << Dialogs::Answer(answer);
        if (how == QLatin1String("close box"))
            WindowRegistry::subWindowOf(w)->close();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(box(w, QStringLiteral("DBEditAnteil1")), Qt::Key_Escape);
        else
            m_frame->main->close();
        QCOMPARE(m_dialogs->texts(DialogKind::Question),
                 QStringList{QStringLiteral("Sollen die Änderungen gespeichert werden?")});
        if (how == QLatin1String("program end")) {
            // When the program is asked to end, only the main window's visibility shows the
            // outcome. A refused end must leave both subwindows open.
            QCOMPARE(m_frame->main->isVisible(), !closed);
            if (!closed)
                QCOMPARE(m_frame->main->mdiArea()->subWindowList().size(), 2);
        } else
            QTRY_COMPARE(alive.isNull(), closed);
        QCOMPARE(stored(QStringLiteral("Eigen Blau")).value(2).toDouble(), saved ? 30.0 : 50.0);
        // A single share is the refused case. Its error names the sum 110, and the edit stays with
        // the typed text.
        if (shares.size() == 1) {
            QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList{shareMessage(QStringLiteral("110"))});
            QCOMPARE(w->ADOQuery1->state(), DataSet::State::Edit);
            QCOMPARE(box(w, QStringLiteral("DBEditAnteil1"))->text(), QStringLiteral("60"));
        }
        if (!closed && alive)
            QCOMPARE(alive->ADOQuery1->state(), DataSet::State::Edit);
        m_dialogs->clear();
    }

    // Printing first saves the pending edit. When the shares make 110, the save is refused and no
    // print dialog opens. When they are 30 and 70, the edit is saved before the scope and preview
    // dialogs run.
    void printingSavesFirst()
    {
        TFRezepturEigen *w = open();
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("Eigen Blau")));
        press(w, B::Edit);
        typeShares(w, {QStringLiteral("60")});
        QTest::mouseClick(custom(w, "wwDBNavigator1Button5"), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList{shareMessage(QStringLiteral("110"))});
        QCOMPARE(m_dialogs->texts(DialogKind::Modal), QStringList()); // nothing printed
        QCOMPARE(w->ADOQuery1->state(), DataSet::State::Edit);
        m_dialogs->clear();

        typeShares(w, {QStringLiteral("30"), QStringLiteral("70")});
        Report::Pages pages;
        // The first handler answers only a print-scope dialog for own recipes, picking its second
        // option and pressing OK. The second takes the pages from the preview so they can be
        // checked.
        m_dialogs->modalHandlers << [](QDialog *d) {
            auto *scope = qobject_cast<TFBeforePrint *>(d);
            if (!scope)
                return int(QDialog::Rejected);
            // Rejecting any other recipe kind makes a wrong scope show up as nothing printed.
            if (!scope->recipeKind().isOwn())
                return int(QDialog::Rejected);
            scope->JvRadioGroup1->button(1)->click();
            scope->JvBitBtn1->click();
            return scope->result();
        };
        m_dialogs->modalHandlers << [&pages](QDialog *d) {
            if (auto *preview = qobject_cast<ReportPreview *>(d))
                pages = preview->pages();
            return 0;
        };
        QTest::mouseClick(custom(w, "wwDBNavigator1Button5"), Qt::LeftButton);
        QCOMPARE(w->ADOQuery1->state(), DataSet::State::Browse);
        QCOMPARE(stored(QStringLiteral("Eigen Blau")).value(2).toDouble(), 30.0);
        QVERIFY(!pages.pages.isEmpty());
        QStringList printed;
        // The first page's QRDBText14 items must hold only the name of the current recipe.
        for (const Report::Item *item : pages.pages.first().findAll(QStringLiteral("QRDBText14")))
            printed << item->text();
        QCOMPARE(printed, QStringList{QStringLiteral("Eigen Blau")});
        m_dialogs->clear();
    }

    // A name with an apostrophe, quotes and umlauts is a name like any other.
    void quotedNamesSaveListPrintAndServe()
    {
        // The name's apostrophe, double quotes, umlauts and ß have to pass through the save, the
        // list, the report and the template search.
        const QString name = QString::fromUtf8("O'Brien \"Grün\" ÄÖÜß");
        TFRezepturEigen *w = open();
        press(w, B::Insert);
        type(w, QStringLiteral("DBEditRezeptname"), name);
        typeShares(w, {QStringLiteral("50"), QStringLiteral("50")});
        press(w, B::Post);
        QCOMPARE(stored(name).value(0).toDouble(), 100.0);
        QVERIFY(names(w->ADOQuery1).contains(name));

        // Printed by name.
        Report::Pages pages;
        m_dialogs->modalHandlers << [](QDialog *d) {
            auto *scope = qobject_cast<TFBeforePrint *>(d);
            scope->JvRadioGroup1->button(1)->click();
            scope->JvBitBtn1->click();
            return scope->result();
        };
        m_dialogs->modalHandlers << [&pages](QDialog *d) {
            if (auto *preview = qobject_cast<ReportPreview *>(d))
                pages = preview->pages();
            return 0;
        };
        // The new row is made current by its name, so it is what gets printed.
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), name));
        QTest::mouseClick(custom(w, "wwDBNavigator1Button5"), Qt::LeftButton);
        QVERIFY(!pages.pages.isEmpty());
        QCOMPARE(pages.pages.first().findAll(QStringLiteral("QRDBText14")).value(0)->text(), name);

        // Serves as a template.
        scriptTemplate(2, 0, true, name);
        QTest::mouseClick(custom(w, "wwDBNavigator1Button4"), Qt::LeftButton);
        QCOMPARE(w->ADOQuery1->fieldByName(QStringLiteral("Beschreibung")).asString(), QString());
        QCOMPARE(w->ADOQuery1->fieldByName(QStringLiteral("Anteil-1")).asDouble(), 50.0);
        m_dialogs->clear();
    }

    // Another program changed or deleted the row since it was read: the save or delete is
    // refused with a message, the window shows the table as it is now.
    void staleRowsAreRefused_data()
    {
        // elsewhere is the change made outside the window, and del says whether the window then
        // deletes instead of saving.
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("del");
        QTest::newRow("changed, then saved here") << "update" << false;
        QTest::newRow("deleted, then saved here") << "delete" << false;
        QTest::newRow("changed, then deleted here") << "update" << true;
    }

    void staleRowsAreRefused()
    {
        QFETCH(QString, elsewhere);
        QFETCH(bool, del);
        TFRezepturEigen *w = open();
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("Eigen Blau")));
        // Runs on the program's connection but outside the window's dataset, so the window still
        // holds the row as it read it.
        QSqlQuery q(Database::connection());
        if (elsewhere == QLatin1String("update")) {
            q.prepare(QStringLiteral("update T_FarbenEigen set Bemerkung = ? where Rezeptname = ?"));
            q.addBindValue(QStringLiteral("von dort"));
        } else {
            q.prepare(QStringLiteral("delete from T_FarbenEigen where Rezeptname = ?"));
        }
        q.addBindValue(QStringLiteral("Eigen Blau"));
        QVERIFY(q.exec());
        if (del) {
            m_dialogs->confirmAnswers << true;
            press(w, B::Delete);
        } else {
            press(w, B::Edit);
            typeShares(w, {QStringLiteral("40"), QStringLiteral("60")});
            press(w, B::Post);
        }
        // A single message with DataSet's stale-row text, in all three cases.
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList{DataSet::staleRowText()});
        m_dialogs->clear();
        // Nothing of this window reached the table, and no other row was touched.
        if (elsewhere == QLatin1String("update"))
            QCOMPARE(stored(QStringLiteral("Eigen Blau")).value(2).toDouble(), 50.0);
        else
            QVERIFY(stored(QStringLiteral("Eigen Blau")).isEmpty());
        // Müller's first share is still 60, so the refusal touched no other row.
        QCOMPARE(stored(QString::fromUtf8("Müller's \"Rot\"")).value(2).toDouble(), 60.0);
        QCOMPARE(ownCount(), elsewhere == QLatin1String("update") ? 3 : 2);
        // The window's row count equals the table's, so it shows the table as it now is.
        QCOMPARE(w->ADOQuery1->recordCount(), ownCount());
    }

    // Real boxes and real focus, with a total that is not a number in the total box: the
    // user's move away from it shows one error box; a box or another window taking the
    // focus never starts a chain of boxes.
    void badTotalGivesOneErrorBox_data()
    {
        // errors is how many error boxes appear. Focus taken by another window gives none.
        // Leaving, coming back and leaving again without a change gives one in all.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("errors");
        QTest::newRow("click elsewhere") << "click" << 1;
        QTest::newRow("tab to the next box") << "tab" << 1;
        QTest::newRow("next recipe while in the box") << "next" << 1;
        QTest::newRow("calculate button clicked") << "calculate" << 1;
        QTest::newRow("another window takes the focus") << "window" << 0;
        QTest::newRow("out, back in and out again unchanged") << "twice" << 1;
    }

    void badTotalGivesOneErrorBox()
    {
        QFETCH(QString, how);
        QFETCH(int, errors);
        TFRezepturEigen *w = open();
        m_frame->main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame->main));
        QWidget *elsewhere = box(w, QStringLiteral("DBEditRezeptname"));
        QTest::mouseClick(w->JvEdit1, Qt::LeftButton);
        QTRY_VERIFY(w->JvEdit1->hasFocus());
        w->JvEdit1->selectAll();
        // "-" is not a number, and keyClicks can send it because it is ASCII.
        QTest::keyClicks(w->JvEdit1, QStringLiteral("-"));

        // Created after the typing, so only boxes that follow the move away are counted. The other
        // widget is declared here so that it outlives the branch that shows it.
        RealDialogs real;
        QWidget other;
        if (how == QLatin1String("click")) {
            QTest::mouseClick(elsewhere, Qt::LeftButton);
        } else if (how == QLatin1String("tab")) {
            QTest::keyClick(w->JvEdit1, Qt::Key_Tab);
        } else if (how == QLatin1String("next")) {
            press(w, B::Next);
        } else if (how == QLatin1String("twice")) {
            QTest::mouseClick(elsewhere, Qt::LeftButton);
            // The first box must be gone before the second click, or the click would land on the
            // box.
            QTRY_COMPARE(real.modalsClosed, 1);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QTest::mouseClick(w->JvEdit1, Qt::LeftButton);
            QTRY_VERIFY(w->JvEdit1->hasFocus());
            QTest::mouseClick(elsewhere, Qt::LeftButton);
        } else if (how == QLatin1String("calculate")) {
            QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        } else {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            m_frame->main->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_frame->main));
        }
        QTRY_COMPARE(real.modalsClosed, errors);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTest::qWait(200); // time enough for a box that would come back by itself
        QCOMPARE(real.errors.size(), errors);
        if (errors)
            QCOMPARE(real.errors.first(), QStringLiteral("'-' ist kein gültiger Gleitkommawert"));

        // Corrected, the amounts follow as the user leaves the box.
        QTest::mouseClick(w->JvEdit1, Qt::LeftButton);
        QTRY_VERIFY(w->JvEdit1->hasFocus());
        w->JvEdit1->selectAll();
        QTest::keyClicks(w->JvEdit1, QStringLiteral("500"));
        // Leaving the box after a valid total recalculates and brings no new error.
        QTest::mouseClick(elsewhere, Qt::LeftButton);
        // 500 of the first recipe's 10 %, or of Eigen Blau's 50 % after the move.
        QTRY_COMPARE(amounts(w).first(),
                     how == QLatin1String("next") ? QStringLiteral(" 250,000") : QStringLiteral("  50,000"));
        QCOMPARE(real.errors.size(), errors);
    }

    // A held Next with shares that do not add up: one box for the one press, the button is
    // let go, and the edit is still there to correct.
    void heldNextWithBadSharesGivesOneBox()
    {
        // The button is held for 700 ms. Only one message may appear, the button must end up
        // released, and the cursor and the edit with 57,5 must stay.
        TFRezepturEigen *w = open();
        activate();
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("Eigen Blau")));
        const int row = w->ADOQuery1->currentRow();
        press(w, B::Edit);
        typeShares(w, {QStringLiteral("57,5")}); // with 50: 107,5
        RealDialogs real;
        QToolButton *next = w->wwDBNavigator1->button(B::Next);
        RealDialogs::holdMouse(next, 700);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTest::qWait(300); // time enough for a box that would come by itself
        QCOMPARE(real.errors, QStringList{shareMessage(QStringLiteral("107,5"))});
        QVERIFY(!next->isDown());
        QCOMPARE(w->ADOQuery1->currentRow(), row);
        QCOMPARE(w->ADOQuery1->state(), DataSet::State::Edit);
        QCOMPARE(box(w, QStringLiteral("DBEditAnteil1"))->text(), QStringLiteral("57,5"));

        // Corrected, the next press moves on and saves.
        typeShares(w, {QStringLiteral("50")});
        press(w, B::Next);
        QTRY_COMPARE(w->ADOQuery1->currentRow(), row + 1);
        QCOMPARE(real.errors.size(), 1);
    }

    // A total that gives no amounts, then moves to other recipes: no amount, reading or
    // cost of the recipe before stays beside the new recipe's shares, and a total that is
    // not a number is said again for each recipe it fails on.
    void totalWithoutAmountsOnANewRecipe_data()
    {
        // An empty total gives no message. "-" gives one message on each of the two moves.
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("errors");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("not a number") << "-" << 2;
    }

    void totalWithoutAmountsOnANewRecipe()
    {
        QFETCH(QString, total);
        QFETCH(int, errors);
        // Readings and cost are switched on before the window opens, so the bench shows them for
        // the first recipe.
        m_frame->main->state().set(SettingKeys::WaagenwerteAnzeigen, true);
        m_frame->main->state().set(SettingKeys::KostenAnzeigen, true);
        TFRezepturEigen *w = open();
        QCOMPARE(amounts(w).first(), QStringLiteral(" 100,000")); // Ärger Grün at 1000
        QVERIFY(!benchTexts(w).last().isEmpty());
        // setText moves no focus, so the bad total is only checked when the recipe changes.
        w->JvEdit1->setText(total);
        for (int move = 1; move <= 2; ++move) {
            press(w, B::Next);
            QCOMPARE(w->ADOQuery1->currentRow(), move);
            QCOMPARE(amounts(w), QStringList(6, QString()));
            // Six readings and the cost line, all empty, so nothing of the recipe before is left
            // beside the new one.
            QCOMPARE(benchTexts(w), QStringList(7, QString()));
        }
        const QString error = QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(total);
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList(errors, error));
        m_dialogs->clear();
        // A number again: the amounts of the recipe shown.
        w->JvEdit1->setText(QStringLiteral("1000"));
        // The calculate button applies the total again. Row 2 is "Müller's \"Rot\"", whose 60/40
        // gives 600, 400 and an empty third slot.
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QCOMPARE(amounts(w).mid(0, 3), (QStringList{" 600,000", " 400,000", ""}));
    }

    // The amounts follow the shares on screen: while they are edited, once they are saved
    // and when the edit is dropped.
    void amountsFollowEditedShares()
    {
        // At 1000, Müller's 60/40 gives 600 and 400. Typed 50/50 shows 500 each, and so does the
        // saved row. Cancelling a 30/70 edit brings back the saved 500 each.
        TFRezepturEigen *w = open();
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QString::fromUtf8("Müller's \"Rot\"")));
        QCOMPARE(amounts(w).mid(0, 2), (QStringList{" 600,000", " 400,000"}));
        press(w, B::Edit);
        typeShares(w, {QStringLiteral("50"), QStringLiteral("50")});
        QCOMPARE(amounts(w).mid(0, 2), (QStringList{" 500,000", " 500,000"}));
        press(w, B::Post);
        QCOMPARE(w->ADOQuery1->state(), DataSet::State::Browse);
        QCOMPARE(amounts(w).mid(0, 2), (QStringList{" 500,000", " 500,000"}));

        press(w, B::Edit);
        typeShares(w, {QStringLiteral("30"), QStringLiteral("70")});
        QCOMPARE(amounts(w).mid(0, 2), (QStringList{" 300,000", " 700,000"}));
        press(w, B::Cancel);
        QCOMPARE(amounts(w).mid(0, 2), (QStringList{" 500,000", " 500,000"}));
    }

    // Typed into a share box, key by key: what no number holds is refused with a beep, and
    // no box opens in the middle of a number.
    void shareBoxesTakeOnlyWhatANumberHolds_data()
    {
        // typed is sent key by key, shown is the box text after it, value is the bound field and
        // beeps counts refused keys. "1.000" loses its "." to one beep. "abc" beeps three times
        // and leaves the field NULL.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("beeps");
        QTest::newRow("-5") << "-5"
                            << "-5" << QVariant(-5.0) << 0;
        QTest::newRow(",5") << ",5"
                            << ",5" << QVariant(0.5) << 0;
        QTest::newRow("1.000") << "1.000"
                               << "1000" << QVariant(1000.0) << 1;
        QTest::newRow("abc") << "abc"
                             << "" << QVariant() << 3;
        QTest::newRow("12,5") << "12,5"
                              << "12,5" << QVariant(12.5) << 0;
    }

    void shareBoxesTakeOnlyWhatANumberHolds()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QVariant, value);
        QFETCH(int, beeps);
        TFRezepturEigen *w = open();
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("Eigen Blau")));
        press(w, B::Edit);
        BoundLineEdit *share = box(w, QStringLiteral("DBEditAnteil1"));
        share->setFocus(Qt::MouseFocusReason);
        share->selectAll();
        // Delete clears the selected text, so typing starts on an empty box.
        QTest::keyClick(share, Qt::Key_Delete);
        QTest::keyClicks(share, typed);
        // No dialog opens while a number is being typed, even when it is half finished, like "-".
        QCOMPARE(m_dialogs->shown.size(), 0);
        QCOMPARE(m_dialogs->beeps, beeps);
        QCOMPARE(share->text(), shown);
        // The field takes the value at once while the text is typed, with the comma read as the
        // decimal separator.
        QCOMPARE(w->ADOQuery1->fieldByName(QStringLiteral("Anteil-1")).value(), value);
    }

    // A share that is not a number (pasted, or left half typed) is said when the user leaves
    // the box and again when the row is saved; the row is never saved with the number that
    // was there before.
    void shareThatIsNoNumberIsSaidOnLeavingAndSaving()
    {
        TFRezepturEigen *w = open();
        activate();
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("Eigen Blau")));
        press(w, B::Edit);
        BoundLineEdit *first = box(w, QStringLiteral("DBEditAnteil1"));
        BoundLineEdit *second = box(w, QStringLiteral("DBEditAnteil2"));
        RealDialogs real;
        clickInto(first);
        first->selectAll();
        // insert() bypasses the key handling, so "50.5", with a point where the comma belongs,
        // gets into the box unchecked.
        first->insert(QStringLiteral("50.5")); // pasted: no key filter sees it
        QCOMPARE(real.errors.size(), 0);
        const QString error = QStringLiteral("'50.5' ist kein gültiger Gleitkommawert");

        // Left by the user: said once; the focus coming back after the box says nothing.
        QTest::mouseClick(second, Qt::LeftButton);
        // Leaving the box shows one real box, and modalsClosed counts it once it is closed.
        QTRY_COMPARE(real.modalsClosed, 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTest::qWait(200); // time enough for a box that would come back by itself
        QCOMPARE(real.errors, QStringList{error});
        QCOMPARE(first->text(), QStringLiteral("50.5"));

        // Saved: refused with the same words, nothing written, the row still being edited.
        press(w, B::Post);
        // The save shows the same text a second time and writes nothing, so the stored share stays
        // 50.
        QTRY_COMPARE(real.modalsClosed, 2);
        QCOMPARE(real.errors, QStringList(2, error));
        QCOMPARE(w->ADOQuery1->state(), DataSet::State::Edit);
        QCOMPARE(stored(QStringLiteral("Eigen Blau")).value(2).toDouble(), 50.0);
        QCOMPARE(first->text(), QStringLiteral("50.5"));

        // Corrected, it saves.
        clickInto(first);
        first->selectAll();
        QTest::keyClicks(first, QStringLiteral("40"));
        clickInto(second);
        second->selectAll();
        QTest::keyClicks(second, QStringLiteral("60"));
        press(w, B::Post);
        QCOMPARE(w->ADOQuery1->state(), DataSet::State::Browse);
        // 40 + 60 = 100, so the save succeeds, with no error beyond the two already counted.
        QCOMPARE(stored(QStringLiteral("Eigen Blau")).value(2).toDouble(), 40.0);
        QCOMPARE(real.errors.size(), 2);
    }

    // The close box with a total that is not a number in the total box: one click closes.
    void closeBoxWithABadTotalClosesAtOnce()
    {
        // With "-" in the total box, a click on the title bar's close button must close the window
        // without any error box.
        TFRezepturEigen *w = open();
        activate();
        QPointer<TFRezepturEigen> alive = w;
        QMdiSubWindow *sub = WindowRegistry::subWindowOf(w);
        clickInto(w->JvEdit1);
        w->JvEdit1->selectAll();
        QTest::keyClicks(w->JvEdit1, QStringLiteral("-"));
        RealDialogs real;
        // The pointer comes to the close box, then clicks it.
        QTest::mouseMove(sub, closeButtonOf(sub));
        QTest::mouseClick(sub, Qt::LeftButton, {}, closeButtonOf(sub));
        QTRY_VERIFY(alive.isNull());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(real.errors, QStringList());
    }

    // A template chosen while a valid change of another row is pending: the change is saved
    // first, and the template is what is stored then, the saved change included.
    void templateWhileAValidEditIsPending()
    {
        // Eigen Blau is edited to a valid 40/60 and then chosen as the template by name. The edit
        // is saved first, no error appears, and a new row is inserted with 40 and 60.
        TFRezepturEigen *w = open();
        DataSet *ds = w->ADOQuery1;
        QVERIFY(ds->locate(QStringLiteral("Rezeptname"), QStringLiteral("Eigen Blau")));
        press(w, B::Edit);
        typeShares(w, {QStringLiteral("40"), QStringLiteral("60")});
        const int rows = ds->recordCount();
        scriptTemplate(2, 0, true, QStringLiteral("Eigen Blau"));
        QTest::mouseClick(custom(w, "wwDBNavigator1Button4"), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList());
        QCOMPARE(stored(QStringLiteral("Eigen Blau")).value(2).toDouble(), 40.0);
        QCOMPARE(ds->state(), DataSet::State::Insert);
        // One row more than before, because the template starts a new insert after the saved edit.
        QCOMPARE(ds->recordCount(), rows + 1);
        QCOMPARE(box(w, QStringLiteral("DBEditRezeptname"))->text(), QString());
        QCOMPARE(ds->fieldByName(QStringLiteral("Anteil-1")).asDouble(), 40.0);
        QCOMPARE(ds->fieldByName(QStringLiteral("Anteil-2")).asDouble(), 60.0);
        QCOMPARE(box(w, QStringLiteral("DBEditAnteil1"))->text(), QStringLiteral("40"));
        QVERIFY(!w->JvEdit1->isEnabled());
        type(w, QStringLiteral("DBEditRezeptname"), QStringLiteral("Blau Kopie"));
        press(w, B::Post);
        QCOMPARE(stored(QStringLiteral("Blau Kopie")).value(2).toDouble(), 40.0);
    }

    // What was saved is there after the program has ended and started again; so is what
    // the end of the program saved on the user's Yes.
    void savedRecipesOutliveTheProgram()
    {
        // "Bleibt" is saved with 25/75. "Beim Beenden" is left pending with a single share of 100
        // and is saved by the Yes given when the frame stops.
        TFRezepturEigen *w = open();
        press(w, B::Insert);
        type(w, QStringLiteral("DBEditRezeptname"), QStringLiteral("Bleibt"));
        typeShares(w, {QStringLiteral("25"), QStringLiteral("75")});
        press(w, B::Post);
        press(w, B::Insert);
        type(w, QStringLiteral("DBEditRezeptname"), QStringLiteral("Beim Beenden"));
        typeShares(w, {QStringLiteral("100")});
        m_dialogs->questionAnswers << Dialogs::Answer::Yes;
        // Stopping the frame asks the save question for the pending insert, which takes the queued
        // Yes.
        m_frame->stop();
        m_dialogs->clear();

        // After the restart the editor reads again from the same program folder.
        m_frame->start();
        w = open();
        const QStringList listed = names(w->ADOQuery1);
        QVERIFY(listed.contains(QStringLiteral("Bleibt")));
        QVERIFY(listed.contains(QStringLiteral("Beim Beenden")));
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("Bleibt")));
        QCOMPARE(w->ADOQuery1->fieldByName(QStringLiteral("Anteil gesamt")).asDouble(), 100.0);
        QCOMPARE(w->ADOQuery1->fieldByName(QStringLiteral("Anteil-2")).asDouble(), 75.0);
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestOwnRecipes)
#include "tst_ownrecipes.moc"
