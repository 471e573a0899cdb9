#pragma once

#include "core/scale/scaleanswers.h"
#include "core/scale/scaleport.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QElapsedTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The live line to a scale, on the event loop: nothing here ever waits. Once started it
// keeps itself connected: a port that cannot be opened or goes away, a scale that stops
// answering, are each a status (statusChanged), and the connection is made again by
// itself until stop(). Readings, the serial number and the answers to tare and zero come
// as signals.
//
// MT-SICS: on connecting it asks for the serial number (I4), then for the immediate weight
// (SI) again and again, one command at a time; tare (T), zero (Z) and a stable weight (S)
// go in between when asked for. Continuous output: the scale talks, the connection reads;
// where its lines carry no stability mark, a weight that has not changed for settleMs is
// taken as stable.
class ScaleConnection : public QObject
{
    Q_OBJECT

public:
    enum class Status {
        Stopped,
        Connecting,  // opening, or open and waiting for the first answer
        Ready,       // readings come
        NoAnswer,    // open, but no answer (or no line) within the timeout
        Unreachable, // the port cannot be opened; retried
        Lost,        // it was open and went away; retried
        Garbage,     // lines come, but none can be read
        ScaleError,  // the scale answers with an error or in a unit we do not weigh in
        Busy,        // the scale says it cannot weigh now (S I)
        Unavailable, // the transport module is missing or unusable
    };
    Q_ENUM(Status)

    // In milliseconds. The defaults keep every fault visible within two seconds.
    struct Timing
    {
        int answer = 1000;       // for SI (I4: half of it)
        int stableAnswer = 5000; // for S, T and Z, which the scale answers once settled
        int open = 2000;         // a TCP connect that neither succeeds nor fails
        int poll = 100;          // pause between an answer and the next SI
        int retry = 1000;        // before opening again
        int silence = 1500;      // continuous output: no line for this long
        int settle = 1000;       // continuous output without marks: unchanged this long is stable
        int reopenAfter = 3;     // timeouts in a row, then the port is opened afresh
    };

    using PortFactory = std::function<std::unique_ptr<ScalePort>(const ScaleEndpoint &)>;

    explicit ScaleConnection(QObject *parent = nullptr);
    ~ScaleConnection() override;

    // Where the ports come from: by default the transport module beside the program. A
    // factory may raise AppError (the status becomes Unavailable with its text).
    void setPortFactory(PortFactory factory);
    void setTiming(const Timing &timing);
    const Timing &timing() const { return m_timing; }
    // Takes effect with the next start().
    void setEndpoint(const ScaleEndpoint &endpoint, ScaleProtocol protocol);
    const ScaleEndpoint &endpoint() const { return m_endpoint; }
    ScaleProtocol protocol() const { return m_protocol; }

    Status status() const { return m_status; }
    QString statusText() const { return m_statusText; }
    QString serialNumber() const { return m_serial; }
    std::optional<ScaleReading> lastReading() const { return m_last; }

    // The words for a reading's state ("stabil", "in Bewegung", ...).
    static QString stateText(ScaleReading::State state);

public slots:
    void start();
    void stop();
    void tare();
    void zero();
    // Asks for the stable weight (S); the scale answers once it has settled.
    void request();

signals:
    void reading(const ScaleReading &reading);
    void statusChanged(ScaleConnection::Status status, const QString &text);
    void serialNumberChanged(const QString &serial);
    void tareDone(bool ok, const QString &text);
    void zeroDone(bool ok, const QString &text);

private:
    struct Command
    {
        QByteArray text; // without CR LF
        QByteArray id;   // the identifier its answer starts with
        int timeout = 0;
    };

    void openPort();
    void opened();
    void failed(ScalePort::Fault fault, const QString &detail);
    void dropPort();
    void retryLater();
    void readBytes();
    void handleSics(const QByteArray &line);
    void handleContinuous(const QByteArray &line);
    void takeReading(ScaleReading reading);
    void sendNext();
    void answered();
    void timedOut();
    void queue(const Command &command);
    void setStatus(Status status, const QString &text);
    QString faultText(ScalePort::Fault fault, const QString &detail) const;
    void refuseCommand(const QByteArray &id, const QString &text);

    PortFactory m_factory;
    Timing m_timing;
    ScaleEndpoint m_endpoint;
    ScaleProtocol m_protocol = ScaleProtocol::Sics;

    std::unique_ptr<ScalePort> m_port;
    // Ports given up from inside their own callbacks, deleted on the next turn of the loop.
    std::vector<std::unique_ptr<ScalePort>> m_dropped;
    quint64 m_generation = 0; // ignores events from a port already given up
    bool m_running = false;
    bool m_open = false;
    bool m_everOpen = false; // since start(): a later failure is Lost, not Unreachable
    ScaleAnswers::LineSplitter m_lines;

    std::deque<Command> m_queue;
    std::optional<Command> m_pending;
    int m_timeoutsInRow = 0;
    QByteArray m_lastGarbage;
    bool m_skipFirstLine = false;

    QTimer m_answerTimer; // the pending command's, or the silence of continuous output
    QTimer m_pollTimer;
    QTimer m_retryTimer;
    QTimer m_openTimer;
    QTimer m_reaper;

    // Continuous output without marks: the value and since when it has stood.
    std::optional<double> m_unmarkedValue;
    QElapsedTimer m_unmarkedSince;

    Status m_status = Status::Stopped;
    QString m_statusText;
    QString m_serial;
    std::optional<ScaleReading> m_last;
};
