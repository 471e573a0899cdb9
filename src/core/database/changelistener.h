#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSqlDriver>
#include <QString>
#include <QStringList>
#include <QTimer>

class QSqlDatabase;

// What changes in the program's tables, as it happens, told by one signal whatever the
// database: the program's own saves (changedHere(), from the window that saved) and, on a
// shared server, those of the other stations. The server announces every change to the
// program's tables with the table and the server process of the changing connection
// (ServerSchema::changeChannel()); the listener takes these notices on a connection of its
// own beside the station's, leaves out the changes the station made itself (it tells of
// those itself), and gathers a burst of notices into one signal per table. A lost
// connection is tried again now and then without a word, and once back every table counts
// as changed, since the notices in between are gone. On a local file there are no other
// stations: only the program's own changes are told.
class ChangeListener : public QObject
{
    Q_OBJECT

public:
    // How long notices are gathered before tableChanged() goes out.
    static constexpr int gatherMs = 200;
    // How often a lost connection is looked for and tried again.
    static constexpr int defaultRetryMs = 5000;

    // Listens beside db, the station's open connection, which stays registered under its
    // name while the listener lives; for no connection or a local file, it only passes on
    // changedHere().
    explicit ChangeListener(const QSqlDatabase &db, QObject *parent = nullptr);
    ~ChangeListener() override;

    // The program changed the table itself: a window saved or deleted a row (madeBy, its
    // rows), an import or a purge ran. Told like another station's change.
    void changedHere(const QString &table, QObject *madeBy = nullptr);

    // Whether its own connection is open and takes the notices.
    bool isListening() const { return m_listening; }
    // The server process of its own connection; -1 while not listening.
    qint64 listenerProcessId() const;
    void setRetryInterval(int ms);

signals:
    // The table changed (its name as the program declares it: "T_Farben"). madeBy: the rows
    // that made every change told here, which need not read themselves again; nullptr when
    // another station or several made them.
    void tableChanged(const QString &table, QObject *madeBy);

private:
    class Probe;

    bool listen();
    bool connectionLost() const;
    void drop();
    void check();
    void probed(bool reachable);
    void received(const QString &channel, QSqlDriver::NotificationSource, const QVariant &payload);
    void note(const QString &table, QObject *madeBy = nullptr);
    qint64 stationProcess() const;
    void flush();

    struct Pending
    {
        QString table;
        QPointer<QObject> madeBy;
        bool several = false;
    };

    const QString m_stationName; // the station's own connection
    const QString m_name;        // the listener's connection
    bool m_server = false;
    bool m_listening = false;
    qint64 m_stationProcess = -1;
    // How libpq reached the server for the station, to try again without waiting.
    QList<QPair<QByteArray, QByteArray>> m_params;
    Probe *m_probe = nullptr;
    QList<Pending> m_pending;
    QTimer m_gather;
    QTimer m_watch;
};
