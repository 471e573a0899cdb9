#include "core/database/changelistener.h"

#include "core/database/database.h"
#include "core/database/serverschema.h"
#include "core/schema/tables.h"
#include "core/sql/postgresapi.h"
#include "core/sql/sql.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QSqlDatabase>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace {

std::atomic<int> g_listeners{0};

// A connection attempt that may take its time, going on only when its socket is ready.
constexpr qint64 kProbePatienceMs = 30000;

} // namespace

// Tries whether the server answers, without waiting for it: libpq's non-blocking connect,
// driven by its socket. Opening the listener's own connection through Qt waits until the
// server answers or the attempt times out, which with a server gone from the network
// would freeze the windows; once the probe got through, opening takes no time.
class ChangeListener::Probe : public QObject
{
public:
    Probe(const QList<QPair<QByteArray, QByteArray>> &params, std::function<void(bool)> done, QObject *parent)
        : QObject(parent), m_done(std::move(done))
    {
        m_age.start();
        m_attempt = Sql::postgres().connect(params);
        // libpq's first step is always a write: the connect itself.
        if (m_attempt)
            waitFor(QSocketNotifier::Write);
        else
            finishLater(false);
    }

    ~Probe() override { m_notifier.reset(); }

    qint64 age() const { return m_age.elapsed(); }

private:
    void waitFor(QSocketNotifier::Type type)
    {
        m_notifier = std::make_unique<QSocketNotifier>(m_attempt->socket(), type);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { poll(); });
    }

    void poll()
    {
        if (m_finished)
            return;
        using Step = Sql::PostgresApi::Attempt::Step;
        switch (m_attempt->poll()) {
        case Step::Read:
            waitFor(QSocketNotifier::Read);
            break;
        case Step::Write:
            waitFor(QSocketNotifier::Write);
            break;
        case Step::Connected:
            finishLater(true);
            break;
        case Step::Failed:
            finishLater(false);
            break;
        }
    }

    // Not from inside the notifier's own signal: the owner deletes the probe.
    void finishLater(bool reachable)
    {
        m_finished = true;
        if (m_notifier)
            m_notifier->setEnabled(false);
        QTimer::singleShot(0, this, [this, reachable] { m_done(reachable); });
    }

    std::unique_ptr<Sql::PostgresApi::Attempt> m_attempt;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void(bool)> m_done;
    QElapsedTimer m_age;
    bool m_finished = false;
};

ChangeListener::ChangeListener(const QSqlDatabase &db, QObject *parent)
    : QObject(parent), m_stationName(db.connectionName()),
      m_name(QStringLiteral("%1 changes %2").arg(db.connectionName()).arg(++g_listeners))
{
    m_gather.setSingleShot(true);
    m_gather.setInterval(gatherMs);
    connect(&m_gather, &QTimer::timeout, this, &ChangeListener::flush);
    if (Sql::backendOf(db) != Sql::Backend::PostgreSQL)
        return;
    m_server = true;
    try {
        Sql::Statement q(db, QStringLiteral("select pg_backend_pid()"));
        if (q.next())
            m_stationProcess = q.integer(0);
    } catch (const AppError &) {
        // Without it the station's own changes count as another's: one refresh too many.
    }
    if (const pg_conn *handle = Sql::postgresHandle(db))
        m_params = Sql::postgres().connectionOptions(handle);
    m_watch.setInterval(defaultRetryMs);
    connect(&m_watch, &QTimer::timeout, this, &ChangeListener::check);
    m_watch.start();
    // The station has just reached the server: this does not wait long.
    listen();
}

ChangeListener::~ChangeListener()
{
    delete m_probe;
    Database::close(m_name);
}

void ChangeListener::setRetryInterval(int ms)
{
    m_watch.setInterval(ms);
}

qint64 ChangeListener::listenerProcessId() const
{
    if (!m_listening)
        return -1;
    const pg_conn *handle = Sql::postgresHandle(QSqlDatabase::database(m_name, false));
    return handle ? Sql::postgres().serverProcess(handle) : -1;
}

bool ChangeListener::listen()
{
    bool subscribed = false;
    {
        QSqlDatabase own = QSqlDatabase::cloneDatabase(m_stationName, m_name);
        subscribed = own.open() && own.driver()->subscribeToNotification(ServerSchema::changeChannel());
        if (subscribed) {
            // The server's word on cutting the connection is no news for anyone: the
            // listener finds out by itself and comes back.
            Sql::postgres().ignoreNotices(Sql::postgresHandle(own));
            connect(own.driver(), &QSqlDriver::notification, this, &ChangeListener::received);
        }
    }
    if (!subscribed)
        Database::close(m_name);
    m_listening = subscribed;
    return subscribed;
}

bool ChangeListener::connectionLost() const
{
    const QSqlDatabase own = QSqlDatabase::database(m_name, false);
    const pg_conn *handle = Sql::postgresHandle(own);
    return !own.isOpen() || !handle || !Sql::postgres().connected(handle);
}

void ChangeListener::drop()
{
    m_listening = false;
    Database::close(m_name);
}

void ChangeListener::check()
{
    if (!m_server)
        return;
    if (m_listening) {
        if (!connectionLost())
            return;
        drop();
    }
    if (m_probe) {
        if (m_probe->age() < kProbePatienceMs)
            return;
        delete m_probe;
        m_probe = nullptr;
    }
    if (m_params.isEmpty()) {
        probed(true);
        return;
    }
    m_probe = new Probe(
        m_params, [this](bool reachable) { probed(reachable); }, this);
}

void ChangeListener::probed(bool reachable)
{
    if (m_probe) {
        m_probe->deleteLater();
        m_probe = nullptr;
    }
    if (!reachable || m_listening || !listen())
        return;
    // What changed while nobody listened is not known: every table may have.
    QList<Tables::Table> tables = Tables::all();
    tables += Tables::added();
    for (const Tables::Table &table : std::as_const(tables))
        note(table.name);
}

void ChangeListener::received(const QString &channel, QSqlDriver::NotificationSource, const QVariant &payload)
{
    if (channel != ServerSchema::changeChannel())
        return;
    // "<table> <server process of the changing connection>"
    const QString text = payload.toString().trimmed();
    QString table = text;
    qint64 process = -1;
    if (const qsizetype blank = text.lastIndexOf(QLatin1Char(' ')); blank > 0) {
        bool ok = false;
        const qint64 number = text.mid(blank + 1).toLongLong(&ok);
        if (ok) {
            process = number;
            table = text.left(blank).trimmed();
        }
    }
    if (table.isEmpty() || (process >= 0 && process == stationProcess()))
        return;
    note(table);
}

// The station's server process now: its connection may have been made again since the
// listener began (a new process), which libpq knows without asking the server.
qint64 ChangeListener::stationProcess() const
{
    if (const pg_conn *handle = Sql::postgresHandle(Database::connection(m_stationName)))
        if (const int pid = Sql::postgres().serverProcess(handle); pid > 0)
            return pid;
    return m_stationProcess;
}

void ChangeListener::changedHere(const QString &table, QObject *madeBy)
{
    note(table, madeBy);
}

void ChangeListener::note(const QString &table, QObject *madeBy)
{
    const auto known = std::find_if(m_pending.begin(), m_pending.end(),
                                    [&table](const Pending &p) { return p.table == table; });
    if (known == m_pending.end())
        m_pending.append({table, madeBy});
    else if (known->madeBy != madeBy)
        known->several = true;
    if (!m_gather.isActive())
        m_gather.start();
}

void ChangeListener::flush()
{
    const QList<Pending> pending = std::exchange(m_pending, {});
    for (const Pending &p : pending)
        emit tableChanged(p.table, p.several ? nullptr : p.madeBy.data());
}
