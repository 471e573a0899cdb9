#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/settings/appstate.h"
#include "core/text/numbertext.h"
#include "core/views/recipekind.h"
#include "gui/app/tfmain.h"
#include "gui/controls/datagrid.h"
#include "gui/controls/navigatorbar.h"
#include "gui/printing/tfbeforeprint.h"
#include "gui/recipes/tfrezeptur.h"
#include "gui/services/dialogs.h"
#include "gui/shell/windowregistry.h"
#include "support/guisuite.h"
#include "support/realdialogs.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The program's real modal windows, each handed to handle once as it opens (a scope dialog
// answered, a preview looked at, a box read), as a user meets them: with the focus they take.
class ModalDriver : public QObject, public DesktopDialogs
{
public:
    std::function<void(QWidget *modal)> handle;

    ModalDriver() : m_previous(&Dialogs::instance())
    {
        Dialogs::setInstance(this);
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == m_handled)
                return;
            m_handled = modal;
            // Not from inside the timer's own slot: a modal window the handling opens would
            // never see the timer again.
            QTimer::singleShot(0, this, [this, modal = QPointer<QWidget>(modal)] {
                if (modal)
                    handle(modal);
            });
        });
        m_timer.start();
    }
    ~ModalDriver() override { Dialogs::setInstance(m_previous); }

private:
    Dialogs *m_previous;
    QTimer m_timer;
    QPointer<QWidget> m_handled;
};

} // namespace

// The standard recipe window over a small fixture database.
class TestRecipeWindow : public GuiSuite
{
    Q_OBJECT

    struct Recipe
    {
        const char *name;
        const char *type;
        double gesamt;
        std::array<double, 6> shares;
    };

    static void makeDatabase(const QString &path)
    {
        const Recipe recipes[] = {
            {"Zinnober", "1K", 100, {62.5, 37.5, 0, 0, 0, 0}},
            {"Ätzgrün", "1K", 100, {33.3333, 66.6667, 0, 0, 0, 0}},
            {"azur", "1K", 100, {12.3456, 0, 87.6544, 0, 0, 0}},
            {"Blau 2K", "2K", 100, {50, 50, 0, 0, 0, 0}},
            {"Müller's Rot", "1K", 1000, {625, 375, 0, 0, 0, 0}},
            {"Sechs Farben", "1K", 100, {10, 10, 20, 20, 20, 20}},
            {"Ohne Gesamt", "1K", 0, {10, 10, 0, 0, 0, 0}},
            {"Fremdtyp", "3K", 100, {100, 0, 0, 0, 0, 0}},
            {"Orange 2K", "2K", 100, {70, 30, 0, 0, 0, 0}},
        };
        TestSupport::createDatabaseFile(path, [&](QSqlDatabase &db) {
            for (const Recipe &r : recipes) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral(
                    "insert into T_Farben (Rezeptname, Beschreibung, \"Farbe-1\", \"Anteil-1\", "
                    "\"Farbe-2\", \"Anteil-2\", \"Farbe-3\", \"Anteil-3\", \"Farbe-4\", \"Anteil-4\", "
                    "\"Farbe-5\", \"Anteil-5\", \"Farbe-6\", \"Anteil-6\", \"Anteil gesamt\", "
                    "Bemerkung, Farbtyp) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
                q.addBindValue(QString::fromUtf8(r.name));
                q.addBindValue(QStringLiteral("Beschreibung von %1").arg(QString::fromUtf8(r.name)));
                for (int i = 0; i < 6; ++i) {
                    q.addBindValue(r.shares[size_t(i)] != 0
                                       ? QVariant(QStringLiteral("0%1").arg(10 * (i + 1)))
                                       : QVariant());
                    q.addBindValue(r.shares[size_t(i)] != 0 ? QVariant(r.shares[size_t(i)]) : QVariant());
                }
                q.addBindValue(r.gesamt);
                q.addBindValue(QStringLiteral("Bemerkung"));
                q.addBindValue(QString::fromLatin1(r.type));
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }
        });
    }

    TFRezeptur *open(const char *command) { return m_frame->open<TFRezeptur>(command); }

    static QStringList names(TFRezeptur *w)
    {
        QStringList out;
        DataSet *ds = w->ADOQuery1;
        const int keep = ds->currentRow();
        for (int row = 0; row < ds->recordCount(); ++row)
            out << ds->valueAt(row, ds->fieldByName(QStringLiteral("Rezeptname"))).toString();
        ds->setCurrentRow(keep);
        return out;
    }

    static QStringList amounts(TFRezeptur *w)
    {
        QStringList out;
        for (QLineEdit *box : w->JvME_Menge)
            out << box->text();
        return out;
    }

    static QString nameBox(TFRezeptur *w)
    {
        return w->findChild<QLineEdit *>(QStringLiteral("DBEditRezeptname"))->text();
    }

    void beforeStart() override { NumberText::setDecimalSeparator(QLatin1Char(',')); }
    // After the first show, which reads the stored settings.
    void afterStart() override { m_main->state().set(SettingKeys::MengeStartwert, 1000); }

private slots:
    void initTestCase() { useOwnProgramFolder(makeDatabase); }

    void listsOneInkSystemInGermanOrder()
    {
        TFRezeptur *one = open("Rezeptur1K1");
        QCOMPARE(one->windowTitle(), QStringLiteral("1K Rezepturen"));
        QCOMPARE(one->kind(), &RecipeKind::of(RecipeKind::Id::Standard1K));
        QCOMPARE(names(one),
                 (QStringList{"Ätzgrün", "azur", "Müller's Rot", "Ohne Gesamt", "Sechs Farben", "Zinnober"}));
        TFRezeptur *two = open("Rezeptur2K1");
        QCOMPARE(two->windowTitle(), QStringLiteral("2K Rezepturen"));
        QCOMPARE(names(two), (QStringList{"Blau 2K", "Orange 2K"}));
        QVERIFY(one != two);

        // Each at most once: asking again brings the same window with its state.
        one->JvEdit1->setText(QStringLiteral("250"));
        one->ADOQuery1->next();
        QCOMPARE(open("Rezeptur1K1"), one);
        QCOMPARE(one->JvEdit1->text(), QStringLiteral("250"));
        QCOMPARE(nameBox(one), QStringLiteral("azur"));
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 2);
        // 13 visible columns; the sixth pair, remark and type stay hidden.
        QCOMPARE(one->JvDBUltimGrid1->model()->columnCount(), 13);
    }

    void amountsFollowTheCurrentRecipe()
    {
        TFRezeptur *w = open("Rezeptur1K1");
        // Opening computes the first recipe for the default total.
        QCOMPARE(w->JvEdit1->text(), QStringLiteral("1000"));
        QCOMPARE(nameBox(w), QStringLiteral("Ätzgrün"));
        QCOMPARE(amounts(w), (QStringList{" 333,333", " 666,667", "", "", ""}));

        // Navigator.
        QTest::mouseClick(w->wwDBNavigator1->button(NavigatorBar::Button::Next), Qt::LeftButton);
        QCOMPARE(nameBox(w), QStringLiteral("azur"));
        QCOMPARE(amounts(w), (QStringList{" 123,456", "", " 876,544", "", ""}));

        // A new total counts from the button on, and for the rows that follow.
        w->JvEdit1->setText(QStringLiteral("20000"));
        QCOMPARE(amounts(w).first(), QStringLiteral(" 123,456"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QCOMPARE(amounts(w).first(), QStringLiteral("2469,120"));
        w->wwDBNavigator1->trigger(NavigatorBar::Button::Next);
        QCOMPARE(nameBox(w), QStringLiteral("Müller's Rot"));
        QCOMPARE(amounts(w), (QStringList{"12500,000", "7500,000", "", "", ""}));

        // Grid: choosing a row moves the window there.
        w->JvDBUltimGrid1->selectRow(4);
        QCOMPARE(nameBox(w), QStringLiteral("Sechs Farben"));
        QCOMPARE(amounts(w), (QStringList{"2000,000", "2000,000", "4000,000", "4000,000", "4000,000"}));

        // Every output is assigned on every call: nothing of the six-colour recipe stays.
        QString out[6] = {"x", "x", "x", "x", "x", "x"};
        w->ADOQuery1->setCurrentRow(5); // Zinnober: two colours
        TFMain::CalculateAmounts(*w->ADOQuery1, 1000, out[0], out[1], out[2], out[3], out[4], out[5]);
        QCOMPARE(QStringList(out, out + 6), (QStringList{" 625,000", " 375,000", "", "", "", ""}));
        QCOMPARE(amounts(w), (QStringList{"12500,000", "7500,000", "", "", ""}));
        w->ADOQuery1->setCurrentRow(4);

        // Locate and filter move the current row too.
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("ohne gesamt"),
                                     DataSet::CaseInsensitive));
        QCOMPARE(amounts(w), (QStringList{"", "", "", "", ""}));
        w->ADOQuery1->setFilter([](const DataSet &ds, const QVariantList &row) {
            return row.at(ds.fieldByName(QStringLiteral("Rezeptname")).index()).toString() ==
                   QLatin1String("Zinnober");
        });
        QCOMPARE(nameBox(w), QStringLiteral("Zinnober"));
        QCOMPARE(amounts(w).first(), QStringLiteral("12500,000"));
    }

    // A share another tool stored as text shows as it is stored, in its box and in the grid,
    // beside what the calculation says about it, and not as a 0 of its own making.
    void shareStoredAsTextShowsAsStored()
    {
        const auto setShare = [](const QString &value) {
            QSqlQuery q(Database::connection());
            q.prepare(QStringLiteral("update T_Farben set \"Anteil-1\" = ? where Rezeptname = 'Zinnober'"));
            q.addBindValue(value);
            return q.exec();
        };
        QVERIFY(setShare(QStringLiteral("abc")));
        const auto restore = qScopeGuard([] {
            QSqlQuery(Database::connection())
                .exec(
                    QStringLiteral("update T_Farben set \"Anteil-1\" = 62.5 where Rezeptname = 'Zinnober'"));
        });
        TFRezeptur *w = open("Rezeptur1K1");
        DataSet *ds = w->ADOQuery1;
        const int column = int(ds->visibleFields().indexOf(&ds->fieldByName(QStringLiteral("Anteil-1"))));
        const QAbstractItemModel *grid = w->JvDBUltimGrid1->model();
        QCOMPARE(grid->index(5, column).data().toString(), QStringLiteral("abc"));
        QCOMPARE(grid->index(4, column).data().toString(), QStringLiteral("10,000"));
        QTest::mouseClick(w->wwDBNavigator1->button(NavigatorBar::Button::Last), Qt::LeftButton);
        QCOMPARE(nameBox(w), QStringLiteral("Zinnober"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("DBEditAnteil1"))->text(), QStringLiteral("abc"));
        QCOMPARE(m_dialogs->texts(DialogKind::Error),
                 QStringList{QStringLiteral("'abc' ist kein gültiger Gleitkommawert")});
        m_dialogs->shown.clear();
    }

    // Moving onto a recipe whose stored share is no number says so, and leaves no amount,
    // reading or cost of the recipe before beside it: in both recipe windows.
    void storedShareThatIsNoNumberLeavesNoAmounts_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("table");
        QTest::newRow("standard recipes") << QByteArray("Rezeptur1K1") << "T_Farben";
        QTest::newRow("own recipes") << QByteArray("EigeneRezeptur1") << "T_FarbenEigen";
    }

    void storedShareThatIsNoNumberLeavesNoAmounts()
    {
        QFETCH(QByteArray, command);
        QFETCH(QString, table);
        QSqlQuery q(Database::connection());
        QVERIFY(q.exec(QStringLiteral("delete from %1").arg(table)));
        const QVariantList rows[] = {{"A gut", 62.5}, {"B schlecht", "abc"}};
        for (const QVariantList &row : rows) {
            q.prepare(QStringLiteral("insert into %1 (Rezeptname, \"Farbe-1\", \"Anteil-1\", \"Farbe-2\", "
                                     "\"Anteil-2\", \"Anteil gesamt\", Farbtyp) values (?, ?, ?, ?, ?, ?, ?)")
                          .arg(table));
            for (const QVariant &v : {row[0], QVariant("010"), row[1], QVariant("020"), QVariant(37.5),
                                      QVariant(100), QVariant("1K")})
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        m_main->state().set(SettingKeys::WaagenwerteAnzeigen, true);
        m_main->state().set(SettingKeys::KostenAnzeigen, true);
        QWidget *w = m_frame->openChild(command.constData());
        const auto shown = [w] {
            QStringList out;
            for (const char *name : {"JvME_Menge1", "JvME_Menge2", "JvME_Waage1", "JvME_Waage2"})
                out << w->findChild<QLineEdit *>(QLatin1String(name))->text();
            return out << w->findChild<QLabel *>(QStringLiteral("LabelKosten"))->text();
        };
        QCOMPARE(shown().first(), QStringLiteral(" 625,000"));
        QVERIFY(!shown().last().isEmpty());

        QTest::mouseClick(w->findChild<NavigatorBar *>()->button(NavigatorBar::Button::Next), Qt::LeftButton);
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("DBEditRezeptname"))->text(),
                 QStringLiteral("B schlecht"));
        QCOMPARE(m_dialogs->texts(DialogKind::Error),
                 QStringList{QStringLiteral("'abc' ist kein gültiger Gleitkommawert")});
        QCOMPARE(shown(), QStringList(5, QString()));
        m_dialogs->shown.clear();
    }

    void totalBoxInput()
    {
        TFRezeptur *w = open("Rezeptur1K1");
        const QStringList before = amounts(w);
        w->JvEdit1->clear();
        QTest::keyClicks(w->JvEdit1, QStringLiteral("25a0 "));
        QCOMPARE(w->JvEdit1->text(), QStringLiteral("250"));
        QTest::keyClick(w->JvEdit1, Qt::Key_Return);
        QCOMPARE(m_dialogs->beeps, 3);

        // Empty: no amounts, and no box; the amounts of the total before do not stay.
        w->JvEdit1->clear();
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QCOMPARE(amounts(w), QStringList(5, QString()));

        // Not a number (a lone minus, two separators, or too large): the error, no amounts.
        for (const QString &bad : {QStringLiteral("-"), QStringLiteral("1,2,3"), QStringLiteral("1e400")}) {
            w->JvEdit1->setText(QStringLiteral("1000"));
            QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
            QCOMPARE(amounts(w), before);
            w->JvEdit1->setText(bad);
            QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
            QCOMPARE(m_dialogs->texts(DialogKind::Error),
                     QStringList{QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(bad)});
            QCOMPARE(amounts(w), QStringList(5, QString()));
            m_dialogs->shown.clear();
        }

        // Zero and negative totals empty every box.
        w->JvEdit1->setText(QStringLiteral("-0"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QCOMPARE(amounts(w), (QStringList{"", "", "", "", ""}));

        // Entering the box recalculates when the user moves there; focus that comes back
        // after a box or a window activation does not.
        w->JvEdit1->setText(QStringLiteral("250"));
        w->JvDBUltimGrid1->setFocus();
        w->JvEdit1->setFocus(Qt::ActiveWindowFocusReason);
        QCOMPARE(amounts(w).first(), QString());
        w->JvDBUltimGrid1->setFocus();
        w->JvEdit1->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(amounts(w).first(), QStringLiteral("  83,333"));
    }

    // A total that gives no amounts, then moves to other recipes: no amount of the recipe
    // before stays beside the new recipe's shares; a total that is not a number is said for
    // each recipe.
    void totalWithoutAmountsOnANewRecipe_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("errors");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("not a number") << "-" << 2;
    }

    void totalWithoutAmountsOnANewRecipe()
    {
        QFETCH(QString, total);
        QFETCH(int, errors);
        TFRezeptur *w = open("Rezeptur1K1");
        QCOMPARE(amounts(w).first(), QStringLiteral(" 333,333"));
        w->JvEdit1->setText(total);
        for (int move = 1; move <= 2; ++move) {
            QTest::mouseClick(w->wwDBNavigator1->button(NavigatorBar::Button::Next), Qt::LeftButton);
            QCOMPARE(w->ADOQuery1->currentRow(), move);
            QCOMPARE(amounts(w), QStringList(5, QString()));
        }
        QCOMPARE(m_dialogs->texts(DialogKind::Error),
                 QStringList(errors, QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(total)));
        m_dialogs->shown.clear();
    }

    // Extreme totals pasted into the box: computed and shown in full, or refused with the
    // conversion error; never a crash or a cut amount.
    void extremeTotals_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("firstAmount"); // a pattern; empty when refused
        QTest::newRow("1e308") << "1e308"
                               << "^\\d{308},\\d{3}$";
        QTest::newRow("1e-320") << "1e-320"
                                << "^   0,000$";
        QTest::newRow("NaN") << "NaN"
                             << "";
        QTest::newRow("-NaN") << "-nan"
                              << "";
        QTest::newRow("10,000 digits") << QString(10000, QLatin1Char('9')) << "";
        QTest::newRow("SQL-looking") << "1'); DELETE FROM T_Farben; --"
                                     << "";
    }

    void extremeTotals()
    {
        QFETCH(QString, total);
        QFETCH(QString, firstAmount);
        TFRezeptur *w = open("Rezeptur1K1");
        const QString recipe = nameBox(w);
        const int rows = w->ADOQuery1->recordCount();
        w->JvEdit1->setText(total);
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        if (firstAmount.isEmpty()) {
            QCOMPARE(m_dialogs->texts(DialogKind::Error),
                     QStringList{QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(total)});
            QCOMPARE(amounts(w), QStringList(5, QString()));
            m_dialogs->shown.clear();
        } else {
            QVERIFY2(QRegularExpression(firstAmount).match(amounts(w).first()).hasMatch(),
                     qPrintable(amounts(w).first()));
        }
        QCOMPARE(nameBox(w), recipe);
        QCOMPARE(w->ADOQuery1->recordCount(), rows);
    }

    // Real boxes, closed by a timer, and real focus: an error box must never come back by
    // itself when the focus returns to the total box.
    void errorBoxesDoNotReopen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("errors");
        QTest::newRow("calculate, then click into the box") << "calculate"
                                                            << "-" << 1;
        QTest::newRow("next recipe, then click into the box") << "next"
                                                              << "1,2,3" << 1;
        QTest::newRow("next held down") << "next held"
                                        << "-" << 1;
        QTest::newRow("a lone separator") << "calculate"
                                          << "," << 1;
        QTest::newRow("context menu of the box") << "context menu"
                                                 << "-" << 1;
        QTest::newRow("info button") << "info"
                                     << "-" << 1;
        QTest::newRow("stored share that is not a number") << "bad share"
                                                           << "1000" << 1;
    }

    void errorBoxesDoNotReopen()
    {
        QFETCH(QString, how);
        QFETCH(QString, total);
        QFETCH(int, errors);
        QSqlDatabase db = Database::connection();
        TFRezeptur *w = open("Rezeptur1K1");
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main));
        QTRY_VERIFY(w->JvEdit1->hasFocus()); // a new window starts in the total box

        QWidget *elsewhere = w->findChild<QLineEdit *>(QStringLiteral("DBEditRezeptname"));
        RealDialogs real;
        w->JvEdit1->setText(total);
        if (how == QLatin1String("calculate")) {
            QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        } else if (how == QLatin1String("next")) {
            QTest::mouseClick(w->wwDBNavigator1->button(NavigatorBar::Button::Next), Qt::LeftButton);
        } else if (how == QLatin1String("next held")) {
            // One step and its box; the window does not walk on by itself.
            QToolButton *next = w->wwDBNavigator1->button(NavigatorBar::Button::Next);
            RealDialogs::holdMouse(next, 700);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QTest::qWait(300); // time enough for a box that would come by itself
            QCOMPARE(real.errors.size(), 1);
            QCOMPARE(nameBox(w), QStringLiteral("azur"));
            QVERIFY(!next->isDown());
        } else if (how == QLatin1String("context menu")) {
            // Right-click into the box from elsewhere, then the menu is closed.
            QTest::mouseClick(elsewhere, Qt::LeftButton);
            QTest::mouseClick(w->JvEdit1, Qt::RightButton);
            QTRY_VERIFY(real.modalsClosed >= 1);
        } else if (how == QLatin1String("info")) {
            QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("wwDBNavigator1Button2")),
                              Qt::LeftButton);
        } else if (how == QLatin1String("bad share")) {
            // Written by another tool: a share that is not a number.
            QSqlQuery q(db);
            QVERIFY(
                q.exec(QStringLiteral("update T_Farben set \"Anteil-1\" = 'abc' where Rezeptname = 'azur'")));
            w->ADOQuery1->refresh();
            QTest::mouseClick(w->wwDBNavigator1->button(NavigatorBar::Button::Next), Qt::LeftButton);
            QCOMPARE(nameBox(w), QStringLiteral("azur"));
        }
        // The user clicks elsewhere, then into the total box to correct it.
        QTest::mouseClick(elsewhere, Qt::LeftButton);
        QTRY_VERIFY(elsewhere->hasFocus());
        QTest::mouseClick(w->JvEdit1, Qt::LeftButton);
        QTRY_VERIFY(w->JvEdit1->hasFocus());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(real.errors.size(), errors);

        if (how == QLatin1String("bad share")) {
            QSqlQuery q(db);
            QVERIFY(q.exec(
                QStringLiteral("update T_Farben set \"Anteil-1\" = 12.3456 where Rezeptname = 'azur'")));
            w->ADOQuery1->refresh();
        }
        // Corrected, the amounts follow and no further box appears.
        w->JvEdit1->selectAll();
        QTest::keyClicks(w->JvEdit1, QStringLiteral("250"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QVERIFY(!amounts(w).first().isEmpty());
        QCOMPARE(real.errors.size(), errors);
    }

    void amountsShowWhole()
    {
        TFRezeptur *w = open("Rezeptur1K1");
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("Müller's Rot")));
        // Every box holds the longest amount a total up to 999999 gives, sign included.
        for (QLineEdit *box : w->JvME_Menge) {
            const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
            QVERIFY(box->fontMetrics().horizontalAdvance(QStringLiteral("-9999999,000")) + 2 * frame + 4 <=
                    box->width());
        }
        w->JvEdit1->setText(QStringLiteral("16000"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QCOMPARE(amounts(w), (QStringList{"10000,000", "6000,000", "", "", ""}));
        // Far beyond any bench, the number still shows, starting with its leading digits.
        w->JvEdit1->setText(QStringLiteral("1e200"));
        QTest::mouseClick(w->JvBitBtn1, Qt::LeftButton);
        QVERIFY(amounts(w).first().startsWith(QLatin1String("6249999999")));
        QCOMPARE(w->JvME_Menge[0]->cursorPosition(), 0);

        // The total share shows as the general number, the shares with three decimals.
        const DataSet *ds = w->ADOQuery1;
        QCOMPARE(ds->fieldByName(QStringLiteral("Anteil gesamt")).displayText(), QStringLiteral("1000"));
        QCOMPARE(ds->fieldByName(QStringLiteral("Anteil-1")).displayText(), QStringLiteral("625,000"));
        // Read-only boxes keep the normal text colour.
        QVERIFY(w->findChild<QLineEdit *>(QStringLiteral("DBEditRezeptname"))->isEnabled());
        QVERIFY(w->findChild<QLineEdit *>(QStringLiteral("DBEditRezeptname"))->isReadOnly());
    }

    // Opened at its designed size with nothing hidden; the grid takes what the window gains
    // on the right and at the bottom; made smaller, the body scrolls.
    void gridGrowsAndBodyScrolls()
    {
        // A first run: no placement stored yet.
        m_frame->stop();
        FrameFixture::clearDataFolder();
        m_frame->start();
        m_main = m_frame->main;
        TFRezeptur *w = open("Rezeptur1K1");
        QMdiSubWindow *frame = WindowRegistry::subWindowOf(w);
        auto *body = w->findChild<QScrollArea *>(QStringLiteral("ScrollBox"));
        QVERIFY(frame && body);
        QVERIFY(w->width() >= 574 && w->height() >= 511);
        QTRY_VERIFY(w->JvDBUltimGrid1->isVisible());
        QTRY_VERIFY(!body->verticalScrollBar()->isVisible());
        QVERIFY(!body->horizontalScrollBar()->isVisible());

        auto gaps = [w] {
            const QRect grid(w->JvDBUltimGrid1->mapTo(w, QPoint()), w->JvDBUltimGrid1->size());
            return QMargins(grid.left(), grid.top(), w->width() - grid.right(), w->height() - grid.bottom());
        };
        const QMargins designed = gaps();
        const QSize gridSize = w->JvDBUltimGrid1->size();
        const QRect description = w->findChild<QLineEdit *>(QStringLiteral("DBEditBeschreibung"))->geometry();
        frame->resize(frame->size() + QSize(200, 150));
        QTRY_COMPARE(w->JvDBUltimGrid1->size(), gridSize + QSize(200, 150));
        QCOMPARE(gaps(), designed);
        // The record panel keeps its arrangement.
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("DBEditBeschreibung"))->geometry(), description);

        frame->resize(300, 250);
        QTRY_VERIFY(body->verticalScrollBar()->isVisible() && body->horizontalScrollBar()->isVisible());
        QVERIFY(w->JvDBUltimGrid1->height() >= 75);
    }

    void keyboardMovesThroughTheWindow()
    {
        TFRezeptur *w = open("Rezeptur1K1");
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main));
        QTRY_VERIFY(w->JvEdit1->hasFocus());
        // Tab leaves the grid instead of walking its rows.
        w->JvDBUltimGrid1->setFocus(Qt::TabFocusReason);
        const int row = w->ADOQuery1->currentRow();
        QTest::keyClick(w->JvDBUltimGrid1, Qt::Key_Tab);
        QVERIFY(!w->JvDBUltimGrid1->hasFocus());
        QCOMPARE(w->ADOQuery1->currentRow(), row);
        w->JvDBUltimGrid1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->JvDBUltimGrid1, Qt::Key_Down);
        QCOMPARE(w->ADOQuery1->currentRow(), row + 1);
    }

    void infoAndPrintButtons()
    {
        TFRezeptur *two = open("Rezeptur2K1");
        QString caption;
        m_dialogs->modalHandlers << [&](QDialog *d) {
            caption = d->windowTitle();
            return int(QDialog::Accepted);
        };
        QTest::mouseClick(two->findChild<QToolButton *>(QStringLiteral("wwDBNavigator1Button2")),
                          Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Info 2K"));
        QCOMPARE(WindowRegistry::window(Slot::Info2k), nullptr);
    }

private:
    // The print button: the scope dialog, then the preview of the laid-out sheet.
    struct PrintRun
    {
        QString scopeCaption;
        bool previewed = false;
        Report::Pages pages;
    };

    // Scripts one press of the print button: item (0 "Alles", 1 "Ausgewählte Rezeptur",
    // -1 Cancel) and the preview that follows.
    PrintRun print(TFRezeptur *w, int item)
    {
        PrintRun run;
        m_dialogs->modalHandlers << [&run, item](QDialog *d) {
            auto *scope = qobject_cast<TFBeforePrint *>(d);
            run.scopeCaption = d->windowTitle();
            if (!scope || item < 0)
                return int(QDialog::Rejected);
            scope->JvRadioGroup1->button(item)->click();
            scope->JvBitBtn1->click();
            return scope->result();
        };
        m_dialogs->modalHandlers << [&run](QDialog *d) {
            if (auto *preview = qobject_cast<ReportPreview *>(d)) {
                run.previewed = true;
                run.pages = preview->pages();
            }
            return 0;
        };
        QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("wwDBNavigator1Button3")),
                          Qt::LeftButton);
        m_dialogs->modalHandlers.clear();
        return run;
    }

    static QStringList printedNames(const Report::Pages &pages)
    {
        QStringList out;
        for (const Report::Page &page : pages.pages)
            for (const Report::Item *item : page.findAll(QStringLiteral("QRDBText14")))
                out << item->text();
        return out;
    }

private slots:
    void printEveryRecipeAndComeBack()
    {
        TFRezeptur *w = open("Rezeptur1K1");
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("azur")));
        const QStringList before = amounts(w);
        QStringList visited;
        connect(w->ADOQuery1, &DataSet::afterScroll, this, [&] { visited << nameBox(w); });

        const PrintRun run = print(w, 0);
        QCOMPARE(run.scopeCaption, QStringLiteral("Datensatzauswahl"));
        QVERIFY(run.previewed);
        QCOMPARE(run.pages.title, QStringLiteral("Rezeptur"));
        QCOMPARE(printedNames(run.pages), names(w)); // the window's own rows, in its order
        // The window followed the print to its last recipe (told once a slice, not each row)
        QCOMPARE(visited.value(0), names(w).value(0));
        QVERIFY(visited.contains(names(w).constLast()));
        QCOMPARE(nameBox(w), QStringLiteral("azur")); // and came back
        QCOMPARE(amounts(w), before);
        disconnect(w->ADOQuery1, nullptr, this, nullptr);
    }

    void printAllWithABadTotalSaysSoAndStays()
    {
        TFRezeptur *w = open("Rezeptur1K1");
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("azur")));
        w->JvEdit1->setText(QStringLiteral("1,2,3"));
        const PrintRun run = print(w, 0);
        QVERIFY(!run.previewed);
        QCOMPARE(m_dialogs->texts(DialogKind::Error),
                 QStringList{QStringLiteral("'1,2,3' ist kein gültiger Gleitkommawert")});
        QCOMPARE(nameBox(w), QStringLiteral("azur"));
        m_dialogs->shown.clear();
    }

    void printTheSelectedRecipeByName()
    {
        TFRezeptur *w = open("Rezeptur1K1");
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("Müller's Rot")));
        w->JvEdit1->setText(QStringLiteral("250"));
        const PrintRun run = print(w, 1);
        QVERIFY(run.previewed);
        QCOMPARE(printedNames(run.pages), QStringList{QStringLiteral("Müller's Rot")});
        const Report::Page &page = run.pages.pages.first();
        QCOMPARE(page.find(QStringLiteral("QRL_Menge1"))->text(), QStringLiteral("Menge: 250"));
        QCOMPARE(page.find(QStringLiteral("QRL1"))->text().trimmed(), QStringLiteral("156,250"));

        // Cancel prints nothing.
        QVERIFY(!print(w, -1).previewed);
    }

    // The real dialog, closed as a user closes it with Escape: nothing prints, and the
    // window keeps its recipe.
    void realScopeDialogCancelled()
    {
        TFRezeptur *w = open("Rezeptur1K1");
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main));
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("azur")));
        RealDialogs real;
        QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("wwDBNavigator1Button3")),
                          Qt::LeftButton);
        QCOMPARE(real.modalsClosed, 1);
        QCOMPARE(real.errors, QStringList());
        QCOMPARE(nameBox(w), QStringLiteral("azur"));
    }

    // The real scope dialog opens on "Ausgewählte Rezeptur" with the focus in it, and
    // Enter is OK: with a total that is a number the preview shows the recipe the window
    // shows; with one that is not, one real error box and no preview. The window keeps its
    // recipe either way.
    void realScopeDialogEnterPrintsTheSelectedRecipe_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("error");
        QTest::newRow("a number") << QStringLiteral("250") << QString();
        QTest::newRow("not a number")
            << QStringLiteral("1,2,3") << QStringLiteral("'1,2,3' ist kein gültiger Gleitkommawert");
    }

    void realScopeDialogEnterPrintsTheSelectedRecipe()
    {
        QFETCH(QString, total);
        QFETCH(QString, error);
        TFRezeptur *w = open("Rezeptur1K1");
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main));
        QVERIFY(w->ADOQuery1->locate(QStringLiteral("Rezeptname"), QStringLiteral("azur")));
        w->JvEdit1->setText(total);
        int scopes = 0;
        bool selectedFirst = false;
        bool focusInside = false;
        QStringList printed;
        QString heading;
        QStringList errors;
        ModalDriver driver;
        driver.handle = [&](QWidget *modal) {
            if (auto *scope = qobject_cast<TFBeforePrint *>(modal)) {
                ++scopes;
                selectedFirst = scope->JvRadioGroup1->checkedId() == 1;
                QWidget *focus = QApplication::focusWidget();
                focusInside = focus && scope->isAncestorOf(focus);
                QTest::keyClick(focus ? focus : scope, Qt::Key_Return);
            } else if (auto *preview = qobject_cast<ReportPreview *>(modal)) {
                printed = printedNames(preview->pages());
                heading = preview->pages().pages.first().find(QStringLiteral("QRL_Menge1"))->text();
                preview->reject();
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                errors << box->text();
                box->defaultButton()->click();
            } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                dialog->reject();
            }
        };
        QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("wwDBNavigator1Button3")),
                          Qt::LeftButton);
        QCOMPARE(scopes, 1);
        QVERIFY(selectedFirst);
        QVERIFY(focusInside);
        if (error.isEmpty()) {
            QCOMPARE(errors, QStringList());
            QCOMPARE(printed, QStringList{QStringLiteral("azur")});
            QCOMPARE(heading, QStringLiteral("Menge: 250"));
        } else {
            QCOMPARE(errors, QStringList{error});
            QCOMPARE(printed, QStringList());
        }
        QCOMPARE(nameBox(w), QStringLiteral("azur"));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void escapeClosesAndEmptiesTheSlot()
    {
        TFRezeptur *one = open("Rezeptur1K1");
        TFRezeptur *two = open("Rezeptur2K1");
        QPointer<TFRezeptur> gone = one;
        QTest::keyClick(one->JvEdit1, Qt::Key_Escape, Qt::ShiftModifier);
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(WindowRegistry::window(Slot::Rezeptur1K), nullptr);
        QCOMPARE(WindowRegistry::window(Slot::Rezeptur2K), two);
        TFRezeptur *again = open("Rezeptur1K1");
        QCOMPARE(again->kind(), &RecipeKind::of(RecipeKind::Id::Standard1K));
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 2);
    }
};

QTEST_MAIN(TestRecipeWindow)
#include "tst_recipewindow.moc"
