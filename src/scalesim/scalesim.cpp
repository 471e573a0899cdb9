/*
 * Simulates a bench scale and serves it over TCP on localhost and over a pseudo-terminal.
 * SimulatedScale works out the gross weight from a starting weight and a list of timed segments,
 * interpolating linearly inside the current one, and reports motion until settle seconds after
 * each change. ScaleSimulator wraps each TCP connection, and the pseudo-terminal, in a Channel
 * whose write function it calls; received splits incoming bytes into lines and command answers
 * them in MT-SICS style, queueing S, T and Z in m_waiting until the scale settles or three seconds
 * pass. Without sics, a timer instead streams the net weight to every channel. switchOn opens the
 * lines and switchOff closes them and drops every channel.
 */
#include "scalesim/scalesim.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>

#include <charconv>
#include <cmath>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

SimulatedScale::SimulatedScale()
{
    m_clock.start();
}

void SimulatedScale::run(const QList<Segment> &segments)
{
    // The start weight is read before the segments are replaced, so the new script begins from
    // what the old one shows at this moment; the other order would make the weight jump.
    m_startGrams = gross();
    m_startAt = now();
    m_segments = segments;
}

void SimulatedScale::moveTo(double grams, double seconds)
{
    // A single segment: from 100 g, moveTo(500, 2) shows 300 g one second later.
    run({{seconds, grams}});
}

double SimulatedScale::gross() const
{
    double at = m_startAt;
    double from = m_startGrams;
    const double t = now();
    for (const Segment &segment : m_segments) {
        // Segment start times are summed as the loop goes. Starting at 0 g at t=10 with {2 s, 100
        // g}, at t=11 this gives 0 + 100 * 1 / 2 = 50. A zero-second segment never passes this
        // test, so it jumps straight to its weight; past the last segment, its weight holds.
        if (t < at + segment.seconds)
            return from + (segment.grams - from) * (t - at) / segment.seconds;
        at += segment.seconds;
        from = segment.grams;
    }
    return from;
}

bool SimulatedScale::moving() const
{
    double end = m_startAt;
    double last = m_startGrams;
    const double t = now();
    // Settling after every change of weight: the end of a ramp or a jump.
    for (const Segment &segment : m_segments) {
        end += segment.seconds;
        // Only a zero-second segment to the weight already there is skipped. With settle 0.5, a 2
        // s ramp ending at t=12 reports moving until t=12.5.
        if (segment.grams != last || segment.seconds > 0) {
            if (t < end + settle)
                return true;
        }
        last = segment.grams;
    }
    return false;
}

// One peer, a TCP socket or the pseudo-terminal. write hides which one it is, pending holds a line
// not yet ended, and alive turns false once the peer is gone, so delayed halves and queued answers
// skip it.
struct ScaleSimulator::Channel
{
    std::function<void(const QByteArray &)> write;
    QByteArray pending;
    bool alive = true;
};

ScaleSimulator::ScaleSimulator(const Options &options, SimulatedScale &scale)
    : m_options(options), m_scale(scale)
{
    m_clock.start();
    m_waitTimer.setInterval(20);
    connect(&m_waitTimer, &QTimer::timeout, this, &ScaleSimulator::checkWaiting);
    m_streamTimer.setInterval(m_options.intervalMs);
    connect(&m_streamTimer, &QTimer::timeout, this, &ScaleSimulator::broadcast);
    // The lambdas hold only a weak_ptr, so m_channels owns each channel and dropping it from the
    // list ends delivery to it.
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            auto channel = std::make_shared<Channel>();
            channel->write = [socket](const QByteArray &bytes) {
                if (socket->state() == QAbstractSocket::ConnectedState)
                    socket->write(bytes);
            };
            std::weak_ptr<Channel> weak = channel;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, weak] {
                if (auto c = weak.lock())
                    received(c, socket->readAll());
            });
            // The socket is deleted later rather than at once because this runs inside one of its
            // own signals.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket, weak] {
                if (auto c = weak.lock()) {
                    c->alive = false;
                    m_channels.removeAll(c);
                }
                socket->deleteLater();
            });
            addChannel(channel);
        }
    });
}

ScaleSimulator::~ScaleSimulator()
{
    // Closes the listening socket, the connections and the pseudo-terminal descriptors.
    switchOff();
}

bool ScaleSimulator::switchOn(QString &error)
{
    // Calling it again while on does nothing.
    if (m_on)
        return true;
    // A tcpPort of -1 means no TCP; 0 lets the system pick a port, which is then kept.
    if (m_options.tcpPort >= 0) {
        if (!m_server.listen(QHostAddress::LocalHost, quint16(m_options.tcpPort))) {
            error = m_server.errorString();
            return false;
        }
        // Coming back after switchOff: on the same port, so that the program finds it again.
        m_options.tcpPort = m_server.serverPort();
        emit said(QStringLiteral("TCP: 127.0.0.1:%1").arg(m_server.serverPort()));
    }
    // If the pseudo-terminal fails after TCP is already listening, the server is closed, so a
    // failed switchOn leaves nothing listening.
    if (m_options.pty && !openPty(error)) {
        m_server.close();
        return false;
    }
    m_on = true;
    // In SICS mode output only ever answers commands; otherwise the stream timer sends it.
    if (!m_options.sics)
        m_streamTimer.start();
    return true;
}

void ScaleSimulator::switchOff()
{
    m_on = false;
    m_streamTimer.stop();
    m_waitTimer.stop();
    m_waiting.clear();
    m_server.close();
    for (const std::shared_ptr<Channel> &channel : std::as_const(m_channels))
        channel->alive = false;
    m_channels.clear();
    // Sockets taken from the server are its children; abort drops them at once without flushing.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>())
        socket->abort();
    closePty();
}

bool ScaleSimulator::openPty(QString &error)
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    // Whichever of the three steps fails, errno's text is reported and whatever was opened is
    // closed.
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        error = QString::fromLocal8Bit(strerror(errno));
        closePty();
        return false;
    }
    const QString slave = QString::fromLocal8Bit(ptsname(m_master));
    // Non-blocking, so neither the read in the notifier nor a write with a full buffer can stall
    // the event loop.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    // Held open by us too: the line stays up while the program closes and opens its end,
    // and it is raw from the start, so that nothing is echoed back before the program has
    // set it up.
    m_slave = ::open(slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        error = QString::fromLocal8Bit(strerror(errno));
        closePty();
        return false;
    }
    // cfmakeraw turns off echo, line editing and CR/LF translation.
    termios raw = {};
    tcgetattr(m_slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);

    auto channel = std::make_shared<Channel>();
    const int master = m_master;
    channel->write = [master](const QByteArray &bytes) {
        // Nobody reading: the line's buffer fills and the rest is lost, as on a cable.
        [[maybe_unused]] const ssize_t written = ::write(master, bytes.constData(), size_t(bytes.size()));
    };
    std::weak_ptr<Channel> weak = channel;
    m_ptyNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    // Reads at most 512 bytes per activation; nothing is passed on when read returns zero or an
    // error.
    connect(m_ptyNotifier.get(), &QSocketNotifier::activated, this, [this, weak] {
        char buffer[512];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            if (auto c = weak.lock())
                received(c, QByteArray(buffer, int(n)));
        }
    });
    addChannel(channel);
    // The old link is removed first because QFile::link does not overwrite an existing file.
    if (!m_options.link.isEmpty()) {
        QFile::remove(m_options.link);
        if (!QFile::link(slave, m_options.link)) {
            error = QStringLiteral("%1: cannot link").arg(m_options.link);
            closePty();
            return false;
        }
    }
    emit said(QStringLiteral("PTY: %1").arg(slave));
    return true;
}

void ScaleSimulator::closePty()
{
    m_ptyNotifier.reset();
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
}

void ScaleSimulator::addChannel(std::shared_ptr<Channel> channel)
{
    m_channels << channel;
}

// Bytes gather until a line feed. Each line is trimmed, which also drops a CR, and empty lines are
// ignored; "S\r\nS" runs S and keeps "S" for later.
void ScaleSimulator::received(const std::shared_ptr<Channel> &channel, const QByteArray &bytes)
{
    channel->pending += bytes;
    qsizetype end;
    while ((end = channel->pending.indexOf('\n')) >= 0) {
        const QByteArray line = channel->pending.left(end).trimmed();
        channel->pending.remove(0, end + 1);
        if (!line.isEmpty())
            command(channel, line);
    }
    // Noise without a line end must not grow for ever.
    if (channel->pending.size() > 1024)
        channel->pending.clear();
}

void ScaleSimulator::command(const std::shared_ptr<Channel> &channel, const QByteArray &line)
{
    // mute swallows every command. Without sics nothing is answered, and a set error answers every
    // command alike.
    if (m_options.mute || !m_options.sics)
        return;
    if (!m_options.error.isEmpty()) {
        send(channel, m_options.error);
        return;
    }
    // SI answers at once: "S +" or "S -" out of range, otherwise the weight marked S when stable
    // or D when moving.
    if (line == "SI") {
        if (m_scale.over() || m_scale.under())
            send(channel, m_scale.over() ? "S +" : "S -");
        else
            send(channel, weightLine("S", !m_scale.moving()));
    } else if (line == "S" || line == "T" || line == "Z") {
        // Deadline in m_clock seconds, three from now. Checking at once lets a settled scale
        // answer without waiting for the 20 ms timer.
        m_waiting.append({channel, line, m_clock.elapsed() / 1000.0 + 3});
        m_waitTimer.start();
        checkWaiting();
    } else if (line == "I4" || line == "@") {
        // "@" gets the same answer as I4, the serial number in quotes.
        send(channel, "I4 A \"" + m_options.serial.toLatin1() + '"');
    } else {
        send(channel, "ES");
    }
}

// An entry stays while its channel exists, the scale moves and the deadline has not passed;
// otherwise it is removed and answered. For S, range is checked before settling. A timeout while
// moving answers "S I", "T I" or "Z I". T stores gross minus zero as the tare; Z zeroes and clears
// the tare.
void ScaleSimulator::checkWaiting()
{
    const double now = m_clock.elapsed() / 1000.0;
    const bool settled = !m_scale.moving();
    for (qsizetype i = 0; i < m_waiting.size();) {
        // Copied, because removeAt below would leave a reference dangling.
        const Waiting waiting = m_waiting[i];
        const std::shared_ptr<Channel> channel = waiting.channel.lock();
        const bool late = now >= waiting.deadline;
        // i advances only when the entry stays; after removeAt, the next entry has moved into slot
        // i.
        if (channel && !settled && !late) {
            ++i;
            continue;
        }
        m_waiting.removeAt(i);
        if (!channel || !channel->alive)
            continue;
        const QByteArray &id = waiting.command;
        if (id == "S" && (m_scale.over() || m_scale.under()))
            send(channel, m_scale.over() ? "S +" : "S -");
        else if (!settled)
            send(channel, id + " I");
        else if (id == "S")
            send(channel, weightLine("S", true));
        else if (id == "T" && (m_scale.over() || m_scale.under()))
            send(channel, m_scale.over() ? "T +" : "T -");
        else if (id == "T") {
            m_scale.tare();
            send(channel, "T S " + value(m_scale.tareWeight()));
        } else {
            m_scale.zero();
            send(channel, "Z A");
        }
    }
    // Stops once nothing waits; command restarts it.
    if (m_waiting.isEmpty())
        m_waitTimer.stop();
}

void ScaleSimulator::broadcast()
{
    QByteArray line;
    const bool stable = !m_scale.moving();
    // With marks, out-of-range lines carry OL or UL and a fixed figure, and normal ones ST or US
    // with the padding trimmed; without marks, only H, L or the padded value.
    if (m_scale.over())
        line = m_options.marks ? "OL,GS,+99999.99 " + m_options.unit.toLatin1() : QByteArray("H");
    else if (m_scale.under())
        line = m_options.marks ? "UL,GS,-99999.99 " + m_options.unit.toLatin1() : QByteArray("L");
    else if (m_options.marks)
        line = (stable ? "ST,GS," : "US,GS,") + value(m_scale.net()).trimmed();
    else
        line = value(m_scale.net());
    for (const std::shared_ptr<Channel> &channel : std::as_const(m_channels))
        send(channel, line);
}

QByteArray ScaleSimulator::value(double grams) const
{
    // Kilograms get five decimals and grams two. 1234.5 g in kg is "1.23450", padded on the left
    // to ten characters and followed by " kg". A tiny negative that rounds to "-0.00" loses its
    // sign, and a failed conversion gives "0".
    const bool kg = m_options.unit == QLatin1String("kg");
    const double shown = kg ? grams / 1000 : grams;
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed, kg ? 5 : 2);
    QByteArray number = ec == std::errc() ? QByteArray(buffer, int(end - buffer)) : QByteArray("0");
    if (number == "-0.00" || number == "-0.00000")
        number.remove(0, 1);
    return number.rightJustified(10, ' ') + ' ' + m_options.unit.toLatin1();
}

QByteArray ScaleSimulator::weightLine(const QByteArray &id, bool stable) const
{
    // For example "S S", then the value padded to ten characters, then the unit.
    return id + (stable ? " S " : " D ") + value(m_scale.net());
}

void ScaleSimulator::send(const std::shared_ptr<Channel> &channel, const QByteArray &line)
{
    const QByteArray bytes = line + "\r\n";
    // Every line ends in CRLF. With split, an 18-byte line goes out as 9 bytes now and 9 bytes 50
    // ms later, and the second half only if the channel is still alive.
    if (!m_options.split) {
        channel->write(bytes);
        return;
    }
    // The line arrives in two reads, as from a slow converter.
    const qsizetype half = bytes.size() / 2;
    channel->write(bytes.left(half));
    std::weak_ptr<Channel> weak = channel;
    QTimer::singleShot(50, this, [weak, rest = bytes.mid(half)] {
        if (auto c = weak.lock(); c && c->alive)
            c->write(rest);
    });
}
