/*
 * Checks FormStorage, which restores a widget's placement, stored values and grid field layouts
 * from an IniStore section when the widget is first shown, and writes them back when it closes or
 * is destroyed. The storage path picks the section, with %FORM_NAME% replaced by the widget's
 * object name. Placement keys are written twice: once plain and once with a suffix that Placement
 * derives from the screen size. FakeFields plays the FieldLayoutTarget, RefusingWidget vetoes
 * closes, and MdiFrame hosts children in QMdiArea sub-windows. Placement::keepReachable is checked
 * directly against fixed screen rectangles.
 */
#include "core/dataset/fieldlayout.h"
#include "core/settings/inistore.h"
#include "core/settings/placement.h"
#include "core/text/apperror.h"
#include "gui/services/dialogs.h"
#include "gui/services/formstorage.h"
#include "gui/shell/childwindow.h"
#include "support/scripteddialogs.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

namespace {

// The key suffix for the primary screen's size; the tests compare key names and values written
// with it.
QString suffix()
{
    return Placement::screenSuffix(QGuiApplication::primaryScreen()->size());
}

// Available geometry, not the full screen, so rectangles offset from its top-left land where a
// window may really be placed.
QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Stands in for a data set's fields: applies layouts the way the real one promises to.
class FakeFields : public FieldLayoutTarget
{
public:
    // The current layouts, returned by fieldLayouts() when the storage saves.
    QList<FieldLayout> fields;
    // The list exactly as the storage passed it, before sorting.
    QList<FieldLayout> applied;

    QString layoutKeyPrefix() const override { return QStringLiteral("ADOQuery1"); }
    QList<FieldLayout> fieldLayouts() const override { return fields; }
    // Keeps the list as given, then orders fields by position; the stable sort keeps equal
    // positions in the order they arrived.
    void applyFieldLayouts(const QList<FieldLayout> &layouts) override
    {
        applied = layouts;
        fields = layouts;
        std::stable_sort(fields.begin(), fields.end(),
                         [](const FieldLayout &a, const FieldLayout &b) { return a.position < b.position; });
    }
    // Field names in their current sorted order, for comparing the result of a restore.
    QStringList order() const
    {
        QStringList names;
        for (const FieldLayout &f : fields)
            names << f.fieldName;
        return names;
    }
};

// A window of the program's kind that names no class for its grid sections.
class GridWindow : public ChildWindow
{
    Q_OBJECT

public:
    // The object name FGitter gives the section; the grid layout is expected under this class's
    // name, GridWindow.
    explicit GridWindow(IniStore &store) : ChildWindow(store, nullptr)
    {
        setObjectName(QStringLiteral("FGitter"));
    }

protected:
    // Nothing to translate; the override only makes the class concrete.
    void retranslate() override {}
};

class RefusingWidget : public QWidget
{
public:
    // closeEvent accepts only when this is true, so tests can watch a refused close save nothing
    // and keep a frame open.
    bool allowClose = false;

protected:
    void closeEvent(QCloseEvent *event) override { event->setAccepted(allowClose); }
};

// A frame with an MDI area, as the program's main window has.
struct MdiFrame
{
    // The frame that owns the MDI area once it is set as the central widget.
    QMainWindow main;
    QMdiArea *area = new QMdiArea;

    MdiFrame()
    {
        main.setCentralWidget(area);
        // Offset from the available area so the whole frame is on screen.
        main.setGeometry(QRect(screenArea().topLeft() + QPoint(10, 10), QSize(700, 500)));
        main.show();
    }

    // A child inside a sub-window with its own storage (owned by the child).
    QMdiSubWindow *open(IniStore &store, const QString &name, FormStorage **storage = nullptr)
    {
        // The object name resolves %FORM_NAME%, so it picks the section the child saves to.
        auto *child = new QWidget;
        child->setObjectName(name);
        // Parented to the child, so the storage is deleted together with it.
        auto *fs = new FormStorage(store, child, QStringLiteral("%FORM_NAME%\\"), child);
        // Callers that need the storage get it through the optional out-parameter.
        if (storage)
            *storage = fs;
        QMdiSubWindow *sub = area->addSubWindow(child);
        // Closing the sub-window deletes it and, with it, the child and its storage.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        return sub;
    }
};

} // namespace

class TestFormStorage : public QObject
{
    Q_OBJECT

private slots:
    // Placement must come back both when the window was left normal and when it was left
    // maximized.
    void topLevelPlacementRoundTrip_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("normal") << false;
        QTest::newRow("maximized") << true;
    }

    // One widget is closed to save; a second widget with the same object name reads that section
    // back.
    void topLevelPlacementRoundTrip()
    {
        QFETCH(bool, maximized);
        IniStore store;
        const QRect normal(screenArea().topLeft() + QPoint(100, 120), QSize(300, 200));
        {
            QWidget w;
            w.setObjectName(QStringLiteral("FOptionen"));
            FormStorage fs(store, &w);
            w.setGeometry(normal);
            w.show();
            // The first show runs the restore.
            QVERIFY(fs.isRestored());
            if (maximized)
                w.setWindowState(Qt::WindowMaximized);
            // The close itself writes the section, before the widget is destroyed.
            QVERIFY(w.close());
            QVERIFY(fs.isSavedSinceRestore());
        }
        // The same format is written for the plain key and the screen-suffixed key.
        const QString norm = Placement::formatRect(normal);
        // The order here is the order in which the keys are written to the section.
        QCOMPARE(store.keyNames(QStringLiteral("FOptionen")),
                 QStringList({"FormVersion", "ShowCmd", "Flags", "PixelsPerInch", "MinMaxPos",
                              "MinMaxPos" + suffix(), "NormPos", "NormPos" + suffix()}));
        QCOMPARE(store.readString(QStringLiteral("FOptionen\\FormVersion")), QStringLiteral("0"));
        // ShowCmd is 1 for a normal window and 3 for a maximized one.
        QCOMPARE(store.readInteger(QStringLiteral("FOptionen\\ShowCmd"), 0), maximized ? 3 : 1);
        QCOMPARE(store.readInteger(QStringLiteral("FOptionen\\Flags"), -1), 0);
        QVERIFY(store.readInteger(QStringLiteral("FOptionen\\PixelsPerInch"), 0) > 0);
        QCOMPARE(store.readString(QStringLiteral("FOptionen\\NormPos")), norm);
        QCOMPARE(store.readString(QStringLiteral("FOptionen\\NormPos") + suffix()), norm);

        // Same object name, so it reads the section written above.
        QWidget again;
        again.setObjectName(QStringLiteral("FOptionen"));
        FormStorage fs(store, &again);
        again.show();
        QCOMPARE(again.isMaximized(), maximized);
        // Even a maximized window gets back the normal rectangle it had before being maximized.
        QCOMPARE(again.normalGeometry(), normal);
    }

    // Each value is the ShowCmd written for that state and restored from it.
    void mdiChildPlacementRoundTrip_data()
    {
        QTest::addColumn<int>("showCmd");
        QTest::newRow("normal") << 1;
        QTest::newRow("minimized") << 2;
        QTest::newRow("maximized") << 3;
    }

    void mdiChildPlacementRoundTrip()
    {
        QFETCH(int, showCmd);
        IniStore store;
        MdiFrame frame;
        const QRect normal(10, 20, 300, 200); // relative to the MDI area's viewport
        QMdiSubWindow *sub = frame.open(store, QStringLiteral("FFarbverbrauch"));
        sub->setGeometry(normal);
        sub->show();
        if (showCmd == 2)
            sub->showMinimized();
        else if (showCmd == 3)
            sub->showMaximized();
        // A sub-window saves on its own close, not through the frame.
        QVERIFY(sub->close());

        QCOMPARE(store.readInteger(QStringLiteral("FFarbverbrauch\\ShowCmd"), 0), showCmd);
        // Flags is 1 only for a minimized child.
        QCOMPARE(store.readInteger(QStringLiteral("FFarbverbrauch\\Flags"), -1), showCmd == 2 ? 1 : 0);
        // The format is left, top, left plus width, top plus height: (10, 20, 300, 200) is written
        // as "10,20,310,220".
        QCOMPARE(store.readString(QStringLiteral("FFarbverbrauch\\NormPos")),
                 QStringLiteral("10,20,310,220"));
        QCOMPARE(store.readString(QStringLiteral("FFarbverbrauch\\NormPos") + suffix()),
                 QStringLiteral("10,20,310,220"));

        // A fresh sub-window with the same name restores the state first, then returns to the
        // saved rectangle through showNormal.
        QMdiSubWindow *again = frame.open(store, QStringLiteral("FFarbverbrauch"));
        again->show();
        QCOMPARE(again->isMinimized(), showCmd == 2);
        QCOMPARE(again->isMaximized(), showCmd == 3);
        again->showNormal();
        QCOMPARE(again->geometry(), normal);
    }

    // On restore the key for today's screen size wins over the plain one.
    void screenSuffixedKeyWins_data()
    {
        // Rows: the suffix of today's screen wins with B; with no suffixed key, the plain one
        // gives A; a key for another size, "(1x1)", is ignored and A stays.
        QTest::addColumn<QString>("suffixed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("this screen's key") << suffix() << "B";
        QTest::newRow("only the plain key") << QString() << "A";
        QTest::newRow("another screen's key") << "(1x1)"
                                              << "A";
    }

    void screenSuffixedKeyWins()
    {
        QFETCH(QString, suffixed);
        QFETCH(QString, expected);
        const QPoint origin = screenArea().topLeft();
        const QRect a(origin + QPoint(30, 40), QSize(200, 100));
        const QRect b(origin + QPoint(60, 70), QSize(250, 150));
        IniStore store;
        store.writeString(QStringLiteral("FAbout\\NormPos"), Placement::formatRect(a));
        if (!suffixed.isEmpty())
            store.writeString(QStringLiteral("FAbout\\NormPos") + suffixed, Placement::formatRect(b));
        QWidget w;
        w.setObjectName(QStringLiteral("FAbout"));
        FormStorage fs(store, &w);
        w.show();
        QCOMPARE(w.geometry(), expected == QLatin1String("A") ? a : b);
    }

    // FormVersion -1 makes the restore skip everything: geometry, onRestore and stored values. The
    // following close still saves in full and writes FormVersion 0.
    void negativeFormVersionSkipsRestoreButNotTheNextSave()
    {
        IniStore store;
        store.parse("[Test]\nFormVersion=-1\nNormPos=5,5,105,105\nName=stored\n\n");
        QWidget w;
        w.setObjectName(QStringLiteral("TFMain"));
        // Given without a trailing backslash, the path still resolves to "Test\\", as the keys
        // read below show.
        FormStorage fs(store, &w, QStringLiteral("Test"));
        int restores = 0, saves = 0;
        QString name = QStringLiteral("current");
        // Both callbacks receive the store and the resolved path ending in a backslash; keys are
        // formed as path plus name.
        fs.onRestore = [&](IniStore &, const QString &) { ++restores; };
        fs.onSave = [&](IniStore &s, const QString &path) {
            ++saves;
            s.writeInteger(path + QStringLiteral("Menge Startwert"), 0);
        };
        // Key, kind, getter used when saving, setter used when restoring.
        fs.addStoredValue(
            QStringLiteral("Name"), FormStorage::ValueKind::Text, [&] { return QVariant(name); },
            [&](const QVariant &v) { name = v.toString(); });
        const QRect current(screenArea().topLeft() + QPoint(50, 60), QSize(200, 100));
        w.setGeometry(current);
        w.show();
        QVERIFY(fs.isRestored());
        // The geometry set before show survives, since the stored NormPos was not applied.
        QCOMPARE(w.geometry(), current);
        QCOMPARE(restores, 0);
        QCOMPARE(name, QStringLiteral("current"));

        QVERIFY(w.close());
        QCOMPARE(saves, 1);
        // The negative version is replaced by 0, so the next show restores normally.
        QCOMPARE(store.readInteger(QStringLiteral("Test\\FormVersion"), -1), 0);
        QCOMPARE(store.readString(QStringLiteral("Test\\NormPos")), Placement::formatRect(current));
        QCOMPARE(store.readString(QStringLiteral("Test\\Name")), QStringLiteral("current"));
        QVERIFY(store.valueExists(QStringLiteral("Test\\Menge Startwert")));
    }

    // A value that is not a number aborts the restore and shows an error once. The window still
    // opens, and the next close rewrites the value from the callbacks.
    void badIntegerIsShownOnceAndRewrittenOnSave()
    {
        ScriptedDialogs dialogs;
        IniStore store;
        store.parse("[Test]\nMenge Startwert=abc\nSprache=1\n\n");
        QWidget w;
        w.setObjectName(QStringLiteral("TFMain"));
        FormStorage fs(store, &w, QStringLiteral("Test"));
        int menge = 0, sprache = -1;
        // readInteger throws on "abc", so Sprache is never read and keeps -1.
        fs.onRestore = [&](IniStore &s, const QString &path) {
            menge = s.readInteger(path + QStringLiteral("Menge Startwert"), 0);
            sprache = s.readInteger(path + QStringLiteral("Sprache"), -1);
        };
        fs.onSave = [&](IniStore &s, const QString &path) {
            s.writeInteger(path + QStringLiteral("Menge Startwert"), menge);
            s.writeInteger(path + QStringLiteral("Sprache"), sprache);
        };
        w.show();
        QVERIFY(w.isVisible()); // the window opens all the same
        QVERIFY(fs.isRestored());
        QCOMPARE(dialogs.texts(DialogKind::Error),
                 QStringList(QStringLiteral("''abc'' ist kein gültiger Integer-Wert")));
        QCOMPARE(sprache, -1); // the rest of the restore was skipped
        w.hide();
        // A second show does not restore again, so no second dialog appears.
        w.show();
        QCOMPARE(dialogs.shown.size(), 1);

        // Asked for directly, the error reaches the caller, and the storage still counts as restored.
        QVERIFY_THROWS_EXCEPTION(AppError, fs.restore());
        QVERIFY(fs.isRestored());

        // onSave writes the current 0 and -1, which replaces "abc".
        QVERIFY(w.close());
        QCOMPARE(store.readString(QStringLiteral("Test\\Menge Startwert")), QStringLiteral("0"));
        QCOMPARE(store.readString(QStringLiteral("Test\\Sprache")), QStringLiteral("-1"));
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // Layouts are saved per field under the storage path plus the widget's class name and restored
    // by position and width; the saved visibility is not applied.
    void gridLayoutSaveAndRestore()
    {
        IniStore store;
        FakeFields fields;
        // Each entry is name, position, width, visible, as the saved "position,width,visible"
        // strings show.
        fields.fields = {{QStringLiteral("Rezeptname"), 0, 15, true},
                         {QStringLiteral("Beschreibung"), 1, 30, true},
                         {QStringLiteral("Anteil gesamt"), 2, 10, true},
                         {QStringLiteral("Bemerkung"), 3, 10, false}};
        {
            QWidget w;
            w.setObjectName(QStringLiteral("FRezeptur"));
            // This property supplies the class name that forms the second part of the layout
            // section.
            w.setProperty(FormStorage::ClassNameProperty, QStringLiteral("TFRezeptur"));
            FormStorage fs(store, &w);
            fs.addLayoutTarget(&fields);
            w.show();
            // The path is switched after the first show, so restore() is called again and the
            // section follows the new path.
            fs.setStoragePath(QStringLiteral("Rezeptur1K"));
            fs.restore();
            QCOMPARE(fs.layoutSection(), QStringLiteral("Rezeptur1K\\TFRezeptur"));
            QVERIFY(w.close());
        }
        const QString section = QStringLiteral("Rezeptur1K\\TFRezeptur");
        // Each key is the target's prefix plus the field name.
        QCOMPARE(store.keyNames(section), QStringList({"ADOQuery1Rezeptname", "ADOQuery1Beschreibung",
                                                       "ADOQuery1Anteil gesamt", "ADOQuery1Bemerkung"}));
        QCOMPARE(store.readString(section + QStringLiteral("\\ADOQuery1Rezeptname")),
                 QStringLiteral("0,15,1"));
        QCOMPARE(store.readString(section + QStringLiteral("\\ADOQuery1Bemerkung")),
                 QStringLiteral("3,10,0"));
        // The first restore looked in FRezeptur\TFRezeptur, but only the switched section is ever
        // written.
        QVERIFY(!store.sectionExists(QStringLiteral("FRezeptur\\TFRezeptur"))); // only ever read

        // Position and width are applied, a part that is missing or not a number keeps the
        // current value, and the visibility number is not applied.
        store.writeString(section + QStringLiteral("\\ADOQuery1Rezeptname"), QStringLiteral("2,20,0"));
        // A non-numeric position keeps the current 1, and width 25 applies.
        store.writeString(section + QStringLiteral("\\ADOQuery1Beschreibung"), QStringLiteral("x,25,1"));
        // Only a position is given: it becomes 0 and the width stays 10.
        store.writeString(section + QStringLiteral("\\ADOQuery1Anteil gesamt"), QStringLiteral("0"));
        // With no key at all, the field keeps position 3, width 10 and stays hidden.
        store.removeKey(section + QStringLiteral("\\ADOQuery1Bemerkung"));
        QWidget w;
        w.setObjectName(QStringLiteral("Rezeptur1K"));
        w.setProperty(FormStorage::ClassNameProperty, QStringLiteral("TFRezeptur"));
        // The object name Rezeptur1K resolves %FORM_NAME% to the section written above.
        FormStorage fs(store, &w, QStringLiteral("%FORM_NAME%"));
        fs.addLayoutTarget(&fields);
        w.show();
        // Positions after the restore are 0, 1, 2, 3 for Anteil gesamt, Beschreibung, Rezeptname
        // and Bemerkung, which gives this order after sorting.
        QCOMPARE(fields.order(), QStringList({"Anteil gesamt", "Beschreibung", "Rezeptname", "Bemerkung"}));
        QCOMPARE(fields.fields[0].displayWidth, 10);
        QCOMPARE(fields.fields[1].displayWidth, 25);
        QCOMPARE(fields.fields[2].displayWidth, 20);
        QVERIFY(fields.fields[2].visible);
        QVERIFY(!fields.fields[3].visible);
    }

    // Each row has a rectangle, the available screen areas and the rectangle after adjustment.
    void keepReachable_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QList<QRect>>("areas");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1920, 1040);
        const QRect second(1920, 0, 1280, 1000);
        QTest::newRow("inside") << QRect(100, 100, 400, 300) << QList<QRect>{screen}
                                << QRect(100, 100, 400, 300);
        // Its right edge at 2200 passes 1920, but enough of it remains on screen to leave it
        // unmoved.
        QTest::newRow("partly out, still in reach")
            << QRect(1800, 100, 400, 300) << QList<QRect>{screen} << QRect(1800, 100, 400, 300);
        // Moved into the bottom-right corner: 1920-300 = 1620 and 1040-200 = 840.
        QTest::newRow("far off") << QRect(5000, 5000, 300, 200) << QList<QRect>{screen}
                                 << QRect(1620, 840, 300, 200);
        // A negative top is raised to 0 so the title bar can be reached.
        QTest::newRow("title above the screen")
            << QRect(100, -50, 300, 200) << QList<QRect>{screen} << QRect(100, 0, 300, 200);
        // Shrunk to the whole screen area.
        QTest::newRow("too large") << QRect(-10, -10, 3000, 2000) << QList<QRect>{screen}
                                   << QRect(0, 0, 1920, 1040);
        QTest::newRow("on the second screen")
            << QRect(2000, 100, 400, 300) << QList<QRect>{screen, second} << QRect(2000, 100, 400, 300);
        // Without the second screen, the right edge is pulled back to 1920: 1920-400 = 1520.
        QTest::newRow("second screen gone")
            << QRect(2000, 100, 400, 300) << QList<QRect>{screen} << QRect(1520, 100, 400, 300);
        // The bottom at 1500 passes the second screen's 1000 and moves up to 1000-300 = 700.
        QTest::newRow("off the second screen's bottom")
            << QRect(2600, 1200, 400, 300) << QList<QRect>{screen, second} << QRect(2600, 700, 400, 300);
    }

    void keepReachable()
    {
        QFETCH(QRect, rect);
        QFETCH(QList<QRect>, areas);
        QFETCH(QRect, expected);
        QCOMPARE(Placement::keepReachable(rect, areas), expected);
    }

    // A stored rectangle out of reach is moved back with its size kept, both for a top-level
    // window and for an MDI child.
    void offScreenPositionIsMovedBack()
    {
        IniStore store;
        store.writeString(QStringLiteral("FAbout\\NormPos"), QStringLiteral("5000,5000,5300,5200"));
        store.writeString(QStringLiteral("FFarbverbrauch\\NormPos"), QStringLiteral("-2000,10,-1700,210"));
        QWidget w;
        w.setObjectName(QStringLiteral("FAbout"));
        FormStorage fs(store, &w);
        w.show();
        QCOMPARE(w.size(), QSize(300, 200));
        QVERIFY(screenArea().contains(w.geometry()));

        MdiFrame frame;
        QMdiSubWindow *sub = frame.open(store, QStringLiteral("FFarbverbrauch"));
        sub->show();
        // Only x was out of reach, so it is clamped to the viewport's left edge; y and the size
        // stay.
        QCOMPARE(sub->geometry(), QRect(0, 10, 300, 200));
        QVERIFY(frame.area->viewport()->rect().contains(sub->geometry()));
    }

    // The default path is "%FORM_NAME%\\", and setStoragePath adds the trailing backslash. The
    // restore runs on the first show or on request, the save on an accepted close, and destruction
    // saves only a restored window that has not been saved since.
    void storagePathAndWhenItRuns()
    {
        IniStore store;
        RefusingWidget w;
        w.setObjectName(QStringLiteral("FOptionen"));
        FormStorage fs(store, &w);
        QCOMPARE(fs.storagePath(), QStringLiteral("%FORM_NAME%\\"));
        QCOMPARE(fs.resolvedStoragePath(), QStringLiteral("FOptionen\\"));
        fs.setStoragePath(QStringLiteral("Rezeptur2K"));
        QCOMPARE(fs.storagePath(), QStringLiteral("Rezeptur2K\\"));
        fs.setStoragePath(QStringLiteral("%FORM_NAME%\\"));
        int restores = 0;
        fs.onRestore = [&](IniStore &, const QString &path) {
            ++restores;
            QCOMPARE(path, QStringLiteral("FOptionen\\"));
        };

        w.show();
        w.hide();
        w.show();
        QCOMPARE(restores, 1); // only the first show restores
        fs.restore();
        QCOMPARE(restores, 2); // on request it runs again

        // The close was refused, so not even NormPos was written.
        QVERIFY(!w.close()); // a refused close saves nothing
        QVERIFY(w.isVisible());
        QVERIFY(!store.sectionExists(QStringLiteral("FOptionen")));
        w.allowClose = true;
        QVERIFY(w.close());
        QVERIFY(store.valueExists(QStringLiteral("FOptionen\\NormPos")));

        // Saved since the last restore: destruction adds nothing.
        store.eraseSection(QStringLiteral("FOptionen"));
        {
            QWidget other;
            other.setObjectName(QStringLiteral("FOptionen"));
            FormStorage second(store, &other);
            other.show();
            other.close();
            // Erased after the close's save, so any save during destruction would show up as a new
            // section.
            store.eraseSection(QStringLiteral("FOptionen"));
        }
        QVERIFY(!store.sectionExists(QStringLiteral("FOptionen")));
        // Restored and never saved: destruction saves.
        {
            QWidget other;
            other.setObjectName(QStringLiteral("FAbout"));
            FormStorage second(store, &other);
            other.show();
        }
        QVERIFY(store.valueExists(QStringLiteral("FAbout\\NormPos")));
        // Never shown: nothing to save.
        {
            QWidget other;
            other.setObjectName(QStringLiteral("FRezeptur"));
            FormStorage second(store, &other);
        }
        QVERIFY(!store.sectionExists(QStringLiteral("FRezeptur")));
    }

    // Each kind is read from and written to its own text form; a missing key leaves the value as
    // the getter reports it.
    void storedValues()
    {
        IniStore store;
        store.parse("[Test]\nName=Otto\nTestBoolean=yes\n\n");
        QWidget w;
        w.setObjectName(QStringLiteral("TFMain"));
        FormStorage fs(store, &w, QStringLiteral("Test\\"));
        QVariant name, flag, number;
        fs.addStoredValue(
            QStringLiteral("Name"), FormStorage::ValueKind::Text, [] { return QVariant(QString()); },
            [&](const QVariant &v) { name = v; });
        fs.addStoredValue(
            QStringLiteral("TestBoolean"), FormStorage::ValueKind::Boolean, [] { return QVariant(false); },
            [&](const QVariant &v) { flag = v; });
        fs.addStoredValue(
            QStringLiteral("Zahl"), FormStorage::ValueKind::Integer, [] { return QVariant(17); },
            [&](const QVariant &v) { number = v; });
        w.show();
        QCOMPARE(name.toString(), QStringLiteral("Otto"));
        QCOMPARE(flag.toBool(), true);
        // number starts out invalid, so 17 shows that the setter received the getter's value.
        QCOMPARE(number.toInt(), 17); // missing: the current value stays
        QVERIFY(w.close());
        // The empty getter value is written as an empty value, so the default "x" does not come
        // back.
        QCOMPARE(store.readString(QStringLiteral("Test\\Name"), QStringLiteral("x")), QString());
        // Boolean false is written as "FALSE", while "yes" was read as true.
        QCOMPARE(store.readString(QStringLiteral("Test\\TestBoolean")), QStringLiteral("FALSE"));
        QCOMPARE(store.readString(QStringLiteral("Test\\Zahl")), QStringLiteral("17"));
    }

    // The frame asks its children to close first: they save (into their switched groups)
    // before the frame does, and a child that refuses keeps the frame open.
    void closingTheFrameSavesChildrenFirst()
    {
        // A frame that closes its sub-windows first and accepts its own close only when none of
        // them remain open.
        class Frame : public QMainWindow
        {
        public:
            QMdiArea *area = new QMdiArea;
            Frame() { setCentralWidget(area); }

        protected:
            void closeEvent(QCloseEvent *event) override
            {
                area->closeAllSubWindows();
                event->setAccepted(area->subWindowList().isEmpty());
            }
        };
        IniStore store;
        // This rectangle comes back as (40, 30, 400, 300).
        store.writeString(QStringLiteral("Rezeptur1K\\NormPos"), QStringLiteral("40,30,440,330"));
        QStringList saved;
        Frame frame;
        frame.setObjectName(QStringLiteral("TFMain"));
        FormStorage frameStorage(store, &frame, QStringLiteral("Test"));
        frameStorage.onSave = [&](IniStore &, const QString &path) { saved << path; };
        frame.setGeometry(QRect(screenArea().topLeft() + QPoint(10, 10), QSize(700, 500)));
        frame.show();

        // Both recipe windows start in the group of their name, then switch and restore.
        RefusingWidget *refusing = nullptr;
        for (const QString &group : {QStringLiteral("Rezeptur1K"), QStringLiteral("Rezeptur2K")}) {
            auto *child = new RefusingWidget;
            // Only the Rezeptur1K child accepts a close.
            child->allowClose = group == QLatin1String("Rezeptur1K");
            if (!child->allowClose)
                refusing = child;
            child->setObjectName(QStringLiteral("FRezeptur"));
            auto *fs = new FormStorage(store, child, QStringLiteral("%FORM_NAME%\\"), child);
            fs->onSave = [&saved](IniStore &, const QString &path) { saved << path; };
            QMdiSubWindow *sub = frame.area->addSubWindow(child);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->setGeometry(100, 100, 200, 150);
            sub->show();
            fs->setStoragePath(group);
            fs->restore();
            // Rezeptur2K has no stored NormPos, so its geometry stays as set.
            QCOMPARE(sub->geometry(), group == QLatin1String("Rezeptur1K") ? QRect(40, 30, 400, 300)
                                                                           : QRect(100, 100, 200, 150));
        }

        // Rezeptur1K closes and saves; Rezeptur2K refuses, so the frame stays open and its own
        // storage does not save.
        QVERIFY(!frame.close());
        QCOMPARE(saved, QStringList(QStringLiteral("Rezeptur1K\\")));
        refusing->allowClose = true;
        QVERIFY(frame.close());
        // Children save before the frame, each under its switched group.
        QCOMPARE(saved, QStringList({"Rezeptur1K\\", "Rezeptur2K\\", "Test\\"}));
        // The name-derived section that each child started in is never written.
        QVERIFY(!store.sectionExists(QStringLiteral("FRezeptur")));
        // (100, 100, 200, 150) is written as "100,100,300,250".
        QCOMPARE(store.readString(QStringLiteral("Rezeptur2K\\NormPos")), QStringLiteral("100,100,300,250"));
    }

    // A window of the program's kind saves, when it goes without a close, from its base
    // class's destructor: the grid layout still goes to its own class's section.
    void childWindowSavesUnderItsOwnClass()
    {
        IniStore store;
        FakeFields fields;
        fields.fields = {{QStringLiteral("Rezeptname"), 0, 15, true}};
        auto *w = new GridWindow(store);
        w->formStorage().addLayoutTarget(&fields);
        // The show restores, and the width changed afterwards must reach the save.
        w->show(); // restores
        fields.fields[0].displayWidth = 40;
        // No close: deleting the window triggers the save.
        delete w;
        QCOMPARE(store.readString(QStringLiteral("FGitter\\GridWindow\\ADOQuery1Rezeptname")),
                 QStringLiteral("0,40,1"));
        // The section is named after the most derived class, not ChildWindow.
        QVERIFY(!store.sectionExists(QStringLiteral("FGitter\\ChildWindow")));
    }

    // A window that outlives the store must not write into freed memory.
    void storeGoneBeforeTheWindow()
    {
        // Owned by unique_ptr so it can be destroyed while the window is still open.
        auto store = std::make_unique<IniStore>();
        QWidget w;
        w.setObjectName(QStringLiteral("FAbout"));
        FormStorage fs(*store, &w);
        w.show();
        store.reset();
        QVERIFY(w.close()); // must not touch the destroyed store
    }
};

QTEST_MAIN(TestFormStorage)
#include "tst_formstorage.moc"
