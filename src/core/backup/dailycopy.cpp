/*
 * Decides at start whether the day's safety copy is due and, if so, makes it on a thread of its
 * own. startIfDue checks the connection's backend, its copy folder and the folder's daily copies
 * for now's date. The constructor clones the connection on the thread, makes the copy, closes the
 * clone and queues finished back to the object's thread. The destructor joins that thread.
 */
#include "core/backup/dailycopy.h"

#include "core/backup/safetycopy.h"
#include "core/database/database.h"
#include "core/sql/sql.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>

DailyCopy *DailyCopy::startIfDue(const QString &connection, QObject *parent, const QDateTime &now)
{
    const QSqlDatabase db = Database::connection(connection);
    if (Sql::backendOf(db) == Sql::Backend::None)
        return nullptr;
    const QString folder = SafetyCopy::folderOf(db);
    if (folder.isEmpty() || SafetyCopy::hasCopy(folder, SafetyCopy::Reason::Daily, now.date()))
        return nullptr;
    return new DailyCopy(connection, now, parent);
}

DailyCopy::DailyCopy(const QString &connection, const QDateTime &now, QObject *parent) : QObject(parent)
{
    // The lambda reaches this object only through a queued call. The object stays valid while the
    // thread runs because the destructor waits for the thread before deleting it.
    m_thread = QThread::create([this, connection, now] {
        const QString name = QStringLiteral("velmora-daily-copy");
        QString path, error;
        try {
            {
                // The same database as the program's connection, opened anew on this thread.
                QSqlDatabase db = QSqlDatabase::cloneDatabase(connection, name);
                if (!db.open())
                    throw Sql::failure(db.lastError());
                // Doubles are read from a server's text to their last digit, as the program reads them.
                if (Sql::backendOf(db) == Sql::Backend::PostgreSQL)
                    Sql::exec(db, QStringLiteral("SET extra_float_digits = 3"));
                path = SafetyCopy::make(db, SafetyCopy::Reason::Daily, now);
            }
        } catch (const AppError &e) {
            error = e.text();
        }
        // This close sits outside the try so that the clone is removed on failure too. The inner
        // braces above release db first.
        Database::close(name);
        QMetaObject::invokeMethod(
            this, [this, path, error] { emit finished(path, error); }, Qt::QueuedConnection);
    });
    m_thread->start();
}

DailyCopy::~DailyCopy()
{
    m_thread->wait();
    delete m_thread;
}
