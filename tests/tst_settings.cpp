#include "core/dataset/dataset.h"
#include "core/settings/appstate.h"
#include "core/settings/inistore.h"
#include "core/settings/settingkeys.h"
#include "gui/app/tfmain.h"
#include "gui/controls/navigatortexts.h"
#include "gui/recipes/tfrezeptur.h"
#include "gui/services/dialogs.h"
#include "support/guisuite.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// Settings across runs of the whole program: the frame's values, the end-of-run sequence
// and the separate placements and grid layouts of the 1K and 2K windows.
class TestSettings : public GuiSuite
{
    Q_OBJECT

    static QString iniFile()
    {
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Velmora/Velmora.ini");
    }

    static QByteArray readIni()
    {
        QFile f(iniFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void writeIni(const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(iniFile()).path());
        QFile f(iniFile());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    void start()
    {
        m_frame->start();
        m_main = m_frame->main;
    }

    // The end of a run as the user ends it: close, then the frame goes away.
    void stop()
    {
        m_frame->stop();
        m_main = nullptr;
    }

    TFRezeptur *openRecipes(const char *command) { return m_frame->open<TFRezeptur>(command); }

private slots:
    // Each test writes the settings a run starts from, then starts it.
    void initTestCase() { setStartsFrame(false); }

    void firstRunWritesEveryKey()
    {
        start();
        QCOMPARE(m_main->state().number(SettingKeys::MengeStartwert), 0);
        QCOMPARE(m_main->languageIndex(), -1);
        QCOMPARE(NavigatorTexts::instance().language(), NavigatorTexts::Language::German);
        QVERIFY(!QFile::exists(iniFile())); // nothing reaches the disk before the end
        stop();

        IniStore store;
        QVERIFY(store.setFileName(iniFile()));
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const QString suffix = QStringLiteral("(%1x%2)").arg(screen.width()).arg(screen.height());
        QCOMPARE(
            store.keyNames(QStringLiteral("Test")),
            (QStringList{"FormVersion", "ShowCmd", "Flags", "PixelsPerInch", "MinMaxPos",
                         "MinMaxPos" + suffix, "NormPos", "NormPos" + suffix, "Menge Startwert",
                         "ImportFileRezeptur", "ImportFileFarbverbrauch", "Sprache", "Name", "TestBoolean"}));
        QCOMPARE(store.readString(QStringLiteral("Test\\Sprache")), QStringLiteral("-1"));
        QCOMPARE(store.readString(QStringLiteral("Test\\Menge Startwert")), QStringLiteral("0"));
        QCOMPARE(store.readString(QStringLiteral("Test\\TestBoolean")), QStringLiteral("FALSE"));
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList());
    }

    // The scale readings option goes through the frame's section like its other values.
    void scaleReadingsOptionIsKept()
    {
        writeIni("[Test]\nWaagenwerte anzeigen=TRUE\n\n");
        start();
        QVERIFY(m_main->state().isOn(SettingKeys::WaagenwerteAnzeigen));
        stop();
        IniStore store;
        QVERIFY(store.setFileName(iniFile()));
        QCOMPARE(store.readString(QStringLiteral("Test\\Waagenwerte anzeigen")), QStringLiteral("TRUE"));
    }

    void roundTripKeepsValuesAndHandWrittenParts()
    {
        writeIni("[Eigenes]\nZuerst=1\n\n"
                 "[Test]\nFormVersion=0\nMenge Startwert=-5\nImportFileRezeptur=/home/druck/rezepte.csv\n"
                 "Von Hand=behalten\nSprache=\n\n"
                 "[Zuletzt]\nSchluss=ja\n\n");
        NavigatorTexts::instance().switchInfoPowerTexts(1);
        start();
        QCOMPARE(m_main->state().number(SettingKeys::MengeStartwert), -5);
        QCOMPARE(m_main->state().text(SettingKeys::ImportFileRezeptur),
                 QStringLiteral("/home/druck/rezepte.csv"));
        // An empty "Sprache" reads 0: German.
        QCOMPARE(m_main->languageIndex(), 0);
        QCOMPARE(NavigatorTexts::instance().language(), NavigatorTexts::Language::German);
        // The default total reaches a recipe window unchanged.
        TFRezeptur *w = openRecipes("Rezeptur1K1");
        QCOMPARE(w->JvEdit1->text(), QStringLiteral("-5"));
        m_main->state().set(SettingKeys::ImportFileFarbverbrauch,
                            QStringLiteral("/home/druck/verbrauch.csv"));
        stop();

        IniStore store;
        QVERIFY(store.setFileName(iniFile()));
        QCOMPARE(store.sectionNames().mid(0, 3), (QStringList{"Eigenes", "Test", "Zuletzt"}));
        QCOMPARE(store.readString(QStringLiteral("Eigenes\\Zuerst")), QStringLiteral("1"));
        QCOMPARE(store.readString(QStringLiteral("Test\\Von Hand")), QStringLiteral("behalten"));
        QCOMPARE(store.readInteger(QStringLiteral("Test\\Menge Startwert"), 0), -5);
        QCOMPARE(store.readInteger(QStringLiteral("Test\\Sprache"), -1), 0);
        QCOMPARE(store.readString(QStringLiteral("Test\\ImportFileFarbverbrauch")),
                 QStringLiteral("/home/druck/verbrauch.csv"));
        const QStringList keys = store.keyNames(QStringLiteral("Test"));
        QVERIFY(keys.indexOf(QStringLiteral("Von Hand")) < keys.indexOf(QStringLiteral("Sprache")));

        // The next run reads what this one wrote.
        start();
        QCOMPARE(m_main->state().text(SettingKeys::ImportFileFarbverbrauch),
                 QStringLiteral("/home/druck/verbrauch.csv"));
        QCOMPARE(m_main->state().number(SettingKeys::MengeStartwert), -5);
    }

    // A run that changes nothing writes the file back byte for byte: the frame's values, the
    // options once used, the sections the user writes by hand and what the program does not
    // know.
    void unchangedRunKeepsTheFile()
    {
        writeIni(
            "[Eigenes]\nZuerst=1\n\n"
            "[Test]\nMenge Startwert=250\nImportFileRezeptur=/home/druck/r.csv\nSprache=0\n"
            "Waagenwerte anzeigen=TRUE\nKosten anzeigen=FALSE\nImportFileGrundfarben=/home/druck/p.csv\n\n"
            "[Datenbank]\nTreiber = qsqlite \n\n"
            "[Waage]\nAnschluss= /dev/ttyUSB0\nToleranz=0,5\n\n");
        start();
        QVERIFY(m_main->state().isOn(SettingKeys::WaagenwerteAnzeigen));
        QCOMPARE(m_main->state().text(SettingKeys::ImportFileGrundfarben),
                 QStringLiteral("/home/druck/p.csv"));
        stop();
        const QByteArray first = readIni();
        QVERIFY(first.contains(
            "[Datenbank]\nTreiber = qsqlite \n\n[Waage]\nAnschluss= /dev/ttyUSB0\nToleranz=0,5\n"));
        QVERIFY(first.contains(
            "Waagenwerte anzeigen=TRUE\nKosten anzeigen=FALSE\nImportFileGrundfarben=/home/druck/p.csv\n"));
        // The frame's placement settles in the second run (its designed size is fitted to the
        // screen once restored); from then on nothing moves.
        start();
        stop();
        const QByteArray second = readIni();
        start();
        stop();
        QCOMPARE(readIni().split('\n'), second.split('\n'));
    }

    void badIntegerIsShownOnceAndRewritten()
    {
        expectErrorBoxes();
        writeIni("[Test]\nMenge Startwert=abc\nImportFileRezeptur=/tmp/r.csv\nSprache=1\n\n");
        start();
        QCOMPARE(m_dialogs->texts(DialogKind::Error),
                 QStringList{QStringLiteral("''abc'' ist kein gültiger Integer-Wert")});
        // The rest of the frame's values keep their defaults.
        QCOMPARE(m_main->state().number(SettingKeys::MengeStartwert), 0);
        QVERIFY(m_main->state().text(SettingKeys::ImportFileRezeptur).isEmpty());
        QCOMPARE(m_main->languageIndex(), -1);
        stop();
        IniStore store;
        QVERIFY(store.setFileName(iniFile()));
        QCOMPARE(store.readString(QStringLiteral("Test\\Menge Startwert")), QStringLiteral("0"));
        QCOMPARE(m_dialogs->texts(DialogKind::Error).size(), 1);
    }

    void recipeWindowsKeepSeparatePlacementsAndLayouts()
    {
        start();
        TFRezeptur *one = openRecipes("Rezeptur1K1");
        QMdiSubWindow *frame = m_main->mdiArea()->activeSubWindow();
        frame->setGeometry(40, 30, 520, 420);
        one->ADOQuery1->fieldByName(QStringLiteral("Beschreibung")).setDisplayWidth(40);
        one->ADOQuery1->moveField(one->ADOQuery1->fieldByName(QStringLiteral("Anteil gesamt")), 2);
        frame->close();
        QTRY_COMPARE(m_main->mdiArea()->subWindowList().size(), 0);

        openRecipes("Rezeptur2K1");
        QMdiSubWindow *frame2 = m_main->mdiArea()->activeSubWindow();
        QVERIFY(frame2->geometry() != QRect(40, 30, 520, 420));
        TFRezeptur *two = qobject_cast<TFRezeptur *>(frame2->widget());
        QCOMPARE(two->ADOQuery1->fieldByName(QStringLiteral("Beschreibung")).displayWidth(), 25);
        frame2->close();
        QTRY_COMPARE(m_main->mdiArea()->subWindowList().size(), 0);

        // Reopened, and again after a restart: the 1K window comes back as it was left.
        for (int run = 0; run < 2; ++run) {
            TFRezeptur *again = openRecipes("Rezeptur1K1");
            QCOMPARE(m_main->mdiArea()->activeSubWindow()->geometry(), QRect(40, 30, 520, 420));
            QCOMPARE(again->ADOQuery1->fieldByName(QStringLiteral("Beschreibung")).displayWidth(), 40);
            QCOMPARE(again->ADOQuery1->fieldByName(QStringLiteral("Anteil gesamt")).index(), 2);
            if (run == 0) {
                stop(); // asked to close while open: it saves on the way out
                start();
            }
        }
        stop();

        IniStore store;
        QVERIFY(store.setFileName(iniFile()));
        const QStringList keys = store.keyNames(QStringLiteral("Rezeptur1K\\TFRezeptur"));
        QCOMPARE(keys.size(), 17);
        QCOMPARE(keys.first(), QStringLiteral("ADOQuery1Rezeptname"));
        // The hand-written fixture the settings tests read has exactly the program's keys.
        QTemporaryDir copyDir;
        const QString copy = copyDir.filePath(QStringLiteral("velmora.ini"));
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/velmora.ini"), copy));
        IniStore fixture;
        QVERIFY(fixture.setFileName(copy));
        QStringList fixtureKeys = fixture.keyNames(QStringLiteral("Rezeptur1K\\TFRezeptur"));
        QStringList sortedKeys = keys;
        fixtureKeys.sort();
        sortedKeys.sort();
        QCOMPARE(fixtureKeys, sortedKeys);
        QCOMPARE(store.readString(QStringLiteral("Rezeptur1K\\TFRezeptur\\ADOQuery1Anteil gesamt")),
                 QStringLiteral("2,10,1"));
        QVERIFY(
            store.readString(QStringLiteral("Rezeptur1K\\TFRezeptur\\ADOQuery1Bemerkung")).endsWith(",0"));
        QVERIFY(store.sectionExists(QStringLiteral("Rezeptur2K\\TFRezeptur")));
        QVERIFY(store.sectionExists(QStringLiteral("Rezeptur1K")));
        QCOMPARE(m_dialogs->texts(DialogKind::Error), QStringList());
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
