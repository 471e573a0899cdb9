/*
 * Keeps one scale port open on the Qt event loop: it opens the port through a factory, retries
 * after faults, cuts incoming bytes into lines and serves one of two protocols. For SICS, one
 * command is outstanding at a time, a queue is served first, SI is sent when the queue is empty,
 * and each answer is matched to the pending command by its id. For continuous output, a silence
 * timer watches the stream and unmarked values are judged stable after the settle time. Each port
 * gets a generation number that callbacks and signal-emitting loops compare, so work for a dropped
 * or replaced port stops. Dropped ports are freed on the next turn of the loop.
 */
#include "core/scale/scaleconnection.h"

#include "core/scale/scaleio.h"
#include "core/text/apperror.h"
#include "core/text/messages.h"
#include "core/text/numbertext.h"

#include <QIODevice>

using Messages::Key;

ScaleConnection::ScaleConnection(QObject *parent) : QObject(parent), m_factory(ScaleIo::createPort)
{
    qRegisterMetaType<ScaleReading>();
    // Every timer is single-shot and is restarted by hand wherever it is needed.
    for (QTimer *timer : {&m_answerTimer, &m_pollTimer, &m_retryTimer, &m_openTimer, &m_reaper})
        timer->setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, &ScaleConnection::timedOut);
    connect(&m_pollTimer, &QTimer::timeout, this, &ScaleConnection::sendNext);
    connect(&m_retryTimer, &QTimer::timeout, this, &ScaleConnection::openPort);
    // An open that calls back neither way within the open time is handled as a TimedOut fault.
    connect(&m_openTimer, &QTimer::timeout, this, [this] { failed(ScalePort::Fault::TimedOut, QString()); });
    // Frees every port dropped since the timer last fired, once the callbacks that dropped them
    // have returned.
    connect(&m_reaper, &QTimer::timeout, this, [this] { m_dropped.clear(); });
}

ScaleConnection::~ScaleConnection()
{
    // The ports first: their callbacks point here.
    ++m_generation;
    m_port.reset();
    m_dropped.clear();
}

void ScaleConnection::setPortFactory(PortFactory factory)
{
    m_factory = std::move(factory);
}

void ScaleConnection::setTiming(const Timing &timing)
{
    m_timing = timing;
}

void ScaleConnection::setEndpoint(const ScaleEndpoint &endpoint, ScaleProtocol protocol)
{
    m_endpoint = endpoint;
    m_protocol = protocol;
}

QString ScaleConnection::stateText(ScaleReading::State state)
{
    switch (state) {
    case ScaleReading::State::Stable:
        return Messages::text(Key::TxtScaleStable);
    case ScaleReading::State::Moving:
        return Messages::text(Key::TxtScaleMoving);
    case ScaleReading::State::Over:
        return Messages::text(Key::TxtScaleOver);
    case ScaleReading::State::Under:
        break;
    }
    return Messages::text(Key::TxtScaleUnder);
}

void ScaleConnection::start()
{
    // Restarting stops first, so the queue, the pending command and the old port are gone, and
    // clearing m_everOpen makes a first failure read as unreachable rather than lost.
    stop();
    m_running = true;
    m_everOpen = false;
    m_serial.clear();
    m_last.reset();
    setStatus(Status::Connecting, Messages::text(Key::MsgScaleConnecting, m_endpoint.shown()));
    openPort();
}

void ScaleConnection::stop()
{
    // With m_running false, failed(), openPort() and retryLater() no longer reopen or retry.
    m_running = false;
    dropPort();
    m_retryTimer.stop();
    m_queue.clear();
    m_pending.reset();
    setStatus(Status::Stopped, QString());
}

void ScaleConnection::openPort()
{
    // The retry timer lands here too, so a stop between the retry being scheduled and the timer
    // firing is respected.
    if (!m_running)
        return;
    dropPort();
    std::unique_ptr<ScalePort> port;
    try {
        // A factory that throws sets Unavailable with its text; one that returns no port is
        // retried without changing the status.
        port = m_factory(m_endpoint);
    } catch (const AppError &e) {
        setStatus(Status::Unavailable, e.text());
        retryLater();
        return;
    }
    if (!port) {
        retryLater();
        return;
    }
    m_port = std::move(port);
    // The callbacks capture this number and act only while it is still current.
    const quint64 generation = ++m_generation;
    // Started before open() so that a port that never calls back still ends in failed().
    m_openTimer.start(m_timing.open);
    m_port->open({[this, generation] {
                      if (generation == m_generation)
                          opened();
                  },
                  [this, generation](ScalePort::Fault fault, const QString &detail) {
                      if (generation == m_generation)
                          failed(fault, detail);
                  }});
}

void ScaleConnection::opened()
{
    m_openTimer.stop();
    m_open = true;
    m_everOpen = true;
    m_timeoutsInRow = 0;
    m_lastGarbage.clear();
    m_lines.clear();
    QIODevice *device = m_port->device();
    // What lay in the line before we came is an answer to nobody, or half a line.
    device->readAll();
    connect(device, &QIODevice::readyRead, this, &ScaleConnection::readBytes);
    if (m_protocol == ScaleProtocol::Sics) {
        // The scale may have been swapped while away: ask again who it is.
        m_queue.push_front({"I4", "I4", m_timing.answer / 2});
        sendNext();
    } else {
        // Continuous output: the first line is ignored, the settle measure starts afresh, and
        // silence is watched from now.
        m_skipFirstLine = true;
        m_unmarkedValue.reset();
        m_answerTimer.start(m_timing.silence);
    }
}

void ScaleConnection::failed(ScalePort::Fault fault, const QString &detail)
{
    // Commands asked for are answered, not left hanging.
    std::deque<Command> waiting;
    // Queue and pending are collected before dropPort(), which clears the pending command.
    waiting.swap(m_queue);
    if (m_pending)
        waiting.push_front(*m_pending);
    dropPort();
    // Only waiting tare and zero commands are answered with a refusal; polls and serial queries
    // are dropped silently.
    for (const Command &command : waiting)
        refuseCommand(command.id, Messages::text(Key::MsgScaleNotConnected));
    if (!m_running)
        return;
    const QString reason = faultText(fault, detail);
    // Lost if the port has ever been open since start(), unreachable otherwise.
    if (m_everOpen)
        setStatus(Status::Lost, Messages::text(Key::MsgScaleLost, m_endpoint.shown(), reason));
    else
        setStatus(Status::Unreachable, Messages::text(Key::MsgScaleUnreachable, m_endpoint.shown(), reason));
    retryLater();
}

void ScaleConnection::dropPort()
{
    ++m_generation;
    m_open = false;
    m_answerTimer.stop();
    m_pollTimer.stop();
    m_openTimer.stop();
    m_pending.reset();
    if (!m_port)
        return;
    if (QIODevice *device = m_port->device())
        device->disconnect(this);
    // This may run inside the port's own callback: it goes on the next turn of the loop.
    m_dropped.push_back(std::move(m_port));
    // Several drops before the timer fires pile up in m_dropped and are freed together.
    m_reaper.start(0);
}

void ScaleConnection::retryLater()
{
    if (m_running)
        m_retryTimer.start(m_timing.retry);
}

void ScaleConnection::readBytes()
{
    if (!m_port || !m_open)
        return;
    const quint64 generation = m_generation;
    // Lines are handled in their order of arrival; a cut line is only remembered as garbage, never
    // parsed.
    const QList<ScaleAnswers::LineSplitter::Line> lines = m_lines.feed(m_port->device()->readAll());
    for (const ScaleAnswers::LineSplitter::Line &line : lines) {
        // A slot on one of the signals may have stopped or restarted the connection.
        if (generation != m_generation)
            return;
        if (line.cut)
            m_lastGarbage = line.text;
        else if (m_protocol == ScaleProtocol::Sics)
            handleSics(line.text);
        else
            handleContinuous(line.text);
    }
}

void ScaleConnection::handleSics(const QByteArray &line)
{
    using Kind = ScaleAnswers::SicsAnswer::Kind;
    const ScaleAnswers::SicsAnswer answer = ScaleAnswers::parseSics(line);
    if (answer.kind == Kind::Garbage) {
        m_lastGarbage = line;
        return;
    }
    const bool weight =
        answer.kind == Kind::Weight || answer.kind == Kind::Over || answer.kind == Kind::Under;
    // An answer that belongs to no command asked now: late, after its command timed out.
    // A weight is still a weight; anything else is dropped.
    if (!m_pending || (answer.kind != Kind::Error && answer.id != m_pending->id)) {
        if (weight)
            takeReading(answer.reading);
        return;
    }
    // Copied before answered() clears the pending command.
    const Command command = *m_pending;
    answered();
    // Taken after answered(), because the signals emitted below may stop or restart the
    // connection.
    const quint64 generation = m_generation;
    const QString where = m_endpoint.shown();
    bool slow = false;
    const auto refusal = [&answer] {
        return Messages::text(answer.status == "+"   ? Key::MsgScaleRefusedAbove
                              : answer.status == "-" ? Key::MsgScaleRefusedBelow
                                                     : Key::MsgScaleRefusedNotNow);
    };
    switch (answer.kind) {
    case Kind::Weight:
    case Kind::Over:
    case Kind::Under:
        takeReading(answer.reading);
        break;
    case Kind::Busy:
        setStatus(Status::Busy, Messages::text(Key::MsgScaleBusy, where));
        break;
    case Kind::Tared:
        emit tareDone(true, QString());
        break;
    case Kind::Zeroed:
        emit zeroDone(true, QString());
        break;
    case Kind::Serial:
        if (answer.serial != m_serial) {
            m_serial = answer.serial;
            emit serialNumberChanged(m_serial);
        }
        break;
    case Kind::Refused:
        if (command.id == "T")
            emit tareDone(false, Messages::text(Key::MsgScaleTareRefused, refusal()));
        else if (command.id == "Z")
            emit zeroDone(false, Messages::text(Key::MsgScaleZeroRefused, refusal()));
        break;
    case Kind::Error: {
        const Key meaning = answer.status == "ES"   ? Key::MsgScaleAnswerES
                            : answer.status == "ET" ? Key::MsgScaleAnswerET
                                                    : Key::MsgScaleAnswerEL;
        const QString text =
            Messages::text(Key::MsgScaleErrorAnswer, where, QString::fromLatin1(command.text),
                           QString::fromLatin1(answer.status), Messages::text(meaning));
        // Not every scale knows I4; it weighs all the same.
        if (command.id == "I4")
            break;
        // An error on tare or zero goes back to whoever asked; any other command's error is set as
        // the status, and polling slows down.
        if (command.id == "T" || command.id == "Z") {
            refuseCommand(command.id, text);
            break;
        }
        setStatus(Status::ScaleError, text);
        slow = true;
        break;
    }
    case Kind::WrongUnit:
        setStatus(Status::ScaleError, Messages::text(Key::MsgScaleWrongUnit, where, answer.unit));
        // A wrong unit always sets the status; only a tare is also refused with it, since the tare
        // weight could not be read.
        if (command.id == "T")
            refuseCommand(command.id, Messages::text(Key::MsgScaleWrongUnit, where, answer.unit));
        slow = true;
        break;
    case Kind::Garbage:
        break;
    }
    // Nothing more is sent when a slot stopped the connection or replaced the port.
    if (generation != m_generation || !m_open)
        return;
    if (!m_queue.empty())
        sendNext();
    else
        // A scale that refuses is asked again slowly rather than flooded.
        m_pollTimer.start(slow ? m_timing.retry : m_timing.poll);
}

void ScaleConnection::handleContinuous(const QByteArray &line)
{
    using Kind = ScaleAnswers::ContinuousLine::Kind;
    // The first line may be the tail of one sent before we listened.
    if (m_skipFirstLine) {
        m_skipFirstLine = false;
        return;
    }
    const ScaleAnswers::ContinuousLine parsed = ScaleAnswers::parseContinuous(line);
    if (parsed.kind == Kind::Garbage) {
        m_lastGarbage = line;
        return;
    }
    // Any readable line, tare and wrong-unit lines included, shows the scale is alive: the timeout
    // count resets and the silence timer starts over.
    m_timeoutsInRow = 0;
    m_lastGarbage.clear();
    m_answerTimer.start(m_timing.silence);
    if (parsed.kind == Kind::Tare)
        return;
    if (parsed.kind == Kind::WrongUnit) {
        setStatus(Status::ScaleError,
                  Messages::text(Key::MsgScaleWrongUnit, m_endpoint.shown(), parsed.unit));
        return;
    }
    ScaleReading weighed = parsed.reading;
    // An unmarked weight counts as stable only once the same value has held for the settle time.
    // With a settle time of 1000 ms, 12.3 g seen at 0 ms is moving, and is stable on a line at
    // 1000 ms or later if no other value came between; any new value restarts the clock. Marked
    // readings and range readings pass through as parsed.
    if (!parsed.marked && weighed.hasWeight()) {
        if (!m_unmarkedValue || *m_unmarkedValue != weighed.grams) {
            m_unmarkedValue = weighed.grams;
            m_unmarkedSince.start();
        }
        weighed.state = m_unmarkedSince.elapsed() >= m_timing.settle ? ScaleReading::State::Stable
                                                                     : ScaleReading::State::Moving;
    }
    takeReading(weighed);
}

void ScaleConnection::takeReading(ScaleReading weighed)
{
    m_last = weighed;
    // Set on every reading; setStatus() emits only when the status or its text changes.
    setStatus(Status::Ready, Messages::text(Key::MsgScaleReady, m_endpoint.shown()));
    emit reading(weighed);
}

void ScaleConnection::sendNext()
{
    // One command at a time: with one pending, the next waits for its answer or its timeout.
    if (!m_open || m_pending)
        return;
    m_pollTimer.stop();
    // The default poll is SI; its answers come as "S" lines, hence the id "S".
    Command command{"SI", "S", m_timing.answer};
    if (!m_queue.empty()) {
        command = m_queue.front();
        m_queue.pop_front();
    }
    m_pending = command;
    m_port->device()->write(command.text + "\r\n");
    m_answerTimer.start(command.timeout);
}

void ScaleConnection::answered()
{
    m_answerTimer.stop();
    m_pending.reset();
    m_timeoutsInRow = 0;
    m_lastGarbage.clear();
}

// The answer timer is shared: a SICS command that got no answer, or silence on a continuous line.
void ScaleConnection::timedOut()
{
    if (!m_open)
        return;
    const quint64 generation = m_generation;
    const QString where = m_endpoint.shown();
    if (m_pending) {
        const Command command = *m_pending;
        m_pending.reset();
        // Some scales keep silent on a command they do not know instead of answering ES:
        // without a serial number they still weigh.
        if (command.id == "I4") {
            sendNext();
            return;
        }
        refuseCommand(command.id, Messages::text(Key::MsgScaleNoAnswer, where));
    }
    if (generation != m_generation)
        return;
    // Unreadable lines since the last good one give the Garbage status with the last such line
    // shown; otherwise the status is NoAnswer.
    if (m_lastGarbage.isEmpty())
        setStatus(Status::NoAnswer, Messages::text(Key::MsgScaleNoAnswer, where));
    else
        setStatus(Status::Garbage,
                  Messages::text(Key::MsgScaleGarbage, where, ScaleAnswers::shown(m_lastGarbage)));
    m_lastGarbage.clear();
    if (generation != m_generation)
        return;
    // A line that stays silent may be half dead (a TCP peer gone without a word): open it
    // afresh now and then.
    if (++m_timeoutsInRow >= m_timing.reopenAfter) {
        m_timeoutsInRow = 0;
        openPort();
        return;
    }
    if (m_protocol == ScaleProtocol::Sics)
        sendNext();
    else
        m_answerTimer.start(m_timing.silence);
}

void ScaleConnection::queue(const Command &command)
{
    // A command with the same text as one pending or queued is not added again, so repeated tare
    // presses send one T.
    if (m_pending && m_pending->text == command.text)
        return;
    for (const Command &queued : m_queue)
        if (queued.text == command.text)
            return;
    m_queue.push_back(command);
    // Does nothing while a command is pending; the queue is then served after the answer or the
    // timeout.
    sendNext();
}

void ScaleConnection::refuseCommand(const QByteArray &id, const QString &text)
{
    if (id == "T")
        emit tareDone(false, text);
    else if (id == "Z")
        emit zeroDone(false, text);
}

void ScaleConnection::tare()
{
    // Continuous output takes no commands, so the request is refused at once, as is one on a
    // closed port.
    if (m_protocol == ScaleProtocol::Continuous)
        emit tareDone(false, Messages::text(Key::MsgScaleNoCommands));
    else if (!m_open)
        emit tareDone(false, Messages::text(Key::MsgScaleNotConnected));
    else
        queue({"T", "T", m_timing.stableAnswer});
}

void ScaleConnection::zero()
{
    if (m_protocol == ScaleProtocol::Continuous)
        emit zeroDone(false, Messages::text(Key::MsgScaleNoCommands));
    else if (!m_open)
        emit zeroDone(false, Messages::text(Key::MsgScaleNotConnected));
    else
        queue({"Z", "Z", m_timing.stableAnswer});
}

void ScaleConnection::request()
{
    // Continuous output brings its readings unasked.
    if (m_protocol == ScaleProtocol::Sics && m_open)
        queue({"S", "S", m_timing.stableAnswer});
}

void ScaleConnection::setStatus(Status status, const QString &text)
{
    // Repeated statuses with the same text emit nothing.
    if (status == m_status && text == m_statusText)
        return;
    m_status = status;
    m_statusText = text;
    emit statusChanged(status, text);
}

QString ScaleConnection::faultText(ScalePort::Fault fault, const QString &detail) const
{
    switch (fault) {
    case ScalePort::Fault::NoSuchPort:
        return Messages::text(Key::MsgScaleFaultNoSuchPort);
    case ScalePort::Fault::NoPermission:
        return Messages::text(Key::MsgScaleFaultNoPermission);
    case ScalePort::Fault::InUse:
        return Messages::text(Key::MsgScaleFaultInUse);
    case ScalePort::Fault::HostNotFound:
        return Messages::text(Key::MsgScaleFaultHostNotFound);
    case ScalePort::Fault::Refused:
        return Messages::text(Key::MsgScaleFaultRefused);
    case ScalePort::Fault::TimedOut:
        // The open time is given in milliseconds and shown in seconds: 5000 is shown as 5.
        return Messages::text(Key::MsgScaleFaultTimedOut, NumberText::formatGeneral(m_timing.open / 1000.0L));
    case ScalePort::Fault::Closed:
        return Messages::text(Key::MsgScaleFaultClosed);
    case ScalePort::Fault::Other:
        break;
    }
    // Other faults, and any value outside the cases above, show the port's own detail text.
    return detail;
}
