/*
 * Runs the scale simulator as a child process and learns where it listens from its standard
 * output. start launches it and polls read until every channel it was asked for has announced
 * itself. said, tcp and pty read the same output, which builds up over the process's life, and
 * type writes one line to its input.
 */
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

// velmora-scalesim as a process: where it listens, and its input for driving it by hand.
class Simulator
{
public:
    ~Simulator() { stop(); }

    // As the scale is switched off: the process ends, and its port and terminal go.
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
    }

    bool start(const QStringList &args)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(VELMORA_BUILD_DIR "/velmora-scalesim"), args);
        // Neither flag means both channels are awaited: with {"--pty"} only pty is awaited, and
        // with {} both are.
        const bool tcp = args.contains(QStringLiteral("--tcp")) || !args.contains(QStringLiteral("--pty"));
        const bool pty = args.contains(QStringLiteral("--pty")) || !args.contains(QStringLiteral("--tcp"));
        return QTest::qWaitFor(
            [&] {
                read();
                return (!tcp || !m_tcp.isEmpty()) && (!pty || !m_pty.isEmpty());
            },
            10000);
    }

    void type(const QByteArray &line) { m_process.write(line + '\n'); }
    QString tcp() const { return m_tcp; }
    QString pty() const { return m_pty; }
    QString said()
    {
        read();
        return m_out;
    }

private:
    void read()
    {
        // m_out keeps all output so far and is scanned whole on each read, so a later announcement
        // of the same channel replaces an earlier one.
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        static const QRegularExpression where(QStringLiteral("^(TCP|PTY): (\\S+)$"),
                                              QRegularExpression::MultilineOption);
        for (auto it = where.globalMatch(m_out); it.hasNext();) {
            const auto m = it.next();
            (m.captured(1) == QLatin1String("TCP") ? m_tcp : m_pty) = m.captured(2);
        }
    }

    QProcess m_process;
    QString m_out;
    QString m_tcp;
    QString m_pty;
};
