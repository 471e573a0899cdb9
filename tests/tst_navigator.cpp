/*
 * Checks the behaviour of NavigatorBar on a DataSet over T_Farbverbrauch, filled with 25 mesh rows
 * ordered so that row i is "Gewebe i" in two digits. It covers which buttons are enabled, page and
 * held-button moves, bookmarks, edit and post, the delete question, switching the German and
 * English text sets, and the locate, filter and record-view dialogs. Each test builds its own
 * DataSet and bar. init refills the table and selects set 0 (German) again, so deletions and
 * language switches in one test do not reach the next. Most tests script the dialogs through
 * ScriptedDialogs with queued modal handlers and confirm answers; the held-button test uses
 * RealDialogs and a shown window, because key repeat and focus only happen there.
 */
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "gui/controls/filterdialog.h"
#include "gui/controls/locatedialog.h"
#include "gui/controls/navigatorbar.h"
#include "gui/controls/navigatortexts.h"
#include "gui/controls/recordviewdialog.h"
#include "gui/services/dialogs.h"
#include "gui/services/guard.h"
#include "support/realdialogs.h"
#include "support/scripteddialogs.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using B = NavigatorBar::Button;

class TestNavigator : public QObject
{
    Q_OBJECT

private:
    // Holds the database files for the whole run; the directory is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QSqlDatabase m_db;

    // Each test expects exactly 25 rows at its start, named "Gewebe 00" to "Gewebe 24".
    void fill(int count) { TestSupport::fillMeshes(m_db, count, 2); }

    void open(DataSet &ds)
    {
        // Ordering by Siebgewebe makes row numbers predictable: row 13 holds "Gewebe 13", which
        // the bookmark check uses.
        ds.setTableStatement(QStringLiteral("T_Farbverbrauch"), {QStringLiteral("order by Siebgewebe")});
        ds.open();
    }

    // Finds a button by the object name the bar gives it, so a button that was not added yields
    // null.
    static QToolButton *btn(NavigatorBar &bar, B b)
    {
        return bar.findChild<QToolButton *>(NavigatorBar::objectNameOf(b));
    }

    static const QList<B> &allButtons()
    {
        // All 17 buttons, in the order the bar lays them out when given this list.
        static const QList<B> all = {B::First,        B::PriorPage,       B::Prior,
                                     B::Next,         B::NextPage,        B::Last,
                                     B::Insert,       B::Delete,          B::Edit,
                                     B::Post,         B::Cancel,          B::Refresh,
                                     B::SaveBookmark, B::RestoreBookmark, B::FilterDialog,
                                     B::LocateDialog, B::RecordViewDialog};
        return all;
    }

    QString current(DataSet &ds) { return ds.fieldByName("Siebgewebe").asString(); }

    // Leaves the set at its end; the result lists every visible row in order, so filters can be
    // compared as name lists.
    QStringList walk(DataSet &ds)
    {
        QStringList out;
        for (ds.first(); !ds.isEof(); ds.next())
            out << current(ds);
        return out;
    }

    // Sets only field and value, so the criterion uses FilterCriterion's default match type.
    static DataSetMatch::FilterCriterion beginsWith(const QString &field, const QString &text)
    {
        DataSetMatch::FilterCriterion c;
        c.field = field;
        c.value = text;
        return c;
    }

    template <typename W> static W *child(QDialog *d, const char *name)
    {
        W *w = d->findChild<W *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no widget %s", name); // a renamed widget must not pass unnoticed
        return w;
    }

    static void clickField(QDialog *d, const QString &label)
    {
        auto *list = child<QListWidget>(d, "fieldList");
        const auto items = list->findItems(label, Qt::MatchExactly);
        // Clicks the centre of the item's rectangle in the viewport, so selection goes through
        // mouse handling as for a user; the label must exist, since first() on an empty list is
        // not allowed.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = TestSupport::createDatabase(m_dir.path());
    }

    void init()
    {
        fill(25);
        // Set 0 is German; without this, a test that switches to English would change the texts
        // the following tests expect.
        NavigatorTexts::instance().switchInfoPowerTexts(0);
    }

    void enableStatesAndPageMoves()
    {
        DataSet ds;
        NavigatorBar bar;
        bar.addButtons(allButtons());
        QToolButton *custom = bar.addCustomButton(QStringLiteral("wwDBNavigator1Button3"), QIcon(),
                                                  QStringLiteral("Drucken"), QStringLiteral("&Drucken"));
        // Attached while the set is still closed, so the loop below expects every button disabled.
        bar.setDataSet(&ds);
        for (B b : allButtons())
            QVERIFY2(!btn(bar, b)->isEnabled(), qPrintable(NavigatorBar::objectNameOf(b)));
        QCOMPARE(btn(bar, B::Next)->size(), QSize(25, 25));
        QVERIFY(btn(bar, B::Next)->autoRepeat());
        // Next repeats while held: first after 500 ms, then every 100 ms; the held-button test
        // relies on these values.
        QCOMPARE(btn(bar, B::Next)->autoRepeatDelay(), 500);
        QCOMPARE(btn(bar, B::Next)->autoRepeatInterval(), 100);
        QCOMPARE(custom->accessibleName(), QStringLiteral("Drucken"));

        open(ds);
        // On the first row, moves backwards are off; Post and Cancel are off while browsing, and
        // RestoreBookmark is off until a bookmark is saved.
        QVERIFY(!btn(bar, B::First)->isEnabled());
        QVERIFY(!btn(bar, B::PriorPage)->isEnabled());
        QVERIFY(btn(bar, B::Next)->isEnabled());
        QVERIFY(btn(bar, B::Insert)->isEnabled());
        QVERIFY(btn(bar, B::Edit)->isEnabled());
        QVERIFY(!btn(bar, B::Post)->isEnabled());
        QVERIFY(!btn(bar, B::Cancel)->isEnabled());
        QVERIFY(!btn(bar, B::RestoreBookmark)->isEnabled());

        QTest::mouseClick(btn(bar, B::NextPage), Qt::LeftButton);
        // A page is 10 rows: 0 becomes 10, then 20, then 24, because the third jump stops at the
        // last of 25 rows.
        QCOMPARE(ds.currentRow(), 10);
        QTest::mouseClick(btn(bar, B::NextPage), Qt::LeftButton);
        QTest::mouseClick(btn(bar, B::NextPage), Qt::LeftButton);
        QCOMPARE(ds.currentRow(), 24);
        QVERIFY(!btn(bar, B::Next)->isEnabled());
        QVERIFY(!btn(bar, B::Last)->isEnabled());
        QTest::mouseClick(btn(bar, B::PriorPage), Qt::LeftButton);
        // 24 - 10 = 14, then Prior gives 13, the row the bookmark saves.
        QCOMPARE(ds.currentRow(), 14);
        QTest::mouseClick(btn(bar, B::Prior), Qt::LeftButton);
        QCOMPARE(ds.currentRow(), 13);

        // Bookmark, move away, come back.
        QTest::mouseClick(btn(bar, B::SaveBookmark), Qt::LeftButton);
        QVERIFY(btn(bar, B::RestoreBookmark)->isEnabled());
        QTest::mouseClick(btn(bar, B::First), Qt::LeftButton);
        QCOMPARE(ds.currentRow(), 0);
        QTest::mouseClick(btn(bar, B::RestoreBookmark), Qt::LeftButton);
        // Back to row 13 by its content, after First moved to 0.
        QCOMPARE(current(ds), QStringLiteral("Gewebe 13"));

        // Editing swaps edit for post and cancel.
        QTest::mouseClick(btn(bar, B::Edit), Qt::LeftButton);
        QVERIFY(btn(bar, B::Post)->isEnabled());
        QVERIFY(btn(bar, B::Cancel)->isEnabled());
        QVERIFY(!btn(bar, B::Edit)->isEnabled());
        ds.fieldByName("Farbverbrauch").setAsDouble(99);
        QTest::mouseClick(btn(bar, B::Post), Qt::LeftButton);
        // Post returns the set to browsing, which disables Post again.
        QCOMPARE(ds.state(), DataSet::State::Browse);
        QVERIFY(!btn(bar, B::Post)->isEnabled());

        // An empty result leaves insert, refresh and the filter.
        ds.setFilter([](const DataSet &, const QVariantList &) { return false; });
        for (B b : allButtons()) {
            const bool expected = b == B::Insert || b == B::Edit || b == B::Refresh || b == B::FilterDialog;
            QVERIFY2(btn(bar, b)->isEnabled() == expected, qPrintable(NavigatorBar::objectNameOf(b)));
        }
    }

    void readOnlySetOffersNoChanges()
    {
        DataSet ds;
        // Built with setStatement over a union rather than with setTableStatement; the checks
        // expect moves to work but no change buttons.
        ds.setStatement({QStringLiteral("select Siebgewebe from T_Farbverbrauch where Farbverbrauch > 0 "
                                        "union select 'x'")});
        NavigatorBar bar;
        bar.addButtons({B::Insert, B::Delete, B::Edit, B::Next});
        bar.setDataSet(&ds);
        ds.open();
        QVERIFY(btn(bar, B::Next)->isEnabled());
        QVERIFY(!btn(bar, B::Insert)->isEnabled());
        QVERIFY(!btn(bar, B::Delete)->isEnabled());
        QVERIFY(!btn(bar, B::Edit)->isEnabled());
    }

    // A held movement button with real boxes: moves that work repeat (500 ms, then every
    // 100 ms) until the button is let go; a move that shows a box, or one that is refused,
    // ends the hold at its first box, and the button is drawn up again.
    void heldButtonStopsAtTheFirstBox_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("boxes");
        // Each row names how a move behaves and how many error boxes the hold must produce.
        QTest::newRow("moves that work") << "works" << 0;
        QTest::newRow("each move shows a box") << "box after the move" << 1;
        QTest::newRow("the move is refused with a box") << "refused" << 1;
    }

    void heldButtonStopsAtTheFirstBox()
    {
        QFETCH(QString, how);
        QFETCH(int, boxes);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new NavigatorBar(&window);
        bar->addButtons({B::Prior, B::Next});
        // The user types in a box of the window; a click on the bar leaves the focus there.
        auto *typing = new QLineEdit(&window);
        layout->addWidget(bar);
        layout->addWidget(typing);
        DataSet ds;
        bar->setDataSet(&ds);
        open(ds);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        typing->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(typing->hasFocus());
        RealDialogs real;
        if (how == QLatin1String("box after the move")) {
            // After each move, Guard::run turns the thrown AppError into an error box, so the
            // first step of the hold shows one.
            connect(&ds, &DataSet::afterScroll, &window, [&window] {
                Guard::run([] { throw AppError(QStringLiteral("Fehler nach dem Schritt")); }, &window);
            });
        } else if (how == QLatin1String("refused")) {
            // Moving on from an edited record posts it first. This hook shows a box and aborts
            // quietly, so the move is refused and the set stays in Edit.
            ds.setBeforePost([&window](DataSet &) {
                Dialogs::instance().error(&window, QStringLiteral("Nicht gespeichert"));
                throw SilentAbort();
            });
            // The record is changed, so Next has something to post.
            ds.edit();
            ds.fieldByName(QStringLiteral("Farbverbrauch")).setAsDouble(7);
        }
        QToolButton *next = btn(*bar, B::Next);
        // Held for 800 ms: steps come at 500, 600, 700 and perhaps 800 ms, and the release adds
        // one more. That gives up to 5 rows, while the lower bound of 2 allows for slow timers.
        RealDialogs::holdMouse(next, 800);
        // RealDialogs closes each box; the checks wait until none is open.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        const int row = ds.currentRow();
        // Any step or box still to come would appear in this time; the row must not change.
        QTest::qWait(300); // time enough for a step or a box that would come by itself
        QCOMPARE(real.errors.size(), boxes);
        QCOMPARE(ds.currentRow(), row);
        // The button must not remain drawn pressed after a box ended the hold.
        QVERIFY(!next->isDown());
        if (how == QLatin1String("works")) {
            // The first step after 500 ms, then one each 100 ms, and the click of the release.
            QVERIFY2(row >= 2 && row <= 5, qPrintable(QString::number(row)));
        } else if (how == QLatin1String("refused")) {
            QCOMPARE(row, 0);
            QCOMPARE(ds.state(), DataSet::State::Edit);
        }
        // The button works as before for the next press.
        if (how == QLatin1String("refused"))
            ds.cancel();
        const int before = ds.currentRow();
        QTest::mouseClick(next, Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // One click moves exactly one row, so no repeat is left running.
        QCOMPARE(ds.currentRow(), before + 1);
    }

    void deleteAsksFirst_data()
    {
        // Values 0 and -1 both select German, and 1 selects English, as
        // textSetSwitchUpdatesExistingBar shows.
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question");
        QTest::newRow("German, no") << 0 << false << "Datensatz löschen?";
        QTest::newRow("German, yes") << -1 << true << "Datensatz löschen?";
        QTest::newRow("English, yes") << 1 << true << "Delete record?";
    }

    void deleteAsksFirst()
    {
        QFETCH(int, language);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        NavigatorTexts::instance().switchInfoPowerTexts(language);
        ScriptedDialogs dialogs;
        // The scripted confirm box answers with this value.
        dialogs.confirmAnswers = {answer};
        DataSet ds;
        NavigatorBar bar;
        bar.addButton(B::Delete);
        bar.setDataSet(&ds);
        open(ds);
        // Row 1, "Gewebe 01"; after a delete, the next row, "Gewebe 02", becomes current.
        ds.next();
        QTest::mouseClick(btn(bar, B::Delete), Qt::LeftButton);
        QCOMPARE(dialogs.texts(DialogKind::Confirm), QStringList{question});
        QCOMPARE(dialogs.shown.first().buttons, Dialogs::ConfirmButtons::OkCancel);
        QCOMPARE(ds.recordCount(), answer ? 24 : 25);
        QCOMPARE(current(ds), answer ? QStringLiteral("Gewebe 02") : QStringLiteral("Gewebe 01"));
        // Counts in the database itself, so the delete is shown to reach the table and not only
        // the set.
        QSqlQuery q(QStringLiteral("SELECT count(*) FROM T_Farbverbrauch"), m_db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), answer ? 24 : 25);
    }

    void textSetSwitchUpdatesExistingBar()
    {
        NavigatorBar bar;
        bar.addButtons({B::First, B::NextPage});
        QCOMPARE(btn(bar, B::First)->toolTip(), QStringLiteral("Zum ersten Datensatz"));
        // The page tooltip names the same 10 rows as the NextPage step.
        QCOMPARE(btn(bar, B::NextPage)->toolTip(), QStringLiteral("Vorwärts 10 Datensätze"));
        QCOMPARE(btn(bar, B::NextPage)->accessibleName(), QStringLiteral("Vorwärts 10 Datensätze"));

        auto &texts = NavigatorTexts::instance();
        texts.switchInfoPowerTexts(1);
        QCOMPARE(btn(bar, B::First)->toolTip(), QStringLiteral("Move to first record"));
        QCOMPARE(btn(bar, B::NextPage)->accessibleName(), QStringLiteral("Move forward 10 records"));
        texts.switchInfoPowerTexts(2); // other languages leave the set alone
        QCOMPARE(texts.language(), NavigatorTexts::Language::English);
        // -1 brings back German.
        texts.switchInfoPowerTexts(-1);
        QCOMPARE(btn(bar, B::First)->toolTip(), QStringLiteral("Zum ersten Datensatz"));
    }

    // Both sets hold every text, each in its own language, with the same placeholders; where
    // they read alike it is on purpose.
    void bothTextSetsAreComplete()
    {
        using L = NavigatorTexts::Language;
        // The only two texts that may read the same in both languages.
        const QList<int> alike{NavigatorTexts::OkCaption, NavigatorTexts::FilterCaption};
        for (int t = 0; t < NavigatorTexts::TextCount; ++t) {
            const QString german = NavigatorTexts::text(NavigatorTexts::Text(t), L::German);
            const QString english = NavigatorTexts::text(NavigatorTexts::Text(t), L::English);
            QVERIFY2(!german.trimmed().isEmpty() && !english.trimmed().isEmpty(), qPrintable(english));
            // The same number of "%d" placeholders in both, so a formatted text gets the same
            // arguments in either language.
            QCOMPARE(german.count(QStringLiteral("%d")), english.count(QStringLiteral("%d")));
            QVERIFY2(alike.contains(t) == (german == english), qPrintable(english));
        }
        // The filter dialog's hints come from the set in force and follow a switch.
        FilterDialog filter(nullptr);
        auto *minimum = filter.findChild<QLineEdit *>(QStringLiteral("minimumEdit"));
        QCOMPARE(minimum->toolTip(), QStringLiteral("Kleinster Wert, der dazugehört"));
        NavigatorTexts::instance().switchInfoPowerTexts(1);
        QCOMPARE(minimum->toolTip(), QStringLiteral("Smallest value to include"));
        // Back to German, the set init selects as well.
        NavigatorTexts::instance().switchInfoPowerTexts(0);
    }

    void locateDialogMessages()
    {
        ScriptedDialogs dialogs;
        DataSet ds;
        open(ds);
        LocateDialog dlg(&ds);
        // Field name and value are given in lower case and still find "Gewebe 20", so matching
        // ignores case unless setCaseSensitive is called.
        dlg.setFieldName(QStringLiteral("siebgewebe"));
        dlg.setValue(QStringLiteral("gewebe 2"));
        dlg.setMatchType(DataSetMatch::MatchType::Beginning);
        QVERIFY(dlg.findFirst());
        QCOMPARE(current(ds), QStringLiteral("Gewebe 20"));
        // findNext steps through "Gewebe 21" to "Gewebe 24"; one more call finds nothing and shows
        // the "no further" message.
        for (int i = 1; i <= 4; ++i)
            QVERIFY(dlg.findNext());
        QCOMPARE(current(ds), QStringLiteral("Gewebe 24"));
        QVERIFY(!dlg.findNext());
        QCOMPARE(dialogs.texts(DialogKind::Information), QStringList{"Keine weiteren Einträge gefunden"});

        dlg.setCaseSensitive(true);
        // Case-sensitive, "gewebe 2" matches nothing; the failed search shows another message and
        // leaves the position at 24.
        QVERIFY(!dlg.findFirst());
        QCOMPARE(dialogs.texts(DialogKind::Information).last(), QStringLiteral("Nichts Passendes gefunden"));
        QCOMPARE(current(ds), QStringLiteral("Gewebe 24"));

        // Through the navigator, driven by the scripted modal handler; English messages.
        NavigatorTexts::instance().switchInfoPowerTexts(1);
        dialogs.clear();
        NavigatorBar bar;
        bar.addButton(B::LocateDialog);
        bar.setDataSet(&ds);
        // The first search moves to "Gewebe 07"; the second fails and only shows the English
        // "nothing found" message, leaving the position there.
        dialogs.modalHandlers.append([](QDialog *d) {
            auto *locate = qobject_cast<LocateDialog *>(d);
            locate->setValue(QStringLiteral("Gewebe 07"));
            locate->setMatchType(DataSetMatch::MatchType::Exact);
            locate->findFirst();
            locate->setValue(QStringLiteral("zzz"));
            locate->findFirst();
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(btn(bar, B::LocateDialog), Qt::LeftButton);
        // The scripted dialogs record a modal dialog by its class name.
        QCOMPARE(dialogs.texts(DialogKind::Modal), QStringList{"LocateDialog"});
        QCOMPARE(current(ds), QStringLiteral("Gewebe 07"));
        QCOMPARE(dialogs.texts(DialogKind::Information), QStringList{"No matches found"});
    }

    void filterDialog()
    {
        ScriptedDialogs dialogs;
        DataSet ds;
        open(ds);
        NavigatorBar bar;
        bar.addButton(B::FilterDialog);
        bar.setDataSet(&ds);

        // Applying nothing says so and keeps the dialog open.
        dialogs.modalHandlers.append([](QDialog *d) {
            auto *filter = qobject_cast<FilterDialog *>(d);
            // With no criteria, apply returns false and shows the information box. The handler
            // then returns the dialog's own result, which is not an accept.
            const bool applied = filter->apply();
            return applied ? int(QDialog::Accepted) : d->result();
        });
        QTest::mouseClick(btn(bar, B::FilterDialog), Qt::LeftButton);
        QCOMPARE(dialogs.texts(DialogKind::Information),
                 QStringList{"Sie haben keine Suchkriterien gewählt"});
        QVERIFY(!ds.isFiltered());

        // A range on one field and a value on another.
        dialogs.modalHandlers.append([](QDialog *d) {
            auto *filter = qobject_cast<FilterDialog *>(d);
            DataSetMatch::FilterCriterion range;
            range.field = QStringLiteral("Farbverbrauch");
            range.byRange = true;
            range.minimum = QStringLiteral("5");
            range.maximum = QStringLiteral("15");
            filter->setCriterion(range);
            DataSetMatch::FilterCriterion value;
            value.field = QStringLiteral("Siebgewebe");
            value.value = QStringLiteral("1");
            value.match = DataSetMatch::MatchType::Anywhere;
            value.nonMatching = true;
            filter->setCriterion(value);
            filter->apply();
            return d->result();
        });
        QTest::mouseClick(btn(bar, B::FilterDialog), Qt::LeftButton);
        QStringList names;
        for (ds.first(); !ds.isEof(); ds.next())
            names << current(ds);
        // 5..15 without a "1" in the name.
        QCOMPARE(names, QStringList({"Gewebe 05", "Gewebe 06", "Gewebe 07", "Gewebe 08", "Gewebe 09"}));

        // The dialog comes back with the criteria in force and can take the filter off.
        dialogs.modalHandlers.append([](QDialog *d) {
            auto *filter = qobject_cast<FilterDialog *>(d);
            // -1 marks the case where the dialog did not show both criteria; the checks after it
            // would then fail.
            if (filter->criteria().size() != 2)
                return -1;
            filter->removeFilter();
            return d->result();
        });
        QTest::mouseClick(btn(bar, B::FilterDialog), Qt::LeftButton);
        QVERIFY(!ds.isFiltered());
        // Removing the filter brings back all 25 rows.
        QCOMPARE(ds.recordCount(), 25);
    }

    // What the user types counts for the field selected at that moment, the one selected
    // when the dialog opens included; the criterion in force is shown on opening.
    void filterDialogTakesTypedValue_data()
    {
        QTest::addColumn<QString>("active"); // value criterion on Siebgewebe; empty = no filter
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        // Without a filter, the typed value on the preselected Siebgewebe gives the ten "Gewebe
        // 1x" rows.
        QTest::newRow("no filter yet")
            << ""
            << "Gewebe 1" << QStringList{"Gewebe 10", "Gewebe 11", "Gewebe 12", "Gewebe 13", "Gewebe 14",
                                         "Gewebe 15", "Gewebe 16", "Gewebe 17", "Gewebe 18", "Gewebe 19"};
        // The typed value replaces the active one instead of adding a second criterion.
        QTest::newRow("filter replaced")
            << "Gewebe 2"
            << "Gewebe 0" << QStringList{"Gewebe 00", "Gewebe 01", "Gewebe 02", "Gewebe 03", "Gewebe 04",
                                         "Gewebe 05", "Gewebe 06", "Gewebe 07", "Gewebe 08", "Gewebe 09"};
        // Typed in lower case it still matches "Gewebe 24", so this criterion ignores case.
        QTest::newRow("filter narrowed") << "Gewebe 2"
                                         << "gewebe 24" << QStringList{"Gewebe 24"};
    }

    void filterDialogTakesTypedValue()
    {
        QFETCH(QString, active);
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        ScriptedDialogs dialogs;
        DataSet ds;
        open(ds);
        if (!active.isEmpty())
            ds.setFilterCriteria({beginsWith(QStringLiteral("Siebgewebe"), active)});
        NavigatorBar bar;
        bar.addButton(B::FilterDialog);
        bar.setDataSet(&ds);

        QString shownAtOpening;
        dialogs.modalHandlers.append([&](QDialog *d) {
            // Shown for real and waited for, so typing and clicks reach a visible dialog; -1 marks
            // a dialog that never appeared.
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                return -1;
            auto *value = child<QLineEdit>(d, "valueEdit");
            // The value box must show the active criterion on opening, and an empty text when
            // there is none.
            shownAtOpening = value->text();
            value->clear();
            QTest::keyClicks(value, typed);
            QTest::mouseClick(child<QPushButton>(d, "okButton"), Qt::LeftButton);
            return d->result();
        });
        QTest::mouseClick(btn(bar, B::FilterDialog), Qt::LeftButton);
        QCOMPARE(shownAtOpening, active);
        // No information box, so the typed value counted even though no field was clicked.
        QCOMPARE(dialogs.texts(DialogKind::Information), QStringList());
        // One criterion, so a replaced value does not pile up.
        QCOMPARE(ds.filterCriteria().size(), 1);
        QCOMPARE(walk(ds), names);
    }

    void filterDialogShowsCriteriaInForce()
    {
        ScriptedDialogs dialogs;
        DataSet ds;
        open(ds);
        NavigatorBar bar;
        bar.addButton(B::FilterDialog);
        bar.setDataSet(&ds);

        // A value for the preselected field, a range for another.
        dialogs.modalHandlers.append([](QDialog *d) {
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                return -1;
            // This goes into the value box of the preselected field, Siebgewebe, before clickField
            // switches to Farbverbrauch.
            QTest::keyClicks(child<QLineEdit>(d, "valueEdit"), QStringLiteral("Gewebe 0"));
            clickField(d, QStringLiteral("Farbverbrauch"));
            QTest::mouseClick(child<QRadioButton>(d, "byRangeRadio"), Qt::LeftButton);
            QTest::keyClicks(child<QLineEdit>(d, "minimumEdit"), QStringLiteral("3"));
            QTest::keyClicks(child<QLineEdit>(d, "maximumEdit"), QStringLiteral("5"));
            QTest::mouseClick(child<QPushButton>(d, "okButton"), Qt::LeftButton);
            return d->result();
        });
        QTest::mouseClick(btn(bar, B::FilterDialog), Qt::LeftButton);
        // Rows 0..9 by name and 3..5 by Farbverbrauch leave three rows.
        QCOMPARE(walk(ds), QStringList({"Gewebe 03", "Gewebe 04", "Gewebe 05"}));

        // Reopened: the boxes show each field's criterion, the list marks the fields that have one.
        QStringList seen;
        dialogs.modalHandlers.append([&seen](QDialog *d) {
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                return -1;
            auto *list = child<QListWidget>(d, "fieldList");
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->font().bold())
                    seen << list->item(i)->text();
            seen << child<QLineEdit>(d, "valueEdit")->text();
            clickField(d, QStringLiteral("Farbverbrauch"));
            if (child<QRadioButton>(d, "byRangeRadio")->isChecked())
                seen << child<QLineEdit>(d, "minimumEdit")->text() + QLatin1String("..") +
                            child<QLineEdit>(d, "maximumEdit")->text();
            // Cancel must leave the filter as it was, which the last check confirms.
            QTest::mouseClick(child<QPushButton>(d, "cancelButton"), Qt::LeftButton);
            return d->result();
        });
        QTest::mouseClick(btn(bar, B::FilterDialog), Qt::LeftButton);
        QCOMPARE(seen, QStringList({"Siebgewebe", "Farbverbrauch", "Gewebe 0", "3..5"}));
        QCOMPARE(walk(ds), QStringList({"Gewebe 03", "Gewebe 04", "Gewebe 05"}));
    }

    void recordView()
    {
        ScriptedDialogs dialogs;
        DataSet ds;
        open(ds);
        // Three rows on is "Gewebe 03".
        ds.moveBy(3);
        {
            RecordViewDialog view(&ds);
            QVERIFY(view.isEditable());
            QLineEdit *edit = view.valueEdit(QStringLiteral("Siebgewebe"));
            QCOMPARE(edit->text(), QStringLiteral("Gewebe 03"));
            // The single quotes check that such a value is stored as typed.
            edit->setText(QStringLiteral("Gewebe 'drei'"));
            // QLineEdit::setText clears the modified flag, so it is set by hand, or the dialog
            // would see no change to save.
            edit->setModified(true);
            dialogs.confirmAnswers = {true};
            // Closing with a change asks first, and the scripted yes saves, leaving the set in
            // Browse.
            view.reject(); // asks, then saves
        }
        QCOMPARE(current(ds), QStringLiteral("Gewebe 'drei'"));
        QCOMPARE(ds.state(), DataSet::State::Browse);

        DataSet ro;
        // A plain statement without setTableStatement; the dialog must treat it as not editable.
        ro.setStatement({QStringLiteral("select Siebgewebe, Farbverbrauch from T_Farbverbrauch")});
        ro.open();
        RecordViewDialog view(&ro);
        QVERIFY(!view.isEditable());
        // The field name in lower case still finds its box.
        QVERIFY(view.valueEdit(QStringLiteral("farbverbrauch"))->isReadOnly());
    }
};

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
