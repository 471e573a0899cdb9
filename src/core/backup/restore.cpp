/*
 * Restores a safety copy into the live database. run refuses the file if it is the database
 * itself, or if the database is read-only or in a transaction. It then opens the copy under a
 * fixed connection name with the complete check and takes a safety copy of the present state.
 * Finally it replaces the rows: by SQLite's page backup on a file, or by the database copy on a
 * server. The source connection is closed on every path, and each table is announced to the
 * listener only after success.
 */
#include "core/backup/restore.h"

#include "core/backup/safetycopy.h"
#include "core/database/changelistener.h"
#include "core/database/database.h"
#include "core/database/databasecopy.h"
#include "core/schema/tables.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "core/text/messages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

namespace Restore {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Restore", text);
}

// The copy's pages over the database's, as one write transaction of SQLite: a crash
// midway leaves the journal, from which the next opening rolls the database back.
void overwriteFile(const QSqlDatabase &db, const QSqlDatabase &copy)
{
    sqlite3 *dest = Sql::handle(db);
    sqlite3 *source = Sql::handle(copy);
    sqlite3_backup *backup = sqlite3_backup_init(dest, "main", source, "main");
    if (!backup)
        throw Sql::Failure(sqlite3_errcode(dest),
                           Sql::errorText(sqlite3_errcode(dest), QString::fromUtf8(sqlite3_errmsg(dest))));
    // A step of -1 copies every page at once. A busy or locked database is retried every 20 ms
    // until the busy timeout runs out; after that rc stays SQLITE_BUSY or SQLITE_LOCKED and is
    // thrown below.
    int rc = SQLITE_OK;
    QDeadlineTimer wait(Database::defaultBusyTimeoutMs);
    while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (wait.hasExpired())
            break;
        QThread::msleep(20);
    }
    const int finished = sqlite3_backup_finish(backup);
    // SQLITE_DONE means every page was copied, so finish's code decides. Otherwise the step's own
    // code is kept and thrown.
    if (rc == SQLITE_DONE)
        rc = finished;
    if (rc != SQLITE_OK)
        throw Sql::Failure(rc, Sql::errorText(rc, QString::fromUtf8(sqlite3_errstr(rc))));
}

} // namespace

Result run(QSqlDatabase &db, const QString &path, ChangeListener *changes)
{
    Sql::requireOpen(db);
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const auto refused = [&shown](const QString &reason) {
        return AppError(Messages::text(Messages::Key::MsgRestoreRefused, shown, reason));
    };
    const bool onServer = Sql::backendOf(db) == Sql::Backend::PostgreSQL;
    if (!onServer) {
        const char *file = sqlite3_db_filename(Sql::handle(db), "main");
        // A database without a file has no name and skips this check. Both paths are compared in
        // canonical form, so a link to the database file is refused as well.
        if (file && *file &&
            QFileInfo(QFile::decodeName(file)).canonicalFilePath() == QFileInfo(path).canonicalFilePath())
            throw refused(tr("Die Datei ist die Datenbank selbst."));
    }
    if (Database::isReadOnly(db))
        throw refused(tr("Die Datenbank ist schreibgeschützt."));
    if (Sql::inTransaction(db))
        throw refused(tr("Die Datenbank ist mitten in einer Änderung."));

    const QString name = QStringLiteral("velmora-restore-source");
    Result result;
    try {
        QSqlDatabase copy;
        try {
            // Complete includes SQLite's integrity check, so a damaged file is refused here,
            // before any safety copy is taken.
            copy = BackupFile::open(path, name, BackupFile::Check::Complete);
            result.contents = BackupFile::contentsOf(copy);
        } catch (const AppError &e) {
            // Every reason BackupFile gives is wrapped in the refusal message that names the file.
            throw refused(e.text());
        }
        // Only once the copy is known to be whole: a refused file leaves nothing behind.
        result.before = SafetyCopy::beforeChange(db, SafetyCopy::Reason::Restore);
        try {
            if (onServer) {
                DatabaseCopy::copy(copy, db, {}, DatabaseCopy::Into::Replacing);
            } else {
                overwriteFile(db, copy);
                // A copy of an earlier build lacks the tables added since.
                Database::migrate(db);
            }
        } catch (const AppError &e) {
            // Rolled back: the database is as it was.
            throw refused(e.text());
        }
    } catch (...) {
        Database::close(name);
        throw;
    }
    Database::close(name);
    // Without a listener nothing is announced. With one, every table is announced, not only those
    // the copy held.
    if (changes)
        for (const Tables::Table &table : Tables::every())
            changes->changedHere(table.name);
    return result;
}

} // namespace Restore
