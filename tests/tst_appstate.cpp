/*
 * Tests the settings layer on bytes, without a window. IniStore parses and writes back the INI
 * text, while SettingKeys, AppState and DatabaseSettings read and write typed values through it.
 * Most tests parse a file, read it into a state object, set values, write back, and compare the
 * whole byte output. That comparison also checks key order, spacing, untouched sections and keys
 * left out. The database cases check which backend DatabaseSettings chooses and which connection
 * string it builds, using libpq's own parser to confirm a built service string. They also check
 * that no refusal text quotes the password.
 */
#include "core/database/database.h"
#include "core/settings/appstate.h"
#include "core/settings/databasesettings.h"
#include "core/settings/inistore.h"
#include "core/settings/settingkeys.h"
#include "core/text/apperror.h"

#include <QTest>

#include <libpq-fe.h>

// The frame's settings as AppState reads and writes them, without a window.
class TestAppState : public QObject
{
    Q_OBJECT

private slots:
    // The options of the mixing bench ("Waagenwerte anzeigen", "Kosten anzeigen"): off unless
    // stored on, and a file of a run that never switched one on comes back byte for byte.
    void benchOptionKeys_data()
    {
        // Columns: the option's key, the file before, the value reading must give, the value then
        // set, and the exact bytes expected after writing.
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("after");
        for (const QByteArray &key : {QByteArray("Waagenwerte anzeigen"), QByteArray("Kosten anzeigen")}) {
            // frame holds the section's other keys. on adds the option as TRUE as the last key of
            // the section, before its closing blank line.
            const QByteArray frame("[Test]\nMenge Startwert=250\nImportFileRezeptur=/tmp/r.csv\n"
                                   "ImportFileFarbverbrauch=\nSprache=1\nName=\nTestBoolean=FALSE\n\n");
            const QByteArray on("[Test]\nMenge Startwert=250\nImportFileRezeptur=/tmp/r.csv\n"
                                "ImportFileFarbverbrauch=\nSprache=1\nName=\nTestBoolean=FALSE\n" +
                                key + "=TRUE\n\n");
            QByteArray off = on;
            // Only the option's own value changes, because TestBoolean=FALSE contains no "=TRUE".
            off.replace("=TRUE", "=FALSE");
            const auto row = [&](const char *name) -> QTestData & {
                // The tag is prefixed with the key so that the rows of the two options stay apart.
                return QTest::addRow("%s: %s", key.constData(), name);
            };
            // An option that reads false and is set false must not be written as FALSE, so a file
            // from a run that never used it stays byte for byte the same.
            row("never used: unchanged") << key << frame << false << false << frame;
            row("switched on: one key more") << key << frame << false << true << on;
            row("stored on, kept on") << key << on << true << true << on;
            row("stored on, switched off") << key << on << true << false << off;
            row("stored off, kept off") << key << off << false << false << off;
            QByteArray lower = on;
            lower.replace("=TRUE", "= yes ");
            // A boolean spelled by hand, here "= yes ", reads as on. Once it is set on again, it
            // is written back in the normal "=TRUE" form instead of keeping its own spelling.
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
        // The option is picked by the key's leading text; both keys start differently.
        const SettingKeys::Key option =
            key.startsWith("Waagen") ? SettingKeys::WaagenwerteAnzeigen : SettingKeys::KostenAnzeigen;
        IniStore store;
        store.parse(before);
        AppState state;
        state.readSettings(store);
        QCOMPARE(state.isOn(option), read);
        // the other stays off
        QVERIFY(!(state.isOn(SettingKeys::WaagenwerteAnzeigen) && state.isOn(SettingKeys::KostenAnzeigen)));
        state.set(option, set);
        state.writeSettings(store);
        QCOMPARE(store.toBytes(), after);
    }

    // A bad number among the frame's keys skips the rest of them, not the option.
    void badNumberKeepsTheOption()
    {
        IniStore store;
        // Menge Startwert comes before Sprache, and its value is not a number.
        store.parse("[Test]\nMenge Startwert=abc\nSprache=1\nWaagenwerte anzeigen=TRUE\n\n");
        AppState state;
        QVERIFY_THROWS_EXCEPTION(AppError, state.readSettings(store));
        // Sprache stands as 1 in the file, but -1 shows that it was not read after the bad number.
        // The option, on the other hand, was read.
        QCOMPARE(state.number(SettingKeys::Sprache), -1);
        QVERIFY(state.isOn(SettingKeys::WaagenwerteAnzeigen));
        state.writeSettings(store);
        // A key is addressed as "section\\key" in IniStore's path form.
        QCOMPARE(store.readString(QStringLiteral("Test\\Waagenwerte anzeigen")), QStringLiteral("TRUE"));
    }

    // Every key of the table: what a file holds comes back byte for byte when nothing changed
    // it (a hand-written value of the sections the user writes even when set again with its
    // blanks gone), a value set is what the next reading gives, and a key never used stays out
    // of the file unless it is written at every save.
    void keyTableRoundTrip_data()
    {
        QTest::addColumn<int>("key");
        // One row for each key index from 0 to KeyCount − 1, each tagged with the key's name.
        for (int k = 0; k < SettingKeys::KeyCount; ++k)
            QTest::newRow(SettingKeys::entry(SettingKeys::Key(k)).name) << k;
    }

    void keyTableRoundTrip()
    {
        QFETCH(int, key);
        using SettingKeys::Type;
        const auto k = SettingKeys::Key(key);
        const SettingKeys::Entry &e = SettingKeys::entry(k);
        // Keys of sections the user writes by hand get a text value with blanks around it, to
        // check that these blanks survive.
        const bool byHand = e.written == SettingKeys::Written::ByHand;
        QByteArray spelt;
        QVariant value, other;
        switch (e.type) {
        case Type::Integer:
            spelt = "250", value = 250, other = 1;
            break;
        case Type::Boolean:
            spelt = "TRUE", value = true, other = false;
            break;
        case Type::Text:
            spelt = byHand ? "  Wert mit Leerzeichen " : "/home/druck/a b.csv";
            value = QString::fromUtf8(spelt), other = QStringLiteral("anders");
            break;
        }
        // Another section and another key come before the key under test, so writing must leave
        // them where they were.
        const QByteArray file = "[Eigenes]\nZuerst=1\n\n[" + QByteArray(e.section) + "]\nVon Hand=ja\n" +
                                QByteArray(e.name) + "=" + spelt + "\n\n";
        IniStore store;
        store.parse(file);
        QCOMPARE(SettingKeys::read(store, k), value);
        SettingKeys::write(store, k, SettingKeys::read(store, k));
        // Writing the value just read must give back the file unchanged, spelling included.
        QCOMPARE(store.toBytes(), file);
        if (byHand) {
            SettingKeys::write(store, k, value.toString().trimmed());
            // For hand-written keys, writing the value with its blanks trimmed still leaves the
            // stored spelling as it was, because the two count as the same value.
            QCOMPARE(store.toBytes(), file);
        }
        SettingKeys::write(store, k, other);
        QCOMPARE(SettingKeys::read(store, k), other);

        IniStore fresh;
        // An empty store reads as the key's default.
        QCOMPARE(SettingKeys::read(fresh, k), SettingKeys::defaultValue(k));
        SettingKeys::write(fresh, k, SettingKeys::defaultValue(k));
        // Writing the default into an empty store creates the key only for keys of kind
        // Written::Always; all other keys stay out of the file.
        QCOMPARE(fresh.valueExists(SettingKeys::path(k)), e.written == SettingKeys::Written::Always);
    }

    // A value set is announced once, and only when it changes; values set together are all in
    // before the first listener hears of them.
    void changesAreAnnounced()
    {
        AppState state;
        QList<int> heard;
        QList<bool> bothOn;
        // The listener records the key and checks whether both options are on at the moment it is
        // called, to prove that a joint set stores every value before it announces any.
        connect(&state, &AppState::changed, this, [&](SettingKeys::Key key) {
            heard << key;
            bothOn << (state.isOn(SettingKeys::WaagenwerteAnzeigen) &&
                       state.isOn(SettingKeys::KostenAnzeigen));
        });
        // 0 is already the value held, so this call announces nothing; the first entry heard comes
        // from the next line.
        state.set(SettingKeys::MengeStartwert, 0); // as it was
        state.set(SettingKeys::MengeStartwert, 250);
        // Two changes give two announcements, and at both of them both options already read on.
        state.set({{SettingKeys::WaagenwerteAnzeigen, true}, {SettingKeys::KostenAnzeigen, true}});
        // Waagenwerte anzeigen stays true, so it is not announced again. Only Kosten anzeigen is
        // heard, and by then the two are no longer both on.
        state.set({{SettingKeys::WaagenwerteAnzeigen, true}, {SettingKeys::KostenAnzeigen, false}});
        QCOMPARE(heard, (QList<int>{SettingKeys::MengeStartwert, SettingKeys::WaagenwerteAnzeigen,
                                    SettingKeys::KostenAnzeigen, SettingKeys::KostenAnzeigen}));
        QCOMPARE(bothOn, (QList<bool>{false, true, true, false}));
        QCOMPARE(state.number(SettingKeys::MengeStartwert), 250);
    }

    // The section [Datenbank]: absent from a file until a value is set, and a file written by
    // hand comes back as it was.
    void databaseKeys_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("set"); // Treiber, Dienst, Verbindung; null: as read
        QTest::addColumn<QByteArray>("after");
        const QByteArray frame("[Test]\nMenge Startwert=250\n\n");
        // Three null strings mean that no member is assigned, so the settings are written back
        // exactly as they were read.
        QTest::newRow("never set: nothing written") << frame << QStringList{{}, {}, {}} << frame;
        QTest::newRow("server chosen: the keys set, no more")
            << frame << QStringList{"QPSQL", "velmora", {}}
            << frame + "[Datenbank]\nTreiber=QPSQL\nDienst=velmora\n\n";
        const QByteArray byHand =
            frame + "[Datenbank]\nTreiber = qpsql \nVerbindung= host=db dbname=velmora\n\n";
        // Blanks around the values and a driver name in lower case are written back exactly as the
        // user wrote them.
        QTest::newRow("written by hand, read back: unchanged") << byHand << QStringList{{}, {}, {}} << byHand;
        QTest::newRow("back to the local file")
            << frame + "[Datenbank]\nTreiber=QPSQL\nDienst=velmora\n\n"
            << QStringList{"QSQLITE", {}, {}} << frame + "[Datenbank]\nTreiber=QSQLITE\nDienst=velmora\n\n";
    }

    void databaseKeys()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, set);
        QFETCH(QByteArray, after);
        IniStore store;
        store.parse(before);
        DatabaseSettings settings;
        settings.read(store);
        // The member pointers follow the order of the set column, so set[i] goes into the member
        // i.
        QString *const members[] = {&settings.Treiber, &settings.Dienst, &settings.Verbindung};
        for (int i = 0; i < 3; ++i)
            if (!set[i].isNull())
                *members[i] = set[i];
        settings.write(store);
        QCOMPARE(store.toBytes(), after);
    }

    // Which database the settings choose, and the connection string the server is opened
    // with; settings that cannot be used say why, never with a password in the text.
    void databaseChoice_data()
    {
        QTest::addColumn<QString>("treiber");
        QTest::addColumn<QString>("dienst");
        QTest::addColumn<QString>("verbindung");
        QTest::addColumn<int>("driver");
        QTest::addColumn<QString>("conninfo"); // empty with a refusal
        QTest::addColumn<QString>("refusal");  // a part of the refusal's text
        // The expected driver is stored as an int so that it fits a QTest column.
        const int local = int(DatabaseSettings::Driver::Local);
        const int server = int(DatabaseSettings::Driver::Server);
        const int unknown = int(DatabaseSettings::Driver::Unknown);
        QTest::newRow("nothing set") << ""
                                     << ""
                                     << "" << local << ""
                                     << "";
        // Treiber is trimmed and compared regardless of case. A service is still turned into a
        // connection string when the local file is chosen.
        QTest::newRow("local, named") << " qsqlite "
                                      << "velmora"
                                      << "" << local << "service=velmora"
                                      << "";
        QTest::newRow("service") << "QPSQL"
                                 << " velmora "
                                 << "" << server << "service=velmora"
                                 << "";
        // A name with a blank is quoted, so that libpq reads it as one value.
        QTest::newRow("service with a blank") << "QPSQL"
                                              << "mein dienst"
                                              << "" << server << "service='mein dienst'"
                                              << "";
        // A service name cannot smuggle in keywords of its own.
        QTest::newRow("service with quote and keyword") << "QPSQL"
                                                        << "x' host=fremd"
                                                        << "" << server << "service='x\\' host=fremd'"
                                                        << "";
        // With neither a service nor a connection string, the string is empty and libpq falls back
        // on its own defaults.
        QTest::newRow("libpq's defaults (PGSERVICE)") << "QPSQL"
                                                      << ""
                                                      << "" << server << ""
                                                      << "";
        // A connection string takes precedence over the service and is trimmed.
        QTest::newRow("connection over service")
            << "QPSQL"
            << "velmora"
            << " host=db dbname=velmora " << server << "host=db dbname=velmora"
            << "";
        QTest::newRow("password") << "QPSQL"
                                  << ""
                                  << "host=db password=geheim" << server << ""
                                  << "enthält ein Passwort";
        QTest::newRow("password in a URI") << "QPSQL"
                                           << ""
                                           << "postgresql://ich:geheim@db/velmora" << server << ""
                                           << "enthält ein Passwort";
        // A string that cannot be read but holds a password is refused for the password, not for
        // being unreadable.
        QTest::newRow("unreadable, a password in it") << "QPSQL"
                                                      << ""
                                                      << "host=db password geheim" << server << ""
                                                      << "enthält ein Passwort";
        QTest::newRow("unreadable URI, a password in it: a bad %-escape")
            << "QPSQL"
            << ""
            << "postgresql://velmora:S3cretPW%zz@/velmora" << server << ""
            << "enthält ein Passwort";
        QTest::newRow("unreadable URI, a password in it: an unclosed [")
            << "QPSQL"
            << ""
            << "postgresql://velmora:S3cretPW@[::1/velmora" << server << ""
            << "enthält ein Passwort";
        QTest::newRow("unreadable URI") << "QPSQL"
                                        << ""
                                        << "postgresql://velmora@[::1/velmora" << server << ""
                                        << "kann nicht gelesen werden";
        QTest::newRow("unreadable") << "QPSQL"
                                    << ""
                                    << "host=db 'dbname" << server << ""
                                    << "kann nicht gelesen werden";
        // An unknown driver is reported by its name, and conninfo refuses with that text.
        QTest::newRow("unknown driver") << "QMYSQL"
                                        << "velmora"
                                        << "" << unknown << ""
                                        << "Der Datenbanktreiber \"QMYSQL\"";
    }

    void databaseChoice()
    {
        QFETCH(QString, treiber);
        QFETCH(QString, dienst);
        QFETCH(QString, verbindung);
        QFETCH(int, driver);
        QFETCH(QString, conninfo);
        QFETCH(QString, refusal);
        // The aggregate takes Treiber, Dienst and Verbindung in this order.
        const DatabaseSettings settings{treiber, dienst, verbindung};
        QCOMPARE(int(settings.driver()), driver);
        QString raised;
        QString made;
        try {
            // conninfo either returns the string or throws AppError. In the second case made stays
            // empty and raised holds the text.
            made = settings.conninfo();
        } catch (const AppError &e) {
            raised = e.text();
        }
        // An empty refusal column means that no error may be raised at all.
        QVERIFY2(refusal.isEmpty() ? raised.isEmpty() : raised.contains(refusal), qPrintable(raised));
        // Neither of the secrets used in the rows may appear in any error text, whichever row is
        // running.
        for (const char *secret : {"geheim", "S3cretPW"})
            QVERIFY2(!raised.contains(QLatin1String(secret)), qPrintable(raised));
        QCOMPARE(made, conninfo);
        // libpq reads the service back exactly as it was named.
        if (made.startsWith(QLatin1String("service="))) {
            // PQconninfoParse parses the string without connecting and returns null when it cannot
            // read it.
            PQconninfoOption *options = PQconninfoParse(made.toUtf8().constData(), nullptr);
            QVERIFY(options);
            QStringList given;
            // The option array ends at an entry with a null keyword. Only options given a
            // non-empty value are kept.
            for (const PQconninfoOption *o = options; o->keyword; ++o)
                if (o->val && *o->val)
                    given << QStringLiteral("%1=%2").arg(QLatin1String(o->keyword),
                                                         QString::fromUtf8(o->val));
            PQconninfoFree(options);
            // Exactly one option may come out, the service, equal to the trimmed Dienst. For the
            // quoted row that is "x' host=fremd", with no separate host option.
            QCOMPARE(given, QStringList{QStringLiteral("service=") + dienst.trimmed()});
        }
    }

    // libpq's reason for an address it cannot read quotes the part it stumbled over, the
    // password or the whole address: it is shown with every password masked, and the
    // address too.
    void unreadableAddressShowsNoPassword_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("password");
        // A null string is contained in every text, so the row "a password in the query" only
        // checks that the password is absent.
        QTest::addColumn<QString>("has"); // in the reason, whatever language libpq speaks
        QTest::newRow("a bad %-escape") << QStringLiteral("postgresql://velmora:S3cretPW%zz@/velmora")
                                        << QStringLiteral("S3cretPW") << QStringLiteral("***");
        QTest::newRow("an unclosed [")
            << QStringLiteral("postgresql://velmora:S3cretPW@[::1/velmora") << QStringLiteral("S3cretPW")
            << QStringLiteral("postgresql://velmora:***@[::1/velmora");
        QTest::newRow("a password in the query")
            << QStringLiteral("postgresql:///velmora?password=S3cretPW=x") << QStringLiteral("S3cretPW")
            << QString();
        QTest::newRow("a password of two letters") << QStringLiteral("postgresql://velmora:p%@/velmora")
                                                   << QStringLiteral("p%") << QStringLiteral("libpq");
    }

    void unreadableAddressShowsNoPassword()
    {
        QFETCH(QString, address);
        QFETCH(QString, password);
        QFETCH(QString, has);
        // unreadableReason returns libpq's reason for refusing the address, with the password
        // masked.
        const QString reason = Database::unreadableReason(address);
        QVERIFY2(reason.contains(has), qPrintable(reason));
        QVERIFY2(!reason.contains(password), qPrintable(reason));
        // Every row's address counts as holding a password, even those libpq cannot read.
        QVERIFY(Database::holdsPassword(address));
        // The text a location shows for a server address must mask the password as well.
        const QString shown = Database::Location{Database::Location::Kind::Server, address}.shown();
        QVERIFY2(!shown.contains(password), qPrintable(shown));
    }
};

// Runs the slots without a GUI application object, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestAppState)
#include "tst_appstate.moc"
