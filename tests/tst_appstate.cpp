#include "core/settings/appstate.h"
#include "core/settings/inistore.h"
#include "core/text/apperror.h"

#include <QTest>

// The frame's settings as AppState reads and writes them, without a window.
class TestAppState : public QObject
{
    Q_OBJECT

private slots:
    // The options of the mixing bench ("Waagenwerte anzeigen", "Kosten anzeigen"): off unless
    // stored on, and a file of a run that never switched one on comes back byte for byte.
    void benchOptionKeys_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("after");
        for (const QByteArray &key : {QByteArray("Waagenwerte anzeigen"), QByteArray("Kosten anzeigen")}) {
            const QByteArray frame("[Test]\nMenge Startwert=250\nImportFileRezeptur=/tmp/r.csv\n"
                                   "ImportFileFarbverbrauch=\nSprache=1\nName=\nTestBoolean=FALSE\n\n");
            const QByteArray on("[Test]\nMenge Startwert=250\nImportFileRezeptur=/tmp/r.csv\n"
                                "ImportFileFarbverbrauch=\nSprache=1\nName=\nTestBoolean=FALSE\n" +
                                key + "=TRUE\n\n");
            QByteArray off = on;
            off.replace("=TRUE", "=FALSE");
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s: %s", key.constData(), name);
            };
            row("never used: unchanged") << key << frame << false << false << frame;
            row("switched on: one key more") << key << frame << false << true << on;
            row("stored on, kept on") << key << on << true << true << on;
            row("stored on, switched off") << key << on << true << false << off;
            row("stored off, kept off") << key << off << false << false << off;
            QByteArray lower = on;
            lower.replace("=TRUE", "= yes ");
            row("written by hand") << key << lower << true << true << on;
        }
    }

    void benchOptionKeys()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, before);
        QFETCH(bool, read);
        QFETCH(bool, set);
        QFETCH(QByteArray, after);
        bool AppState::*member =
            key.startsWith("Waagen") ? &AppState::WaagenwerteAnzeigen : &AppState::KostenAnzeigen;
        IniStore store;
        store.parse(before);
        AppState state;
        state.readSettings(store, QStringLiteral("Test\\"));
        QCOMPARE(state.*member, read);
        QVERIFY(!(state.WaagenwerteAnzeigen && state.KostenAnzeigen)); // the other stays off
        state.*member = set;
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
