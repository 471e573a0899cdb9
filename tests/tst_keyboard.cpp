#include "gui/app/tfmain.h"
#include "gui/controls/navigatorbar.h"
#include "gui/services/dialogs.h"
#include "support/guisuite.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// What a user would call the control: the navigator bar counts as one stop whichever of its
// buttons holds the focus; unnamed controls of Qt's own dialogs go by their text or kind.
QString stopName(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (qobject_cast<NavigatorBar *>(p))
            return p->objectName();
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text().remove(QLatin1Char('&'));
    return QString::fromLatin1(w->metaObject()->className());
}

// The control that stands for name within root.
QWidget *stopWidget(QWidget *root, const QString &name)
{
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->window() != root->window() || !w->isVisibleTo(root) || stopName(w) != name)
            continue;
        if (auto *bar = qobject_cast<NavigatorBar *>(w))
            return bar->tabStop();
        if (w->focusPolicy() & Qt::TabFocus)
            return w;
    }
    return nullptr;
}

// The stops met by pressing Tab (or Shift+Tab) from start until the focus comes back to it,
// as a user at the keyboard meets them. Each stop must be a control that can be used.
QStringList tabCycle(QWidget *start, bool forward, QStringList *unusable)
{
    QStringList names;
    QWidget *at = start;
    for (int i = 0; i < 60 && at; ++i) {
        names << stopName(at);
        if (!at->isVisible() || !at->isEnabled())
            *unusable << stopName(at);
        if (forward)
            QTest::keyClick(at, Qt::Key_Tab);
        else
            QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
        at = QApplication::focusWidget();
        if (at == start)
            return names;
    }
    names << QStringLiteral("(never back)");
    return names;
}

// The same cycle walked backwards from its first stop.
QStringList backwards(const QStringList &order)
{
    QStringList reversed{order.first()};
    for (qsizetype i = order.size() - 1; i > 0; --i)
        reversed << order.at(i);
    return reversed;
}

// Runs d modally, as the user meets it, and calls act once d has the focus.
void runModally(QDialog *d, const std::function<void()> &act)
{
    QTimer::singleShot(0, d, [d, act] {
        // Without the focus act finds its controls elsewhere and its test fails.
        if (!QTest::qWaitFor([d] {
                QWidget *focus = QApplication::focusWidget();
                return focus && focus->window() == d;
            }))
            qWarning("the dialog did not take the focus");
        act();
        if (d->isVisible())
            d->reject();
    });
    d->exec();
}

bool focusOn(QWidget *w)
{
    w->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([w] { return w->hasFocus(); });
}

} // namespace

// Every window used from the keyboard alone: Tab meets the controls in reading order and
// nothing else, Escape leaves from every control, Enter means OK in a dialog.
class TestKeyboard : public GuiSuite
{
    Q_OBJECT

    // command, or command:button for a window with one of its buttons pressed.
    QWidget *openChild(const QString &command)
    {
        m_frame->main->activateWindow();
        if (!QTest::qWaitForWindowActive(m_frame->main))
            return nullptr;
        const QStringList parts = command.split(QLatin1Char(':'));
        QWidget *w = m_frame->openChild(qPrintable(parts.first()));
        if (w && parts.size() > 1) {
            auto *button = w->findChild<QToolButton *>(parts.at(1));
            if (!button || !button->isEnabled())
                return nullptr;
            button->click();
        }
        return w;
    }

    // Opens the dialog as the user would, through the window or menu named in how.
    void openDialog(const QString &how)
    {
        if (!how.contains(QLatin1Char(':'))) {
            m_frame->action(qPrintable(how))->trigger();
            return;
        }
        QVERIFY2(openChild(how), qPrintable(how));
    }

private slots:
    void childWindowTabOrder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("order");
        const QStringList recipe{"JvEdit1", "JvBitBtn1", "JvDBUltimGrid1", "wwDBNavigator1"};
        QTest::newRow("1K") << "Rezeptur1K1" << recipe;
        QTest::newRow("2K") << "Rezeptur2K1" << recipe;
        QTest::newRow("own recipes")
            << "EigeneRezeptur1"
            << QStringList{"DBEditRezeptname", "DBEditBeschreibung", "JvEdit1",       "JvBitBtn1",
                           "DBEditFarbe1",     "DBEditAnteil1",      "DBEditFarbe2",  "DBEditAnteil2",
                           "DBEditFarbe3",     "DBEditAnteil3",      "DBEditFarbe4",  "DBEditAnteil4",
                           "DBEditFarbe5",     "DBEditAnteil5",      "DBEditFarbe6",  "DBEditAnteil6",
                           "DBMemoBemerkung",  "JvDBUltimGrid1",     "wwDBNavigator1"};
        // Inserting, the type choice joins in and the total box and its button are off.
        QTest::newRow("own recipes, inserting")
            << "EigeneRezeptur1:navInsert"
            << QStringList{"DBEditRezeptname", "DBEditBeschreibung", "DBComboFarbtyp", "DBEditFarbe1",
                           "DBEditAnteil1",    "DBEditFarbe2",       "DBEditAnteil2",  "DBEditFarbe3",
                           "DBEditAnteil3",    "DBEditFarbe4",       "DBEditAnteil4",  "DBEditFarbe5",
                           "DBEditAnteil5",    "DBEditFarbe6",       "DBEditAnteil6",  "DBMemoBemerkung",
                           "JvDBUltimGrid1",   "wwDBNavigator1"};
        QTest::newRow("consumption") << "Farbverbrauch1"
                                     << QStringList{"wwDBLookupCombo1", "JvEdit1", "JvME_Menge1", "JvBitBtn1",
                                                    "wwDBNavigator1"};
        QTest::newRow("prices") << "Grundfarben1"
                                << QStringList{"DBEditFarbe",    "DBEditBezeichnung", "DBEditPreis",
                                               "DBEditWaehrung", "DBEditDichte",      "JvDBUltimGrid1",
                                               "wwDBNavigator1"};
        const QStringList import{"JvEdit1", "JvBitBtn3", "JvBitBtnImport", "JvBitBtn2"};
        QTest::newRow("recipe import") << "ImportStandardrezepturen1" << import;
        QTest::newRow("consumption import") << "ImportFarbverbrauchsdaten1" << import;
        QTest::newRow("price import") << "ImportPreise1" << import;
    }

    void childWindowTabOrder()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, order);
        QWidget *w = openChild(command);
        QVERIFY(w);
        QWidget *start = stopWidget(w, order.first());
        QVERIFY(start && focusOn(start));
        QStringList unusable;
        // Compared as text: a failure shows the whole order.
        QCOMPARE(tabCycle(start, true, &unusable).join(u' '), order.join(u' '));
        QCOMPARE(tabCycle(start, false, &unusable).join(u' '), backwards(order).join(u' '));
        QCOMPARE(unusable, QStringList());
    }

    // The own recipes start in the total box as the standard ones do; arriving there, or
    // coming back to it as the windows take turns, neither recalculates nor touches the row.
    // Leaving it does.
    void ownRecipesStartInTheTotalBoxWithoutRecalculating()
    {
        QVERIFY(openChild(QStringLiteral("Farbverbrauch1")));
        QWidget *w = openChild(QStringLiteral("EigeneRezeptur1"));
        QVERIFY(w);
        auto *total = w->findChild<QLineEdit *>(QStringLiteral("JvEdit1"));
        auto *amount = w->findChild<QLineEdit *>(QStringLiteral("JvME_Menge1"));
        DataSet *recipes = w->findChild<DataSet *>(QStringLiteral("ADOQuery1"));
        QTRY_VERIFY(total->hasFocus());
        // Whatever a recalculation writes replaces this.
        amount->setText(QStringLiteral("unberührt"));
        QMdiArea *area = m_frame->main->mdiArea();
        QMdiSubWindow *own = area->activeSubWindow();
        area->activatePreviousSubWindow();
        QTRY_VERIFY(area->activeSubWindow() != own);
        area->setActiveSubWindow(own);
        QTRY_VERIFY(total->hasFocus());
        QCOMPARE(amount->text(), QStringLiteral("unberührt"));
        QCOMPARE(recipes->state(), DataSet::State::Browse);
        QVERIFY(!recipes->isModified());
        QCOMPARE(m_frame->dialogs.shown.size(), 0);

        QTest::keyClick(total, Qt::Key_Tab);
        QVERIFY(!total->hasFocus());
        QVERIFY(amount->text() != QStringLiteral("unberührt"));
    }

    // Within the bar the arrow keys choose a button and Space presses it; a button that stops
    // working as it is pressed hands the focus to its neighbour instead of the next box.
    void navigatorButtonsByKeyboard()
    {
        QWidget *w = openChild(QStringLiteral("Rezeptur1K1"));
        QVERIFY(w);
        auto *bar = w->findChild<NavigatorBar *>(QStringLiteral("wwDBNavigator1"));
        DataSet *recipes = bar->dataSet();
        QVERIFY(recipes->recordCount() > 2);
        // On the first row the backward buttons do not work.
        QCOMPARE(bar->tabStop()->objectName(), QStringLiteral("navNext"));
        // A click leaves the focus in the total box.
        auto *total = w->findChild<QLineEdit *>(QStringLiteral("JvEdit1"));
        QVERIFY(focusOn(total));
        QTest::mouseClick(bar->tabStop(), Qt::LeftButton);
        QCOMPARE(recipes->currentRow(), 1);
        QVERIFY(total->hasFocus());

        QVERIFY(focusOn(bar->tabStop()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("navFirst"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("navFirst"));
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("navLast"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(recipes->currentRow(), recipes->recordCount() - 1);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("navRefresh"));
        QCOMPARE(bar->tabStop(), QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("wwDBNavigator1Button3"));
    }

    // Escape closes a child window whichever of its controls has the focus.
    void escapeClosesChildWindow_data() { childWindowTabOrder_data(); }

    void escapeClosesChildWindow()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, order);
        for (const QString &name : order) {
            QPointer<QWidget> w = openChild(command);
            QVERIFY(w);
            QWidget *control = stopWidget(w, name);
            QVERIFY2(control && focusOn(control), qPrintable(name));
            QTest::keyClick(control, Qt::Key_Escape);
            QTRY_VERIFY2(w.isNull(), qPrintable(name));
        }
        QVERIFY(m_frame->main->mdiArea()->subWindowList().isEmpty());
    }

    void enterInTheTotalBoxClosesNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("1K") << "Rezeptur1K1";
        QTest::newRow("2K") << "Rezeptur2K1";
        QTest::newRow("own recipes") << "EigeneRezeptur1";
    }

    void enterInTheTotalBoxClosesNothing()
    {
        QFETCH(QString, command);
        QPointer<QWidget> w = openChild(command);
        QVERIFY(w);
        auto *total = w->findChild<QLineEdit *>(QStringLiteral("JvEdit1"));
        QVERIFY(focusOn(total));
        const QString before = total->text();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(total, key);
        QCOMPARE(m_frame->dialogs.beeps, 2);
        QCoreApplication::processEvents();
        QVERIFY(w && w->isVisible());
        QCOMPARE(total->text(), before);
        QVERIFY(total->hasFocus());
    }

    void enterInThePathBoxStartsTheImport_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("recipes") << "ImportStandardrezepturen1";
        QTest::newRow("consumption") << "ImportFarbverbrauchsdaten1";
        QTest::newRow("prices") << "ImportPreise1";
    }

    void enterInThePathBoxStartsTheImport()
    {
        QFETCH(QString, command);
        expectErrorBoxes();
        QWidget *w = openChild(command);
        QVERIFY(w);
        auto *path = w->findChild<QLineEdit *>(QStringLiteral("JvEdit1"));
        const QString missing = FrameFixture::dataFolder() + QStringLiteral("/fehlt.csv");
        path->setText(missing);
        QVERIFY(focusOn(path));
        QTest::keyClick(path, Qt::Key_Return);
        // The import looked for the file: its own message, naming the path.
        const QStringList errors = m_frame->dialogs.texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(missing), qPrintable(errors.first()));
    }

    void dialogKeyboard_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("ok");
        QTest::newRow("options") << "Optionen1"
                                 << QStringList{"Edit1", "CheckWaagenwerte", "CheckKosten", "JvBitBtn1",
                                                "JvBitBtn2"}
                                 << "JvBitBtn1";
        QTest::newRow("about") << "Info1" << QStringList{"CloseButton"} << "CloseButton";
        QTest::newRow("recipe info") << "Rezeptur1K1:wwDBNavigator1Button2" << QStringList{"JvBitBtn1"}
                                     << "JvBitBtn1";
        QTest::newRow("print") << "Rezeptur1K1:wwDBNavigator1Button3"
                               << QStringList{"Item0", "JvBitBtn1", "JvBitBtn2"} << "JvBitBtn1";
        QTest::newRow("filter") << "Rezeptur2K1:navFilter"
                                << QStringList{"fieldList",    "logicalRadio",     "byValueRadio",
                                               "valueEdit",    "clearValueButton", "exactRadio",
                                               "caseCheck",    "nonMatchingCheck", "newSearchButton",
                                               "removeButton", "okButton",         "cancelButton"}
                                << "okButton";
        QTest::newRow("locate") << "Rezeptur2K1:navLocate"
                                << QStringList{"valueEdit",   "fieldCombo", "caseCheck",  "exactRadio",
                                               "firstButton", "nextButton", "closeButton"}
                                << "firstButton";
        QTest::newRow("template") << "EigeneRezeptur1:wwDBNavigator1Button4"
                                  << QStringList{"RadioItem0", "JvDBUltimGrid1", "JvBitBtn1", "JvBitBtn2"}
                                  << "JvBitBtn1";
    }

    // A dialog starts on its first control and Tab goes through the rest in reading order;
    // Escape cancels from every control, Enter on any but a push button presses OK.
    void dialogKeyboard()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, order);
        QFETCH(QString, ok);
        QStringList forward, back, unusable, escapeStays, enterMisses;
        bool seen = false;
        m_frame->dialogs.modalHandlers = {[&](QDialog *d) {
            seen = true;
            runModally(d, [&] {
                QWidget *start = QApplication::focusWidget();
                forward = tabCycle(start, true, &unusable);
                back = tabCycle(start, false, &unusable);
            });
            auto *okButton = d->findChild<QPushButton *>(ok);
            for (const QString &name : std::as_const(forward)) {
                for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
                    runModally(d, [&] {
                        QWidget *control = stopWidget(d, name);
                        if (key == Qt::Key_Return && qobject_cast<QPushButton *>(control))
                            return; // Enter presses the push button that has the focus
                        if (!control || !focusOn(control)) {
                            escapeStays << name + QStringLiteral(" (no focus)");
                            return;
                        }
                        QSignalSpy pressed(okButton, &QPushButton::clicked);
                        QTest::keyClick(control, key);
                        if (key == Qt::Key_Escape && (d->isVisible() || d->result() != QDialog::Rejected))
                            escapeStays << name;
                        if (key == Qt::Key_Return && pressed.size() != 1)
                            enterMisses << name;
                    });
                }
            }
            return int(QDialog::Rejected);
        }};
        openDialog(how);
        m_frame->dialogs.modalHandlers.clear();
        QVERIFY(seen);
        QCOMPARE(forward.join(u' '), order.join(u' '));
        QCOMPARE(back.join(u' '), backwards(order).join(u' '));
        QCOMPARE(unusable, QStringList());
        QCOMPARE(escapeStays, QStringList());
        QCOMPARE(enterMisses, QStringList());
    }

    // The language chooser: the list first, then OK and Cancel; Enter chooses, Escape cancels.
    void languageDialogKeyboard()
    {
        const std::unique_ptr<QInputDialog> d = DesktopDialogs::languageDialog(
            m_frame->main, {QStringLiteral("Deutsch"), QStringLiteral("English")}, 0);
        QStringList forward, back, unusable, closedByEscape;
        runModally(d.get(), [&] {
            QWidget *start = QApplication::focusWidget();
            forward = tabCycle(start, true, &unusable);
            back = tabCycle(start, false, &unusable);
            QTest::keyClick(start, Qt::Key_Down);
            QTest::keyClick(start, Qt::Key_Return);
        });
        // Then Cancel, in the language of Qt's own texts.
        QCOMPARE(forward.size(), 3);
        QCOMPARE(forward.mid(0, 2).join(u' '), QStringLiteral("QListView OK"));
        QCOMPARE(back.join(u' '), backwards(forward).join(u' '));
        QCOMPARE(unusable, QStringList());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->textValue(), QStringLiteral("English"));
        for (const QString &name : std::as_const(forward)) {
            runModally(d.get(), [&] {
                QWidget *control = stopWidget(d.get(), name);
                if (!control || !focusOn(control))
                    return;
                QTest::keyClick(control, Qt::Key_Escape);
                if (!d->isVisible() && d->result() == QDialog::Rejected)
                    closedByEscape << name;
            });
        }
        QCOMPARE(closedByEscape, forward);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
