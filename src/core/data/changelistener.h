#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSqlDriver>
#include <QString>
#include <QStringList>
#include <QTimer>

class QSqlDatabase;

// What the other stations change on a shared server, as it happens. The server announces
// every change to the program's tables with the table and the server process of the
// changing connection (ServerSchema::changeChannel()); the listener takes these notices on
// a connection of its own beside the station's, leaves out the changes the station made
// itself, and gathers a burst of notices into one signal per table. A lost connection is
// tried again now and then without a word, and once back every table counts as changed,
// since the notices in between are gone. On a local file there are no other stations: it
// does nothing.
class ChangeListener : public QObject
{
    Q_OBJECT

public:
    // How long notices are gathered before tableChanged() goes out.
    static constexpr int gatherMs = 200;
    // How often a lost connection is looked for and tried again.
    static constexpr int defaultRetryMs = 5000;

    // Listens beside db, the station's open connection, which stays registered under its
    // name while the listener lives.
    explicit ChangeListener(const QSqlDatabase &db, QObject *parent = nullptr);
    ~ChangeListener() override;

    // Whether its own connection is open and takes the notices.
    bool isListening() const { return m_listening; }
    // The server process of its own connection; -1 while not listening.
    qint64 listenerProcessId() const;
    void setRetryInterval(int ms);

signals:
    // Another station changed the table (its name as the server reports it: "T_Farben").
    void tableChanged(const QString &table);

private:
    class Probe;

    bool listen();
    bool connectionLost() const;
    void drop();
    void check();
    void probed(bool reachable);
    void received(const QString &channel, QSqlDriver::NotificationSource, const QVariant &payload);
    void note(const QString &table);
    qint64 stationProcess() const;
    void flush();

    const QString m_stationName; // the station's own connection
    const QString m_name;        // the listener's connection
    bool m_server = false;
    bool m_listening = false;
    qint64 m_stationProcess = -1;
    // How libpq reached the server for the station, to try again without waiting.
    QList<QPair<QByteArray, QByteArray>> m_params;
    Probe *m_probe = nullptr;
    QStringList m_pending;
    QTimer m_gather;
    QTimer m_watch;
};
