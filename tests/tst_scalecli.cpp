/*
 * Runs the built velmora-cli as a child process for its scale command and checks its exit status,
 * standard output and standard error. It runs against a simulated scale started per test over TCP
 * or a pseudo-terminal, against places where nothing answers, and against calls that are wrong.
 * Each test and data row gets its own settings home under one temporary folder, named in init, and
 * environment() points XDG_DATA_HOME there, so what writeSettings writes is what the called
 * program finds. The expected statuses are 0 for a reading, 1 for a fault of the scale or the
 * station, and 2 for a wrong call.
 */
#include "support/scalesimulator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// The outcome of one call of the program; status stays -1, with both texts empty, when the program
// did not end normally in time, so every check after such a call fails.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

} // namespace

// velmora-cli scale against the simulated scale, over TCP and over a pseudo-terminal, and
// against scales that answer in kg, move before they settle, split their lines, refuse.
class TestScaleCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The settings home of the running test, set afresh by init before every test function and
    // data row.
    QString m_home;

    // Drops the display variables so the child starts without one whatever the session has, and
    // sets the German locale the expected texts are written in (decimal comma, "stabil"). It also
    // points XDG_DATA_HOME at this test's home, so no settings of the machine or of another test
    // are read.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home);
        return env;
    }

    Run cli(const QStringList &args)
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(VELMORA_BUILD_DIR "/velmora-cli"), args);
        Run r;
        // A minute without an end, or a crash, returns r untouched, so the status stays -1.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return r;
        r.status = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // Creates the Velmora folder under the home and truncates the ini there; a failed open is
    // recorded by QVERIFY, which returns from this helper only, so the caller goes on.
    void writeSettings(const QByteArray &text)
    {
        QDir().mkpath(m_home + QStringLiteral("/Velmora"));
        QFile file(m_home + QStringLiteral("/Velmora/Velmora.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private slots:
    // The home is named from the data tag with spaces made underscores, or "home" without one,
    // then a dash and the test function, e.g. "S_D_before_S_S-againstTheSimulator", so no two rows
    // share settings; nothing is created here.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_home =
            m_dir.filePath(QString::fromLatin1(QTest::currentDataTag() ? QTest::currentDataTag() : "home")
                               .replace(QLatin1Char(' '), QLatin1Char('_')) +
                           QStringLiteral("-") + QString::fromLatin1(QTest::currentTestFunction()));
    }

    // Each row gives the simulator's options, how to reach it, extra options of the command, the
    // status, the exact standard output and a piece the standard error must contain; an empty
    // piece passes any error text, since every string contains the empty one.
    void againstTheSimulator_data()
    {
        QTest::addColumn<QStringList>("sim");   // the simulator's options
        QTest::addColumn<QString>("over");      // tcp or pty
        QTest::addColumn<QStringList>("extra"); // more options of the command
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err"); // words in it

        // Rows in the default protocol begin with the serial number line; the continuous rows have
        // none.
        const QString sn = QStringLiteral("Seriennummer: 0123456789\n");
        QTest::newRow("tcp") << QStringList{"--weight", "100"} << "tcp" << QStringList() << 0
                             << sn + "100,000 g (stabil)\n"
                             << "";
        QTest::newRow("pty") << QStringList{"--weight", "100"} << "pty" << QStringList{"--baud", "19200"} << 0
                             << sn + "100,000 g (stabil)\n"
                             << "";
        // The simulator is set to answer in kg, yet the expected line is in g, with three decimals
        // and a comma.
        QTest::newRow("kg") << QStringList{"--unit", "kg", "--weight", "312.5"} << "tcp" << QStringList() << 0
                            << sn + "312,500 g (stabil)\n"
                            << "";
        // The simulator is slow to settle here; only the settled weight is printed, with no line
        // for the answers before it.
        QTest::newRow("S D before S S") << QStringList{"--settle", "2", "--weight", "50"} << "tcp"
                                        << QStringList() << 0 << sn + "50,000 g (stabil)\n"
                                        << "";
        QTest::newRow("lines split across reads") << QStringList{"--split", "--weight", "7.25"} << "pty"
                                                  << QStringList() << 0 << sn + "7,250 g (stabil)\n"
                                                  << "";
        // A weight beyond the range still ends with status 0, a text standing where the weight
        // would be.
        QTest::newRow("over range") << QStringList{"--weight", "7000"} << "tcp" << QStringList() << 0
                                    << sn + "über dem Wägebereich\n"
                                    << "";
        // A refusal gives status 1 and nothing on standard output; the text names the command and
        // the code the scale answered with.
        QTest::newRow("ES") << QStringList{"--error", "ES"} << "tcp" << QStringList() << 1 << ""
                            << "hat den Befehl SI mit ES beantwortet: die Waage kennt den Befehl nicht";
        QTest::newRow("EL over pty") << QStringList{"--error", "EL"} << "pty" << QStringList() << 1 << ""
                                     << "mit EL beantwortet: die Waage kann den Befehl jetzt nicht ausführen";
        // A scale that answers nothing ends with status 1 too.
        QTest::newRow("no answer") << QStringList{"--mute"} << "tcp" << QStringList() << 1 << ""
                                   << "antwortet nicht";
        // Both sides told the continuous protocol: no serial number line, only the weight.
        QTest::newRow("continuous") << QStringList{"--protocol", "continuous", "--weight", "99"} << "tcp"
                                    << QStringList{"--protocol", "continuous"} << 0 << "99,000 g (stabil)\n"
                                    << "";
        QTest::newRow("continuous without marks, over pty")
            << QStringList{"--protocol", "continuous", "--no-marks", "--weight", "99"} << "pty"
            << QStringList{"--protocol", "continuous"} << 0 << "99,000 g (stabil)\n"
            << "";
        // Left at its default, the command cannot read continuous lines and quotes the last one it
        // got.
        QTest::newRow("continuous heard as SICS")
            << QStringList{"--protocol", "continuous", "--weight", "99"} << "tcp" << QStringList() << 1 << ""
            << "sendet unlesbare Zeilen, zuletzt: ST,GS,99.00 g";
    }

    void againstTheSimulator()
    {
        QFETCH(QStringList, sim);
        QFETCH(QString, over);
        QFETCH(QStringList, extra);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        Simulator simulator;
        // TCP gets port 0, so the system picks a free port and tcp() gives the place to connect
        // to; a pseudo-terminal takes no value.
        QVERIFY(simulator.start(sim + QStringList{over == QLatin1String("tcp") ? "--tcp" : "--pty"} +
                                (over == QLatin1String("tcp") ? QStringList{"0"} : QStringList())));
        const QString where = over == QLatin1String("tcp") ? simulator.tcp() : simulator.pty();
        const Run r = cli(QStringList{"scale", "--connect", where} + extra);
        QCOMPARE(r.out, out);
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        QCOMPARE(r.status, status);
    }

    // A weight that does not settle is given its moment, then printed as what it is.
    void movingForGood()
    {
        const QString script = m_dir.filePath(QStringLiteral("ramp.txt"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The script keeps the weight changing longer than the command waits for it to settle, so
        // the value reached is not known: only its form is matched, three decimals after the comma
        // and marked as moving.
        file.write("# slowly, for a minute\n60 6000\n");
        file.close();
        Simulator simulator;
        QVERIFY(simulator.start({"--tcp", "0", "--script", script}));
        const Run r = cli({"scale", "--connect", simulator.tcp()});
        QCOMPARE(r.status, 0);
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^Seriennummer: 0123456789\n\\d+,\\d{3} g \\(in Bewegung\\)\n$"))
                     .match(r.out)
                     .hasMatch(),
                 qPrintable(r.out));
    }

    void unreachable_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("err");
        // Port 1 on the loopback has nothing listening, so the connection is refused; the device
        // path does not exist.
        QTest::newRow("nothing listens")
            << "127.0.0.1:1"
            << "Die Waage an 127.0.0.1:1 ist nicht erreichbar: die Verbindung wurde "
               "abgewiesen";
        QTest::newRow("no such device") << "/dev/velmora-no-such-scale"
                                        << "ist nicht erreichbar: den Anschluss gibt es nicht";
    }

    // Both cases end with status 1 and nothing on standard output.
    void unreachable()
    {
        QFETCH(QString, where);
        QFETCH(QString, err);
        const Run r = cli({"scale", "--connect", where});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
    }

    // Each row is a call the command turns down: a baud that is no number above 0, an unknown
    // protocol, a port over 65535, no place given at all, and a value without an option.
    void wrongCalls_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("baud") << QStringList{"scale", "--connect", "/dev/ttyS0", "--baud", "schnell"}
                              << "Die Baudrate schnell ist keine Zahl über 0.";
        QTest::newRow("protocol") << QStringList{"scale", "--connect", "/dev/ttyS0", "--protocol", "modbus"}
                                  << "Unbekanntes Protokoll: modbus";
        QTest::newRow("port") << QStringList{"scale", "--connect", "waage:70000"} << "zwischen 1 und 65535";
        QTest::newRow("nowhere") << QStringList{"scale"} << "Bitte mit --connect angeben";
        QTest::newRow("a value too many")
            << QStringList{"scale", "/dev/ttyS0"} << "Aufruf: velmora-cli scale";
    }

    void wrongCalls()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const Run r = cli(args);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        // Every such message also points to --help.
        QVERIFY2(r.err.contains(QStringLiteral(" --help")), qPrintable(r.err));
    }

    // Without --connect the scale the program is set up for; a bad value there is the
    // station's fault (status 1), not the call's.
    void fromTheSettings()
    {
        Simulator simulator;
        QVERIFY(simulator.start({"--tcp", "0", "--protocol", "continuous", "--weight", "42"}));
        // With no --connect the command takes the place and the protocol from section Waage of the
        // settings file.
        writeSettings("[Waage]\nAnschluss=" + simulator.tcp().toLatin1() + "\nProtokoll=Kontinuierlich\n");
        Run r = cli({"scale"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("42,000 g (stabil)\n"));
        // A scale named in the call is tested as the call says, whatever the settings hold.
        Simulator other;
        QVERIFY(other.start({"--tcp", "0", "--weight", "1"}));
        // Now a Baudrate that is no number sits in the settings, still naming the first simulator.
        writeSettings("[Waage]\nAnschluss=" + simulator.tcp().toLatin1() +
                      "\nBaudrate=fix\nProtokoll=Kontinuierlich\n");
        r = cli({"scale", "--connect", other.tcp()});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("Seriennummer: 0123456789\n1,000 g (stabil)\n"));
        // Read from the settings, the bad Baudrate is the station's fault: status 1, the key
        // named.
        r = cli({"scale"});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Schlüssel Baudrate")), qPrintable(r.err));
        // The call's options go before the settings'.
        r = cli({"scale", "--protocol", "sics", "--baud", "9600"});
        // --baud 9600 replaces the bad Baudrate and --protocol sics replaces Kontinuierlich, so
        // the call reaches the scale and fails there, on lines it cannot read, not on the
        // settings.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("sendet unlesbare Zeilen")), qPrintable(r.err));
    }

    // --watch over a pseudo-terminal: each new weight, the scale switched off and on again
    // (the connection comes back by itself, through the link that stays), ended by TERM as
    // done.
    void watch()
    {
        // A fixed path the simulator keeps pointing at its pseudo-terminal, so the watcher finds
        // it again by the same name after the scale is switched off and on.
        const QString link = m_dir.filePath(QStringLiteral("waage-pty"));
        Simulator simulator;
        QVERIFY(simulator.start({"--pty", "--link", link, "--weight", "10", "--settle", "0.2"}));
        QProcess watcher;
        watcher.setProcessEnvironment(environment());
        watcher.start(QStringLiteral(VELMORA_BUILD_DIR "/velmora-cli"),
                      {"scale", "--watch", "--connect", link});
        QString out;
        QString err;
        const auto read = [&] {
            out += QString::fromUtf8(watcher.readAllStandardOutput());
            err += QString::fromUtf8(watcher.readAllStandardError());
        };
        // QTRY_VERIFY tries the condition again and again while events run, so the comma
        // expression reads all new output on each try before testing.
        QTRY_VERIFY((read(), out.contains(QStringLiteral("10,000 g (stabil)\n"))));
        QVERIFY(out.startsWith(QStringLiteral("Seriennummer: 0123456789\n")));
        // The new weight passes through a moving reading before it settles; both lines must
        // appear, the settled one once only.
        simulator.type("250");
        QTRY_VERIFY((read(), out.contains(QStringLiteral("250,000 g (stabil)\n"))));
        // Each weight once, not each answer.
        QCOMPARE(out.count(QStringLiteral("250,000 g (stabil)")), 1);
        QVERIFY(out.contains(QStringLiteral("250,000 g (in Bewegung)\n")));

        simulator.type("aus");
        // Off, the scale breaks the connection; the watcher says so on standard error and keeps
        // running.
        QTRY_VERIFY((read(), err.contains(QStringLiteral("ist unterbrochen"))));
        simulator.type("an");
        simulator.type("260");
        QTRY_VERIFY((read(), out.contains(QStringLiteral("260,000 g (stabil)\n"))));
        // Back on, the last words on standard error are the reconnection naming the link.
        QVERIFY(err.endsWith(QStringLiteral("Waage an %1 verbunden.\n").arg(link)));

        ::kill(pid_t(watcher.processId()), SIGTERM);
        QVERIFY(watcher.waitForFinished(10000));
        QCOMPARE(watcher.exitStatus(), QProcess::NormalExit);
        QCOMPARE(watcher.exitCode(), 0);
    }
};

// A main with a QCoreApplication only; no widgets are needed to run the command.
QTEST_GUILESS_MAIN(TestScaleCli)
#include "tst_scalecli.moc"
