#include "core/database/changelistener.h"

#include "core/database/database.h"
#include "core/database/serverschema.h"
#include "core/schema/tables.h"
#include "core/sql/backend.h"
#include "core/sql/sql.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QSqlDatabase>

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace {

std::atomic<int> g_listeners{0};

// A connection attempt that may take its time, going on only when its socket is ready.
constexpr qint64 kProbePatienceMs = 30000;

void ignoreNotice(void *, const char *)
{
    // The server's word on cutting the connection is no news for anyone: the listener
    // finds out by itself and comes back.
}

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
        std::vector<const char *> keywords;
        std::vector<const char *> values;
        for (const auto &[keyword, value] : params) {
            keywords.push_back(keyword.constData());
            values.push_back(value.constData());
        }
        keywords.push_back(nullptr);
        values.push_back(nullptr);
        m_conn = PQconnectStartParams(keywords.data(), values.data(), 0);
        // libpq's first step is always a write: the connect itself.
        if (m_conn && PQstatus(m_conn) != CONNECTION_BAD)
            waitFor(QSocketNotifier::Write);
        else
            finishLater(false);
    }

    ~Probe() override
    {
        m_notifier.reset();
        if (m_conn)
            PQfinish(m_conn);
    }

    qint64 age() const { return m_age.elapsed(); }

private:
    void waitFor(QSocketNotifier::Type type)
    {
        m_notifier = std::make_unique<QSocketNotifier>(PQsocket(m_conn), type);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { poll(); });
    }

    void poll()
    {
        if (m_finished)
            return;
        switch (PQconnectPoll(m_conn)) {
        case PGRES_POLLING_READING:
            waitFor(QSocketNotifier::Read);
            break;
        case PGRES_POLLING_WRITING:
            waitFor(QSocketNotifier::Write);
            break;
        case PGRES_POLLING_OK:
            finishLater(true);
            break;
        default:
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

    PGconn *m_conn = nullptr;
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
    if (PGconn *handle = Sql::postgresHandle(db)) {
        if (PQconninfoOption *options = PQconninfo(handle)) {
            for (const PQconninfoOption *o = options; o->keyword; ++o)
                if (o->val)
                    m_params.append({QByteArray(o->keyword), QByteArray(o->val)});
            PQconninfoFree(options);
        }
    }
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
    const PGconn *handle = Sql::postgresHandle(QSqlDatabase::database(m_name, false));
    return handle ? PQbackendPID(handle) : -1;
}

bool ChangeListener::listen()
{
    bool subscribed = false;
    {
        QSqlDatabase own = QSqlDatabase::cloneDatabase(m_stationName, m_name);
        subscribed = own.open() && own.driver()->subscribeToNotification(ServerSchema::changeChannel());
        if (subscribed) {
            PQsetNoticeProcessor(Sql::postgresHandle(own), ignoreNotice, nullptr);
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
    const PGconn *handle = Sql::postgresHandle(own);
    return !own.isOpen() || !handle || PQstatus(handle) != CONNECTION_OK;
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
    if (PGconn *handle = Sql::postgresHandle(Database::connection(m_stationName)))
        if (const int pid = PQbackendPID(handle); pid > 0)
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
