/*
 * Carries out the scale command. targetOf works out the endpoint, baud rate and protocol from the
 * options or, without --connect, from the program's ini file. run then hands them to a
 * ScaleConnection and either waits for one reading or watches until a signal arrives. Both modes
 * run a local QEventLoop fed by the connection's serialNumberChanged, reading and statusChanged
 * signals, and both call stop() once the loop ends. A call that cannot be met raises WrongCall; a
 * scale that gives no weight raises AppError carrying a status text.
 */
#include "cli/scalecommand.h"

#include "core/scale/scaleconnection.h"
#include "core/settings/inistore.h"
#include "core/settings/scalesettings.h"
#include "core/settings/startup.h"
#include "core/text/numbertext.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace ScaleCommand {

namespace {

// Exists only to give tr() the context ScaleCli for this command's texts.
class ScaleCli
{
    Q_DECLARE_TR_FUNCTIONS(ScaleCli)
};

// How long a moving weight may take to settle before it is printed as moving.
constexpr int kSettleMs = 3000;
// How long the whole test may take at most.
constexpr int kDeadlineMs = 15000;

// Does what CliOutput::say does, but to a chosen stream, so that watching can send faults to
// stderr while weights go to stdout.
void print(FILE *stream, const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// A reading without a weight shows only its state text; one with a weight shows the trimmed amount
// and the state, filled into "%1 g (%2)".
QString readingText(const ScaleReading &reading)
{
    const QString state = ScaleConnection::stateText(reading.state);
    if (!reading.hasWeight())
        return state;
    return ScaleCli::tr("%1 g (%2)").arg(NumberText::formatAmount(reading.grams).trimmed(), state);
}

// What the call and the program's settings say about the scale.
struct Target
{
    ScaleEndpoint endpoint;
    ScaleProtocol protocol = ScaleProtocol::Sics;
};

Target targetOf(const QMap<QString, QString> &options)
{
    // Tells an option that is absent apart from one given with an empty value, which a plain
    // value() lookup would merge.
    const auto given = [&options](const char *name) {
        const auto it = options.constFind(QLatin1String(name));
        return it == options.cend() ? std::optional<QString>() : std::optional<QString>(*it);
    };
    // A scale named in the call is tested as the call describes it; otherwise the one the
    // station is set up for, whose own mistakes are the station's, not the call's (status 1).
    ScaleSettings settings;
    const std::optional<QString> connect = given("--connect");
    if (!connect) {
        // The settings are read only when --connect is absent. With --connect, the ini file is
        // never opened, and the baud rate and protocol fall back to built-in defaults rather than
        // the station's.
        settings.read(*IniStore::readOnly(Startup().iniFile()));
        if (!settings.configured())
            throw WrongCall(
                ScaleCli::tr("Bitte mit --connect angeben, wo die Waage ist; in den Einstellungen "
                             "des Programms ist keine eingetragen."));
    }
    Target target;
    // Baud precedence is --baud first, then the settings' rate when there is no --connect, else
    // defaultBaudRate(). E.g. --connect /dev/ttyUSB0 without --baud uses the default, not the
    // station's rate.
    int baud = ScaleSettings::defaultBaudRate();
    if (const auto text = given("--baud")) {
        bool ok = false;
        baud = text->toInt(&ok);
        // Text such as "0", "-9600" or "96k" is refused here as a wrong call.
        if (!ok || baud <= 0)
            throw WrongCall(ScaleCli::tr("Die Baudrate %1 ist keine Zahl über 0.").arg(*text));
    } else if (!connect) {
        baud = settings.baudRate();
    }
    // Names match without regard to case, so "SICS" is accepted. With --connect and no --protocol,
    // the protocol stays Sics from Target's default.
    if (const auto text = given("--protocol")) {
        if (text->compare(QLatin1String("sics"), Qt::CaseInsensitive) == 0)
            target.protocol = ScaleProtocol::Sics;
        else if (text->compare(QLatin1String("continuous"), Qt::CaseInsensitive) == 0)
            target.protocol = ScaleProtocol::Continuous;
        else
            throw WrongCall(ScaleCli::tr("Unbekanntes Protokoll: %1 (sics oder continuous)").arg(*text));
    } else if (!connect) {
        target.protocol = settings.protocol();
    }
    if (!connect) {
        // This is not wrapped: a parse error in the station's own Anschluss passes as AppError
        // (status 1), while the same error from --connect below becomes WrongCall.
        target.endpoint = ScaleSettings::parseEndpoint(settings.Anschluss, baud);
        return target;
    }
    try {
        target.endpoint = ScaleSettings::parseEndpoint(*connect, baud);
    } catch (const AppError &e) {
        throw WrongCall(e.text());
    }
    return target;
}

// Ctrl+C or a TERM from a script ends --watch as done; the handler only writes a byte.
int g_stopPipe[2] = {-1, -1};

void onStopSignal(int)
{
    // write() is async-signal-safe, and the handler does nothing else. Because the pipe is
    // non-blocking, a full pipe makes the write fail instead of hanging the handler.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_stopPipe[1], &byte, 1);
}

class StopOnSignal
{
public:
    // If the pipe cannot be made, no handler is installed and the signals keep their previous
    // handling.
    explicit StopOnSignal(QEventLoop &loop)
    {
        if (::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(g_stopPipe[0], QSocketNotifier::Read);
        // The loop is quit from the event loop's own thread when the read end becomes readable,
        // never from inside the handler.
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        struct sigaction action = {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        // The previous actions are saved so the destructor can put them back.
        sigaction(SIGINT, &action, &m_oldInt);
        sigaction(SIGTERM, &action, &m_oldTerm);
    }
    // A null notifier means the constructor gave up and installed nothing. Otherwise the old
    // handlers are restored before the pipe is closed, so no handler can write into a closed
    // descriptor.
    ~StopOnSignal()
    {
        if (!m_notifier)
            return;
        sigaction(SIGINT, &m_oldInt, nullptr);
        sigaction(SIGTERM, &m_oldTerm, nullptr);
        m_notifier.reset();
        ::close(g_stopPipe[0]);
        ::close(g_stopPipe[1]);
    }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_oldInt = {};
    struct sigaction m_oldTerm = {};
};

// Watches until a signal ends the loop and then returns 0, whatever happened during the watch.
int watchReadings(ScaleConnection &scale)
{
    QEventLoop loop;
    StopOnSignal stop(loop);
    std::optional<ScaleReading> shown;
    QObject::connect(&scale, &ScaleConnection::serialNumberChanged, &loop, [](const QString &serial) {
        print(stdout, ScaleCli::tr("Seriennummer: %1").arg(serial));
    });
    QObject::connect(&scale, &ScaleConnection::reading, &loop, [&shown](const ScaleReading &reading) {
        // A reading equal to the last one printed is skipped, so a steady weight appears once, not
        // on every message from the scale.
        if (shown && *shown == reading)
            return;
        shown = reading;
        print(stdout, readingText(reading));
    });
    // Faults and their end go to stderr, so that stdout stays a list of weights.
    QObject::connect(&scale, &ScaleConnection::statusChanged, &loop,
                     [](ScaleConnection::Status status, const QString &text) {
                         // A stop with a text is not printed, and neither is a status without
                         // text; every other status text goes to stderr.
                         if (status != ScaleConnection::Status::Stopped && !text.isEmpty())
                             print(stderr, text);
                     });
    scale.start();
    loop.exec();
    scale.stop();
    return 0;
}

// The wait ends on the first reading that is not moving, kSettleMs after the first moving reading,
// on a fault status, or at kDeadlineMs. Example: a moving reading at 0 ms starts the settle timer;
// a stable one at 1200 ms is printed at once. If the weight is still moving at 3000 ms, the latest
// moving reading is printed.
int oneReading(ScaleConnection &scale)
{
    QEventLoop loop;
    std::optional<ScaleReading> found;
    QString failure;
    QTimer settle;
    settle.setSingleShot(true);
    QObject::connect(&settle, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&scale, &ScaleConnection::serialNumberChanged, &loop, [](const QString &serial) {
        print(stdout, ScaleCli::tr("Seriennummer: %1").arg(serial));
    });
    QObject::connect(&scale, &ScaleConnection::reading, &loop, [&](const ScaleReading &reading) {
        found = reading;
        // A moving weight is given a moment to settle; anything else is the answer.
        if (reading.state != ScaleReading::State::Moving)
            loop.quit();
        else if (!settle.isActive())
            settle.start(kSettleMs);
    });
    QObject::connect(&scale, &ScaleConnection::statusChanged, &loop,
                     [&](ScaleConnection::Status status, const QString &text) {
                         using Status = ScaleConnection::Status;
                         switch (status) {
                         case Status::Stopped:
                         case Status::Connecting:
                         case Status::Ready:
                         case Status::Busy: // may pass; the settle time or the timeout ends it
                             return;
                         // Any status not listed above counts as a fault: its text is kept as the
                         // reason and the wait ends.
                         default:
                             failure = text;
                             loop.quit();
                         }
                     });
    // The statuses end every fault within seconds; a scale that says it is busy for good
    // is ended here.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        // On the deadline, the connection's current status text becomes the reason.
        failure = scale.statusText();
        loop.quit();
    });
    deadline.start(kDeadlineMs);
    scale.start();
    // start() may already have delivered a reading or a fault. The loop is entered only if neither
    // has happened, because a quit() made before exec() would not end it.
    if (!found && failure.isEmpty())
        loop.exec();
    scale.stop();
    // A moving weight in hand is a weight, whatever came after it.
    if (found) {
        print(stdout, readingText(*found));
        return 0;
    }
    // Without any reading, the kept status text becomes the error's message.
    throw AppError(failure);
}

} // namespace

QString help()
{
    return ScaleCli::tr(
        "Aufruf: velmora-cli scale [--connect ORT] [--protocol sics|continuous] [--baud N] [--watch]\n"
        "\n"
        "Verbindet sich mit der Waage wie \"Verbindung testen\" im Dialog \"Waage...\" und zeigt ihre "
        "Seriennummer (SICS) und das Gewicht in Gramm mit seinem Zustand: stabil, in Bewegung, über oder "
        "unter dem Wägebereich. Ein Gewicht in Bewegung bekommt drei Sekunden, um still zu werden. Ohne "
        "--connect gilt die Waage aus den Einstellungen des Programms (Abschnitt [Waage]), --protocol und "
        "--baud vor den ihren.\n"
        "  --connect ORT          serieller Anschluss (etwa /dev/ttyUSB0) oder RECHNER:PORT einer Waage "
        "am Netz\n"
        "  --protocol sics        MT-SICS: die Waage antwortet auf Befehle (Vorgabe)\n"
        "  --protocol continuous  die Waage sendet von sich aus ein Gewicht nach dem anderen\n"
        "  --baud N               Baudrate des seriellen Anschlusses (Vorgabe 9600; 8 Datenbits, keine "
        "Parität, 1 Stoppbit)\n"
        "  --watch                jedes neue Gewicht zeigen, bis der Befehl abgebrochen wird (Strg+C); "
        "Störungen stehen in der Fehlerausgabe, die Verbindung kommt von selbst wieder\n"
        "\n"
        "Rückgabewert: 0 ein Gewicht, 1 die Waage ist nicht erreichbar, antwortet nicht rechtzeitig oder "
        "mit einem Fehler (die Meldung sagt warum), 2 falscher Aufruf.");
}

// An error in the call comes out of targetOf before any connection is made. The connection lives
// on the stack until the chosen mode returns or throws.
int run(const QMap<QString, QString> &options, bool watch)
{
    const Target target = targetOf(options);
    ScaleConnection scale;
    scale.setEndpoint(target.endpoint, target.protocol);
    return watch ? watchReadings(scale) : oneReading(scale);
}

} // namespace ScaleCommand
