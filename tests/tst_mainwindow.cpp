/*
 * Qt Test suite that drives the application's main frame through its QActions, looked up by object
 * name, and checks the menu tree, MDI window commands, the window registry, the pure geometry
 * helpers and the About dialog. The slots work through m_main, m_frame and m_dialogs, which are
 * not declared in this class and come with the GuiSuite base. m_dialogs records shown dialogs by
 * kind, and through modalHandlers it lets a test step into a modal dialog. Each slot ending in
 * _data supplies rows, and Qt Test runs the matching slot once per row.
 */
#include "gui/app/tfmain.h"
#include "gui/services/dialogs.h"
#include "gui/shell/windowarrangement.h"
#include "gui/shell/windowregistry.h"
#include "support/guisuite.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

// The frame: menu tree, window registry, window commands, clipboard actions, About box.
class TestMainWindow : public GuiSuite
{
    Q_OBJECT

    QAction *action(const char *name) { return m_frame->action(name); }

private slots:
    // Before any menu is read, this confirms that building the frame raised no error dialogs. The
    // menu texts are compared with their ampersand mnemonics, in menu-bar order.
    void menuTree()
    {
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList());
        QStringList menus;
        for (QAction *a : m_main->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"&Datei", "&Bearbeiten", "&Rezeptur", "&Extras", "&Fenster", "&Hilfe"}));
        QStringList rezeptur;
        // The submenu is found by its object name. Separators become "-" so that the grouping is
        // part of the expected list.
        for (QAction *a : m_main->findChild<QMenu *>(QStringLiteral("Rezeptur1"))->actions())
            rezeptur << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(rezeptur, (QStringList{"Rezeptur &1K", "Rezeptur &2K", "-", "&Eigene Rezeptur",
                                        "&Mischprotokoll", "-", "&Farbverbrauch", "-",
                                        "&Import Standardrezepturen", "Import Farbverbrauchsdaten", "-",
                                        "&Grundfarben und Preise", "Import &Preise"}));
        // Spot checks confirm that status tips, tooltips and shortcuts were attached to individual
        // actions.
        QCOMPARE(
            action("ImportPreise1")->statusTip(),
            QStringLiteral(
                "Preise je kg der Grundfarben aus einer Datei einlesen (Farbe;Bezeichnung;Preis je kg)"));
        QCOMPARE(action("EditCut1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
        QCOMPARE(action("EditCopy1")->statusTip(),
                 QStringLiteral("Markiertes Objekt in die Zwischenablage kopieren"));
        QCOMPARE(action("FileExit1")->toolTip(), QStringLiteral("Beenden"));
        QCOMPARE(action("Info1")->statusTip(),
                 QStringLiteral("Anzeige von Programminformationen, Versionsnummer und Copyright-Vermerk"));
    }

    // Each row gives the object name of a command whose window is held in a single registry slot.
    void childCommandOpensOneWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("1K") << "Rezeptur1K1";
        QTest::newRow("own recipes") << "EigeneRezeptur1";
        QTest::newRow("consumption") << "Farbverbrauch1";
        QTest::newRow("mixing log") << "Mischprotokoll1";
    }

    void childCommandOpensOneWindow()
    {
        QFETCH(QString, command);
        QAction *open = m_main->findChild<QAction *>(command);
        QMdiArea *area = m_main->mdiArea();
        // Triggering twice must still leave one subwindow, because the second trigger reuses the
        // open window.
        open->trigger();
        open->trigger();
        QCOMPARE(area->subWindowList().size(), 1);
        // QPointer nulls itself when the widget is deleted, which the closing step relies on.
        QPointer<QWidget> first = area->subWindowList().first()->widget();

        // Minimised, then asked for again: back to normal and in front, same window.
        action("Rezeptur2K1")->trigger();
        // A second window opened here lets the test check that reopening the first one really
        // activates it.
        QCOMPARE(area->subWindowList().size(), 2);
        // subWindowOf maps the content widget back to the QMdiSubWindow frame around it.
        QMdiSubWindow *frame = WindowRegistry::subWindowOf(first);
        frame->showMinimized();
        open->trigger();
        QCOMPARE(area->subWindowList().size(), 2);
        QVERIFY(!frame->isMinimized());
        QCOMPARE(area->activeSubWindow(), frame);
        QCOMPARE(frame->widget(), first.data());

        // Closed: the next command makes a fresh window.
        frame->close();
        open->trigger();
        // The count stays at 2 because the closed frame is gone and a new one has taken its place.
        QCOMPARE(area->subWindowList().size(), 2);
        // Deletion may only happen once the event loop runs, so it is polled.
        QTRY_VERIFY(first.isNull());
        QVERIFY(area->activeSubWindow()->widget() != nullptr);
    }

    void escapeClosesChild()
    {
        action("EigeneRezeptur1")->trigger();
        QMdiSubWindow *frame = m_main->mdiArea()->subWindowList().first();
        // The modifier is deliberate: Shift+Escape must still close the window.
        QTest::keyClick(frame->widget(), Qt::Key_Escape, Qt::ShiftModifier);
        QTRY_COMPARE(m_main->mdiArea()->subWindowList().size(), 0);
        // Closing must also clear the registry slot, or the next command would find a stale entry.
        QCOMPARE(WindowRegistry::window(Slot::RezepturEigen), nullptr);
    }

    void windowCommands()
    {
        // This checks that minimising all windows with an empty window list does nothing and does
        // not fail.
        action("AlleVerkleinern1")->trigger(); // nothing open: nothing happens
        action("EigeneRezeptur1")->trigger();
        action("Farbverbrauch1")->trigger();
        action("Rezeptur1K1")->trigger();
        const QList<QMdiSubWindow *> windows = m_main->mdiArea()->subWindowList();
        QCOMPARE(windows.size(), 3);

        // For side by side, each window starts one pixel right of the previous window's right()
        // edge, because right() is left + width - 1. The last window reaches the viewport's right
        // edge.
        action("Nebeneinander1")->trigger();
        const QRect viewport = m_main->mdiArea()->viewport()->rect();
        QCOMPARE(windows[0]->geometry().top(), viewport.top());
        QCOMPARE(windows[1]->geometry().left(), windows[0]->geometry().right() + 1);
        QCOMPARE(windows[2]->geometry().right(), viewport.right());

        // For one under another, each window spans the full viewport width and starts just below
        // the previous bottom().
        action("Untereinander1")->trigger();
        QCOMPARE(windows[0]->geometry().width(), viewport.width());
        QCOMPARE(windows[1]->geometry().top(), windows[0]->geometry().bottom() + 1);

        action("AlleVerkleinern1")->trigger();
        for (QMdiSubWindow *w : windows)
            QVERIFY(w->isMinimized());
        // After minimising, arranging the icons must keep every window inside the viewport.
        action("IconsAnordnen1")->trigger();
        for (QMdiSubWindow *w : windows)
            QVERIFY(viewport.contains(w->geometry()));
    }

    // Rows trace cascade with a step of 24 in a 700x600 area. Sizes are kept and each window moves
    // 24 further. In the second row a fourth window at 72,72 would reach 72+538=610 > 600, so it
    // restarts at 0,0.
    void arrangementGeometry_data()
    {
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::addColumn<QList<QRect>>("cascade");
        const QRect area(0, 0, 700, 600);
        Q_UNUSED(area);
        QTest::newRow("sizes kept, stepped")
            << QList<QSize>{{300, 200}, {574, 538}, {100, 100}}
            << QList<QRect>{{0, 0, 300, 200}, {24, 24, 574, 538}, {48, 48, 100, 100}};
        QTest::newRow("starts again at the top when it would leave the area")
            << QList<QSize>{{574, 538}, {574, 538}, {574, 538}, {574, 538}}
            << QList<QRect>{{0, 0, 574, 538}, {24, 24, 574, 538}, {48, 48, 574, 538}, {0, 0, 574, 538}};
    }

    void arrangementGeometry()
    {
        QFETCH(QList<QSize>, sizes);
        QFETCH(QList<QRect>, cascade);
        const QRect area(0, 0, 700, 600);
        QCOMPARE(WindowArrangement::cascade(sizes, area, 24), cascade);
        // The rectangle would end at 539+538, far below the area's bottom of 699, so it is pulled
        // up to y=161, where 161+538=699.
        QCOMPARE(WindowArrangement::fitInside(QRect(0, 539, 584, 538), QRect(0, 0, 900, 699)),
                 QRect(0, 161, 584, 538));
        // A negative x is clamped to the area's left edge, and y is left untouched.
        QCOMPARE(WindowArrangement::fitInside(QRect(-30, 10, 100, 100), area), QRect(0, 10, 100, 100));
        // A rectangle larger than the area is moved to the origin but not shrunk.
        QCOMPARE(WindowArrangement::fitInside(QRect(50, 50, 800, 800), area), QRect(0, 0, 800, 800));
        // With true, three tiles share the 900 width as 300-pixel columns at full height.
        QCOMPARE(WindowArrangement::tile(3, QRect(0, 0, 900, 600), true),
                 (QList<QRect>{{0, 0, 300, 600}, {300, 0, 300, 600}, {600, 0, 300, 600}}));
    }

    // Recipe windows as the user arranges them: cascade only moves, a new window opens in
    // view, one opened beside a maximised window is maximised for real.
    void childWindowsStayWithinReach()
    {
        // This frame size leaves room for a recipe window of at least 574x511 in the viewport.
        m_main->resize(914, 740);
        action("Rezeptur1K1")->trigger();
        QMdiSubWindow *one = m_main->mdiArea()->activeSubWindow();
        const QSize size = one->size();
        QVERIFY(size.width() >= 574 && size.height() >= 511);
        action("Rezeptur2K1")->trigger();
        QMdiSubWindow *two = m_main->mdiArea()->activeSubWindow();
        QVERIFY(one != two);
        const QRect viewport = m_main->mdiArea()->viewport()->rect();
        // On failure, the message prints the window's position and size.
        QVERIFY2(viewport.contains(two->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(two->x())
                                                                    .arg(two->y())
                                                                    .arg(two->width())
                                                                    .arg(two->height())));

        // The cascade command must only move the windows, leaving them at their opened size.
        action("Uebereinander1")->trigger();
        QCOMPARE(one->size(), size);
        QCOMPARE(two->size(), size);
        QVERIFY(one->pos() != two->pos());

        // The frame made smaller: the area scrolls to what is out of view.
        m_main->resize(500, 400);
        // Scroll bars appear only after the resize events are processed, so this is polled.
        QTRY_VERIFY(m_main->mdiArea()->verticalScrollBar()->isVisible());

        // Maximised, and a third window joins: it fills the area and comes back to its size.
        m_main->resize(914, 740);
        two->close();
        QTRY_COMPARE(m_main->mdiArea()->subWindowList().size(), 1);
        one->showMaximized();
        action("Rezeptur2K1")->trigger();
        QMdiSubWindow *again = m_main->mdiArea()->activeSubWindow();
        // Joining a maximised window, the new one is maximised to exactly the viewport size.
        // showNormal then returns it to its normal opened size.
        QTRY_VERIFY(again->isMaximized());
        QCOMPARE(again->size(), m_main->mdiArea()->viewport()->size());
        again->showNormal();
        QCOMPARE(again->size(), size);
    }

    void aboutBoxIsModalAndNewEachTime()
    {
        QPointer<QDialog> seen;
        QString version;
        bool closedByEscape = false;
        // The handler runs instead of a real modal loop and returns the result code. Ctrl+Escape
        // must hide the dialog and leave it Rejected.
        m_dialogs->modalHandlers << [&](QDialog *d) {
            seen = d;
            version = d->findChild<QLabel *>(QStringLiteral("Version"))->text();
            d->show();
            QTest::keyClick(d, Qt::Key_Escape, Qt::ControlModifier);
            closedByEscape = !d->isVisible() && d->result() == QDialog::Rejected;
            return d->result();
        };
        action("Info1")->trigger();
        QCOMPARE(version, QStringLiteral("Version: 1.03"));
        QVERIFY(closedByEscape);
        // Once the command returns, the dialog has been freed and its registry slot cleared.
        QVERIFY(seen.isNull()); // freed after closing
        QCOMPARE(WindowRegistry::window(Slot::About), nullptr);
        QCOMPARE(m_dialogs->texts(DialogKind::Modal), QStringList{QStringLiteral("FAbout")});

        // The next command makes a new box.
        QPointer<QDialog> second;
        bool alive = false;
        m_dialogs->modalHandlers << [&](QDialog *d) {
            second = d;
            // Checked while the dialog is still open, this shows that the box is tracked during
            // its modal run.
            alive = WindowRegistry::WindowIsAlive(d);
            return int(QDialog::Accepted);
        };
        action("Info1")->trigger();
        QVERIFY(alive);
        QVERIFY(second.isNull());
        // A second recorded modal confirms that each command builds a new box.
        QCOMPARE(m_dialogs->texts(DialogKind::Modal).size(), 2);
    }

    void windowIsAliveNeverReadsAFreedWindow()
    {
        auto *w = new QWidget;
        // WindowIsAlive is true only between track and release. A pointer that was never tracked
        // is false.
        QVERIFY(!WindowRegistry::WindowIsAlive(w)); // not made through the registry
        WindowRegistry::track(w);
        QVERIFY(WindowRegistry::WindowIsAlive(w));
        const QWidget *dangling = w;
        delete w;
        // The freed pointer is passed only to compare it against the tracked set.
        QVERIFY(!WindowRegistry::WindowIsAlive(dangling)); // compared, not read
        QVERIFY(!WindowRegistry::WindowIsAlive(nullptr));

        auto *closed = new QWidget;
        WindowRegistry::track(closed);
        // release only stops tracking, so the test still deletes the widget itself.
        WindowRegistry::release(closed);
        QVERIFY(!WindowRegistry::WindowIsAlive(closed));
        delete closed;
    }

    void homepageGoesToDesktop()
    {
        action("Homepage1")->trigger();
        // The homepage command is recorded by m_dialogs as one Url entry, and only that count is
        // checked.
        QCOMPARE(m_dialogs->texts(DialogKind::Url).size(), 1);
    }
};

// QTEST_MAIN creates the application object and runs every private slot in declaration order.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
