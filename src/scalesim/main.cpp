// velmora-scalesim: a scale for trying the guided pour without one, and for the tests.

#include "scalesim/scalesim.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTranslator>

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Exists only to give tr() the translation context VelmoraScaleSim; the German texts are the
// source strings.
class VelmoraScaleSim
{
    Q_DECLARE_TR_FUNCTIONS(VelmoraScaleSim)
};

// Adds the newline, writes UTF-8 and flushes at once, so that a reader on a pipe sees each line as
// soon as it is said.
void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString help()
{
    return VelmoraScaleSim::tr(
        "Aufruf: velmora-scalesim [--tcp PORT] [--pty] [--link PFAD] [--protocol sics|continuous]\n"
        "                         [--script DATEI] [--weight GRAMM] [ABWEICHUNGEN]\n"
        "\n"
        "Eine Waage zum Ausprobieren ohne Waage: sie hört auf einem TCP-Port von 127.0.0.1 und auf einem "
        "Pseudo-Terminal (ohne Angabe auf beiden, der Port frei gewählt) und sagt zu Beginn, wo. Im "
        "Programm oder mit velmora-cli scale --connect wird sie wie eine echte angeschlossen.\n"
        "  --tcp PORT           auf diesem Port hören (0: einen freien wählen)\n"
        "  --pty                ein Pseudo-Terminal öffnen, wie ein serieller Anschluss\n"
        "  --link PFAD          eine Verknüpfung PFAD auf das Pseudo-Terminal, die gleich bleibt, auch wenn "
        "die Waage aus- und wieder angeschaltet wird\n"
        "  --protocol sics      antwortet auf MT-SICS-Befehle (Vorgabe)\n"
        "  --protocol continuous  sendet von sich aus ein Gewicht nach dem anderen\n"
        "  --script DATEI       Gewichte über die Zeit, je Zeile SEKUNDEN GRAMM: in so vielen Sekunden auf "
        "so viel Gramm (0 Sekunden: sofort); danach bleibt das letzte liegen\n"
        "  --weight GRAMM       was zu Beginn auf der Waage liegt (Vorgabe 0)\n"
        "\n"
        "Abweichungen, wie sie echte Waagen zeigen:\n"
        "  --settle SEKUNDEN    so lange ist ein Gewicht nach jeder Änderung in Bewegung (Vorgabe 0.5)\n"
        "  --unit g|kg          in dieser Einheit antworten\n"
        "  --split              jede Zeile in zwei Teilen senden\n"
        "  --error ES|ET|EL     jeden Befehl mit diesem Fehler beantworten\n"
        "  --mute               Befehle annehmen und nie antworten\n"
        "  --no-marks           fortlaufende Ausgabe ohne Zeichen für stabil und in Bewegung\n"
        "  --interval MS        Abstand der fortlaufenden Zeilen (Vorgabe 200)\n"
        "  --serial TEXT        Seriennummer\n"
        "  --capacity GRAMM     Wägebereich (Vorgabe 6200)\n"
        "  --lang de|en         Sprache der Meldungen\n"
        "\n"
        "Von Hand, je Zeile auf der Eingabe: GRAMM [SEKUNDEN] legt so viel auf die Waage, +GRAMM und -GRAMM "
        "legen dazu oder nehmen weg; tara, null; aus (die Waage verschwindet von der Leitung), an; ende.");
}

// Accepts a comma as the decimal point and a leading plus, which from_chars would refuse: "+2,5"
// gives 2.5, "-3" gives -3, while "", "+", "2g" and "inf" give nullopt, because the whole text
// must be consumed and the value finite.
std::optional<double> number(QString text)
{
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    const QByteArray bytes = text.toLatin1();
    const char *begin = bytes.constData() + (bytes.startsWith('+') ? 1 : 0);
    double value = 0;
    const auto [end, ec] = std::from_chars(begin, bytes.constData() + bytes.size(), value);
    if (bytes.isEmpty() || ec != std::errc() || end != bytes.constData() + bytes.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Each line is SECONDS GRAMS, with anything after '#' dropped; the fields are split on spaces
// only. Grams may be negative but seconds may not. An empty file gives an empty list, not an
// error.
std::optional<QList<SimulatedScale::Segment>> readScript(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error =
            VelmoraScaleSim::tr("Die Datei %1 kann nicht gelesen werden: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QList<SimulatedScale::Segment> segments;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        QString line = QString::fromUtf8(file.readLine());
        // When there is no '#', indexOf gives -1 and left(-1) keeps the whole line.
        line = line.left(line.indexOf(QLatin1Char('#'))).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const std::optional<double> seconds = parts.size() == 2 ? number(parts[0]) : std::nullopt;
        const std::optional<double> grams = parts.size() == 2 ? number(parts[1]) : std::nullopt;
        if (!seconds || !grams || *seconds < 0) {
            error = VelmoraScaleSim::tr("%1, Zeile %2: SEKUNDEN GRAMM erwartet, nicht \"%3\".")
                        .arg(path)
                        .arg(lineNumber)
                        .arg(line);
            return std::nullopt;
        }
        segments.append({*seconds, *grams});
    }
    return segments;
}

// The self-pipe: the signal handler writes to index 1, and the event loop watches index 0; both
// stay -1 when pipe2 fails, and the handlers are then never installed.
int g_stopPipe[2] = {-1, -1};

// Only write() is called here, since a signal handler may do little else; the nonblocking write
// end keeps a full pipe from stalling it, and the result is ignored.
void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_stopPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Drops the program name, so the indices below refer to options only.
    QStringList args = app.arguments().mid(1);

    // The language first, so that a wrong call is answered in it.
    QTranslator english;
    // Scanned ahead of the loop. Only "en" loads a translation, taken from resdll beside the
    // executable; any other value, or a missing file, keeps the German source texts.
    const qsizetype langAt = args.indexOf(QStringLiteral("--lang"));
    if (langAt >= 0 && langAt + 1 < args.size() && args[langAt + 1] == QLatin1String("en") &&
        english.load(QStringLiteral("velmora_en"),
                     QDir(app.applicationDirPath()).filePath(QStringLiteral("resdll"))))
        app.installTranslator(&english);

    ScaleSimulator::Options options;
    SimulatedScale scale;
    bool tcp = false;
    std::optional<QList<SimulatedScale::Segment>> script;
    double start = 0;
    // Each of these consumes the next argument as its value, whatever it looks like: "--serial
    // --mute" makes "--mute" the serial number.
    const QStringList valued{
        QStringLiteral("--tcp"),    QStringLiteral("--link"),     QStringLiteral("--protocol"),
        QStringLiteral("--script"), QStringLiteral("--weight"),   QStringLiteral("--settle"),
        QStringLiteral("--unit"),   QStringLiteral("--error"),    QStringLiteral("--interval"),
        QStringLiteral("--serial"), QStringLiteral("--capacity"), QStringLiteral("--lang")};
    // Exit status 2 marks a wrong call, apart from 1 for a scale that cannot be switched on.
    const auto wrong = [](const QString &text) {
        print(stderr, text + QLatin1Char('\n') + VelmoraScaleSim::tr("Hilfe: velmora-scalesim --help"));
        return 2;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            print(stdout, help());
            return 0;
        }
        QString value;
        if (valued.contains(arg)) {
            if (i + 1 >= args.size())
                return wrong(VelmoraScaleSim::tr("Zur Option %1 fehlt der Wert.").arg(arg));
            value = args[++i];
        }
        // Parsed for every option; nullopt for those without a value.
        const std::optional<double> n = number(value);
        if (arg == QLatin1String("--tcp")) {
            // Only whole numbers from 0 to 65535 pass: "80.5" and "70000" are refused, and 0 asks
            // for a free port.
            if (!n || *n < 0 || *n > 65535 || *n != std::floor(*n))
                return wrong(VelmoraScaleSim::tr("Der Port %1 liegt nicht zwischen 0 und 65535.").arg(value));
            options.tcpPort = int(*n);
            tcp = true;
        } else if (arg == QLatin1String("--pty")) {
            options.pty = true;
        } else if (arg == QLatin1String("--link")) {
            options.link = value;
        } else if (arg == QLatin1String("--protocol")) {
            if (value != QLatin1String("sics") && value != QLatin1String("continuous"))
                return wrong(
                    VelmoraScaleSim::tr("Unbekanntes Protokoll: %1 (sics oder continuous)").arg(value));
            options.sics = value == QLatin1String("sics");
        } else if (arg == QLatin1String("--script")) {
            QString error;
            // A second --script replaces the first.
            script = readScript(value, error);
            if (!script)
                return wrong(error);
        } else if (arg == QLatin1String("--weight") || arg == QLatin1String("--settle") ||
                   arg == QLatin1String("--capacity") || arg == QLatin1String("--interval")) {
            // The start weight may be negative; settle, capacity and interval may not.
            if (!n || (arg != QLatin1String("--weight") && *n < 0))
                return wrong(VelmoraScaleSim::tr("%1 ist keine Zahl für %2.").arg(value, arg));
            if (arg == QLatin1String("--weight"))
                start = *n;
            else if (arg == QLatin1String("--settle"))
                scale.settle = *n;
            else if (arg == QLatin1String("--capacity"))
                scale.capacity = *n;
            else
                options.intervalMs = int(qBound(10.0, *n, 60000.0));
        } else if (arg == QLatin1String("--unit")) {
            if (value != QLatin1String("g") && value != QLatin1String("kg"))
                return wrong(VelmoraScaleSim::tr("Unbekannte Einheit: %1 (g oder kg)").arg(value));
            options.unit = value;
        } else if (arg == QLatin1String("--error")) {
            if (value != QLatin1String("ES") && value != QLatin1String("ET") && value != QLatin1String("EL"))
                return wrong(VelmoraScaleSim::tr("Unbekannter Fehler: %1 (ES, ET oder EL)").arg(value));
            options.error = value.toLatin1();
        } else if (arg == QLatin1String("--serial")) {
            options.serial = value;
        } else if (arg == QLatin1String("--split")) {
            options.split = true;
        } else if (arg == QLatin1String("--mute")) {
            options.mute = true;
        } else if (arg == QLatin1String("--no-marks")) {
            options.marks = false;
        } else if (arg != QLatin1String("--lang")) {
            return wrong(VelmoraScaleSim::tr("Unbekannte Option: %1").arg(arg));
        }
    }
    // Without --tcp or --pty the scale offers both, on a free port; giving either one alone opens
    // only that one.
    if (!tcp && !options.pty) {
        options.tcpPort = 0;
        options.pty = true;
    }
    // Checked after the default, so --link on its own passes, because the default has just turned
    // the pty on.
    if (!options.link.isEmpty() && !options.pty)
        return wrong(VelmoraScaleSim::tr("--link gilt nur mit --pty."));

    // The start weight is placed at once, before any script takes over from it.
    scale.moveTo(start, 0);
    if (script)
        scale.run(*script);

    // Every line the simulator says goes to stdout.
    ScaleSimulator simulator(options, scale);
    QObject::connect(&simulator, &ScaleSimulator::said, &app,
                     [](const QString &line) { print(stdout, line); });
    QString error;
    if (!simulator.switchOn(error)) {
        print(stderr, VelmoraScaleSim::tr("Die Waage kann nicht angeschaltet werden: %1").arg(error));
        return 1;
    }

    // Ctrl+C and TERM end it cleanly, so that the link goes with it.
    if (::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        // The quit happens in the event loop when the pipe becomes readable, not in the signal
        // handler, so that the clean-up after exec() runs.
        auto *stop = new QSocketNotifier(g_stopPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(stop, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        struct sigaction action = {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }

    // Driven by hand, a line at a time.
    const bool terminal = isatty(STDIN_FILENO) == 1;
    if (terminal)
        print(stdout,
              VelmoraScaleSim::tr("Eingabe: GRAMM [SEKUNDEN], +GRAMM, -GRAMM, tara, null, aus, an, ende"));
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QByteArray typed;
    // Captures main's locals by reference, which is valid only while exec() runs.
    QObject::connect(input, &QSocketNotifier::activated, &app, [&, input] {
        char buffer[256];
        // Bytes arrive in pieces of up to 256; an unfinished line waits in typed until its newline
        // comes.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // A read error is treated like the end of input.
        if (n <= 0) {
            // No more input (a pipe closed, /dev/null): the scale goes on with its script.
            input->setEnabled(false);
            return;
        }
        typed += QByteArray(buffer, int(n));
        qsizetype end;
        // Handles every complete line in the buffer and keeps the rest for the next read.
        while ((end = typed.indexOf('\n')) >= 0) {
            const QString line = QString::fromLocal8Bit(typed.left(end)).trimmed();
            typed.remove(0, end + 1);
            if (line.isEmpty())
                continue;
            const QString word = line.toLower();
            if (word == QLatin1String("ende") || word == QLatin1String("quit") ||
                word == QLatin1String("q")) {
                // Any lines still buffered are dropped, since the program is ending.
                app.quit();
                return;
            }
            if (word == QLatin1String("aus") || word == QLatin1String("off")) {
                simulator.switchOff();
                print(stdout, VelmoraScaleSim::tr("Die Waage ist aus."));
            } else if (word == QLatin1String("an") || word == QLatin1String("on")) {
                QString failure;
                // A failure to switch on is printed, but the program keeps running and the user
                // can try again.
                if (!simulator.switchOn(failure))
                    print(stderr,
                          VelmoraScaleSim::tr("Die Waage kann nicht angeschaltet werden: %1").arg(failure));
            } else if (word == QLatin1String("tara") || word == QLatin1String("tare")) {
                scale.tare();
            } else if (word == QLatin1String("null") || word == QLatin1String("zero")) {
                scale.zero();
            } else {
                // The line is trimmed and not empty, so there is always at least one part.
                const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                const std::optional<double> grams = number(parts[0]);
                // Without a second field the weight changes instantly, as with 0 seconds.
                const std::optional<double> seconds =
                    parts.size() == 2 ? number(parts[1]) : std::optional<double>(0);
                if (!grams || !seconds || *seconds < 0 || parts.size() > 2) {
                    print(stderr, VelmoraScaleSim::tr("Nicht verstanden: %1").arg(line));
                    continue;
                }
                // number() keeps the sign, so with 300 g on the scale "-50" gives 250 and "+200 3"
                // gives 500 over three seconds, while "200" sets 200 outright.
                const bool relative =
                    parts[0].startsWith(QLatin1Char('+')) || parts[0].startsWith(QLatin1Char('-'));
                scale.moveTo(relative ? scale.gross() + *grams : *grams, *seconds);
            }
        }
    });

    const int status = app.exec();
    // Switched off after the loop ends, whether by a word, a signal or anything else, and before
    // the link is removed.
    simulator.switchOff();
    // Removes only the path given with --link; without --link nothing is removed.
    if (!options.link.isEmpty())
        QFile::remove(options.link);
    return status;
}
