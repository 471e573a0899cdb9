#include "core/settings/appstate.h"
#include "core/settings/inistore.h"
#include "core/text/apperror.h"

#include <QTest>

// The frame's settings as AppState reads and writes them, without a window.
class TestAppState : public QObject
{
    Q_OBJECT

private slots:
    // "Waagenwerte anzeigen": off unless stored on, and a file of a run that never switched
    // it on comes back byte for byte.
    void scaleReadingsKey_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("after");
        const QByteArray frame("[Test]\nMenge Startwert=250\nImportFileRezeptur=/tmp/r.csv\n"
                               "ImportFileFarbverbrauch=\nSprache=1\nName=\nTestBoolean=FALSE\n\n");
        const QByteArray on("[Test]\nMenge Startwert=250\nImportFileRezeptur=/tmp/r.csv\n"
                            "ImportFileFarbverbrauch=\nSprache=1\nName=\nTestBoolean=FALSE\n"
                            "Waagenwerte anzeigen=TRUE\n\n");
        QByteArray off = on;
        off.replace("=TRUE", "=FALSE");
        QTest::newRow("never used: unchanged") << frame << false << false << frame;
        QTest::newRow("switched on: one key more") << frame << false << true << on;
        QTest::newRow("stored on, kept on") << on << true << true << on;
        QTest::newRow("stored on, switched off") << on << true << false << off;
        QTest::newRow("stored off, kept off") << off << false << false << off;
        QByteArray lower = on;
        lower.replace("=TRUE", "= yes ");
        QTest::newRow("written by hand") << lower << true << true << on;
    }

    void scaleReadingsKey()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, read);
        QFETCH(bool, set);
        QFETCH(QByteArray, after);
        IniStore store;
        store.parse(before);
        AppState state;
        state.readSettings(store, QStringLiteral("Test\\"));
        QCOMPARE(state.WaagenwerteAnzeigen, read);
        state.WaagenwerteAnzeigen = set;
        state.writeSettings(store, QStringLiteral("Test\\"));
        QCOMPARE(store.toBytes(), after);
    }

    // A bad number among the frame's keys skips the rest of them, not the option.
    void badNumberKeepsTheOption()
    {
        IniStore store;
        store.parse("[Test]\nMenge Startwert=abc\nSprache=1\nWaagenwerte anzeigen=TRUE\n\n");
        AppState state;
        QVERIFY_THROWS_EXCEPTION(AppError, state.readSettings(store, QStringLiteral("Test\\")));
        QCOMPARE(state.languageIndex, -1);
        QVERIFY(state.WaagenwerteAnzeigen);
        state.writeSettings(store, QStringLiteral("Test\\"));
        QCOMPARE(store.readString(QStringLiteral("Test\\Waagenwerte anzeigen")), QStringLiteral("TRUE"));
    }
};

QTEST_GUILESS_MAIN(TestAppState)
#include "tst_appstate.moc"
