#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <memory>

// A scale on the bench, simulated: what lies on the platform changes over time (a script,
// or by hand), and the scale shows it as a real one does, moving while it changes and
// stable once it has settled, with tare, zero and a weighing range.
class SimulatedScale
{
public:
    struct Segment
    {
        double seconds = 0; // to get there; 0 jumps
        double grams = 0;   // on the platform afterwards
    };

    // Seconds a weight takes to settle after it stopped changing.
    double settle = 0.5;
    // Above this the scale shows over range, below minus a tenth of it under range.
    double capacity = 6200;

    SimulatedScale();
    // From the weight on the platform now, through the segments one after another.
    void run(const QList<Segment> &segments);
    // By hand: to grams over seconds from what lies there now.
    void moveTo(double grams, double seconds);

    double gross() const;
    double net() const { return gross() - m_zero - m_tare; }
    bool moving() const;
    bool over() const { return gross() - m_zero > capacity; }
    bool under() const { return gross() - m_zero < -capacity / 10; }
    double tareWeight() const { return m_tare; }
    void tare() { m_tare = gross() - m_zero; }
    void zero()
    {
        m_zero = gross();
        m_tare = 0;
    }

private:
    double now() const { return m_clock.nsecsElapsed() / 1e9; }
    QElapsedTimer m_clock;
    double m_startAt = 0;
    double m_startGrams = 0;
    QList<Segment> m_segments;
    double m_zero = 0;
    double m_tare = 0;
};

// The simulator: the scale above, reachable over TCP on 127.0.0.1 and over a
// pseudo-terminal, speaking MT-SICS or sending continuous output.
class ScaleSimulator : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        bool sics = true;
        int tcpPort = -1; // -1 none, 0 any free port
        bool pty = false;
        QString link; // a symbolic link to the pseudo-terminal's device, renewed with it
        QString unit = QStringLiteral("g");
        bool split = false; // every line in two writes, 50 ms apart
        QByteArray error;   // answer every command with this (ES, ET, EL)
        bool mute = false;  // take commands and never answer
        bool marks = true;  // continuous output with stability marks
        int intervalMs = 200;
        QString serial = QStringLiteral("0123456789");
    };

    ScaleSimulator(const Options &options, SimulatedScale &scale);
    ~ScaleSimulator() override;

    // Listens (TCP) and opens the pseudo-terminal; prints where. False when it cannot.
    bool switchOn(QString &error);
    // Gone from the line: connections closed, nothing listens, the pseudo-terminal closed.
    void switchOff();
    bool isOn() const { return m_on; }

signals:
    void said(const QString &line);

private:
    struct Channel;
    void addChannel(std::shared_ptr<Channel> channel);
    void received(const std::shared_ptr<Channel> &channel, const QByteArray &bytes);
    void command(const std::shared_ptr<Channel> &channel, const QByteArray &line);
    void send(const std::shared_ptr<Channel> &channel, const QByteArray &line);
    void checkWaiting();
    void broadcast();
    QByteArray weightLine(const QByteArray &id, bool stable) const;
    QByteArray value(double grams) const;
    bool openPty(QString &error);
    void closePty();

    Options m_options;
    SimulatedScale &m_scale;
    bool m_on = false;
    QTcpServer m_server;
    QList<std::shared_ptr<Channel>> m_channels;
    int m_master = -1;
    int m_slave = -1;
    std::unique_ptr<QSocketNotifier> m_ptyNotifier;
    // S, T and Z wait until the scale has settled, as a real one does.
    struct Waiting
    {
        std::weak_ptr<Channel> channel;
        QByteArray command;
        double deadline = 0;
    };
    QList<Waiting> m_waiting;
    QElapsedTimer m_clock;
    QTimer m_waitTimer;
    QTimer m_streamTimer;
};
