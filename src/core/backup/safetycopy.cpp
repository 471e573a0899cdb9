#include "core/backup/safetycopy.h"

#include "core/backup/rotation.h"
#include "core/database/database.h"
#include "core/database/databasecopy.h"
#include "core/schema/tables.h"
#include "core/settings/backupsettings.h"
#include "core/settings/inistore.h"
#include "core/settings/provisioning.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "core/text/messages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QTemporaryFile>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace SafetyCopy {

namespace {

struct ReasonEntry
{
    Reason reason;
    const char *code;
    const char *text;
};

constexpr ReasonEntry kReasons[] = {
    {Reason::Daily, "taeglich", QT_TRANSLATE_NOOP("SafetyCopy", "Tägliche Sicherung")},
    {Reason::Manual, "von-hand", QT_TRANSLATE_NOOP("SafetyCopy", "Von Hand angelegt")},
    {Reason::PurgeRecipes, "vor-loeschen-rezepturen",
     QT_TRANSLATE_NOOP("SafetyCopy", "Vor dem Löschen der Rezepturen")},
    {Reason::PurgeConsumption, "vor-loeschen-farbverbrauch",
     QT_TRANSLATE_NOOP("SafetyCopy", "Vor dem Löschen des Farbverbrauchs")},
    {Reason::ImportRecipes, "vor-import-rezepturen",
     QT_TRANSLATE_NOOP("SafetyCopy", "Vor dem Import von Rezepturen")},
    {Reason::ImportConsumption, "vor-import-farbverbrauch",
     QT_TRANSLATE_NOOP("SafetyCopy", "Vor dem Import des Farbverbrauchs")},
    {Reason::ImportPrices, "vor-import-preise", QT_TRANSLATE_NOOP("SafetyCopy", "Vor dem Import der Preise")},
    {Reason::Restore, "vor-wiederherstellung", QT_TRANSLATE_NOOP("SafetyCopy", "Vor dem Wiederherstellen")},
    {Reason::CopyInto, "vor-kopie", QT_TRANSLATE_NOOP("SafetyCopy", "Vor dem Kopieren in die Datenbank")},
};

const ReasonEntry &entryOf(Reason reason)
{
    for (const ReasonEntry &e : kReasons)
        if (e.reason == reason)
            return e;
    return kReasons[1];
}

QString tr(const char *text)
{
    return QCoreApplication::translate("SafetyCopy", text);
}

const QString kFolderName = QStringLiteral("Sicherungen");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

// Why a file could not be written, for the errors a shop meets in words of its own.
QString systemReason(int error, const QString &folder)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return tr("Der Datenträger ist voll.");
    case EROFS:
    case EACCES:
    case EPERM:
        return tr("Der Ordner %1 ist schreibgeschützt.").arg(QDir::toNativeSeparators(folder));
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Flushes a written file, or a folder's entries, to the disk; false with errno set when
// the disk refuses.
bool syncToDisk(const QString &path, bool folder)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// The pages of the SQLite database source into the new, empty file temp, in one step, so
// that the copy is one consistent state of it. A lock another program holds is waited for
// as long as a statement waits.
void backupFile(sqlite3 *source, const QString &temp, const QString &folder)
{
    sqlite3 *dest = nullptr;
    QString failure;
    int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &dest,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // The copy is synced as a whole before it gets its name: a journal would only
        // double the writing.
        sqlite3_exec(dest, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        if (sqlite3_backup *backup = sqlite3_backup_init(dest, "main", source, "main")) {
            QDeadlineTimer wait(Database::defaultBusyTimeoutMs);
            while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                if (wait.hasExpired())
                    break;
                QThread::msleep(20);
            }
            // Finishing reports a fault of the writing, but not a lock that outlasted the wait.
            const int finished = sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE)
                rc = finished;
        } else {
            rc = sqlite3_errcode(dest);
        }
    }
    const int error = dest ? sqlite3_system_errno(dest) : 0;
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            failure = tr("Die Datenbank ist von einem anderen Programm gesperrt.");
        else if (rc == SQLITE_FULL)
            failure = tr("Der Datenträger ist voll.");
        else if (error != 0)
            failure = systemReason(error, folder);
        else
            failure = QString::fromUtf8(dest ? sqlite3_errmsg(dest) : sqlite3_errstr(rc));
    }
    sqlite3_close(dest);
    if (!failure.isEmpty())
        throw AppError(failure);
}

// A server's database into the new, empty file temp through the database copy: one
// snapshot of its tables, which a station may read like any of its windows does.
void copyServer(const QSqlDatabase &source, const QString &temp)
{
    // The database copy wants tables to write into: the file is made anew with them.
    QFile::remove(temp);
    Database::createFile(temp);
    const QString name = QStringLiteral("velmora-safety-copy-%1").arg(quintptr(QThread::currentThreadId()));
    try {
        {
            QSqlDatabase target = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            target.setDatabaseName(temp);
            if (!target.open())
                throw Sql::failure(target.lastError());
            Sql::exec(target, QStringLiteral("PRAGMA journal_mode=OFF"));
            Sql::exec(target, QStringLiteral("PRAGMA synchronous=OFF"));
            DatabaseCopy::copy(source, target);
        }
        Database::close(name);
    } catch (const AppError &) {
        Database::close(name);
        throw;
    }
}

} // namespace

QString reasonCode(Reason reason)
{
    return QLatin1String(entryOf(reason).code);
}

std::optional<Reason> reasonOf(const QString &code)
{
    for (const ReasonEntry &e : kReasons)
        if (code == QLatin1String(e.code))
            return e.reason;
    return std::nullopt;
}

QString reasonText(Reason reason)
{
    return tr(entryOf(reason).text);
}

QString timeText(const QDateTime &made)
{
    // The format is the translator's: each language writes dates its own way.
    return made.toString(tr("dd.MM.yyyy HH:mm:ss"));
}

QString sizeText(qint64 bytes)
{
    const qint64 kib = (bytes + 1023) / 1024;
    return kib < 10 * 1024 ? tr("%1 KB").arg(kib) : tr("%1 MB").arg((kib + 1023) / 1024);
}

Reason purgeOf(const QString &table)
{
    return table == Tables::consumption().name ? Reason::PurgeConsumption : Reason::PurgeRecipes;
}

Reason importOf(const QString &table)
{
    if (table == Tables::consumption().name)
        return Reason::ImportConsumption;
    if (table == Tables::prices().name)
        return Reason::ImportPrices;
    return Reason::ImportRecipes;
}

QString folderOf(const QSqlDatabase &db)
{
    if (Sql::backendOf(db) == Sql::Backend::PostgreSQL)
        return QDir(Provisioning::dataFolder()).filePath(kFolderName);
    sqlite3 *h = Sql::handle(db);
    const char *file = h ? sqlite3_db_filename(h, "main") : nullptr;
    if (!file || !*file)
        return {};
    return QFileInfo(QFile::decodeName(file)).absoluteDir().filePath(kFolderName);
}

bool Copy::operator<(const Copy &other) const
{
    return made != other.made ? made < other.made : sequence < other.sequence;
}

QString fileName(const QDateTime &made, Reason reason, int sequence)
{
    QString name = QStringLiteral("Velmora_%1_%2").arg(made.toString(kDateTimeFormat), reasonCode(reason));
    if (sequence > 1)
        name += QStringLiteral("_%1").arg(sequence);
    return name + QStringLiteral(".db");
}

// Read by hand: the daily check runs at every start, and a pattern there would bring in the
// regular expression engine for one file name.
std::optional<Copy> parse(const QString &fileName)
{
    // Velmora_<yyyy-MM-dd_HH-mm-ss>_<reason>[_<sequence>].db
    static const QLatin1String prefix("Velmora_"), suffix(".db");
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype stampLength = kDateTimeFormat.size();
    if (!fileName.startsWith(prefix) || !fileName.endsWith(suffix) ||
        fileName.size() < prefix.size() + stampLength + 2 + suffix.size())
        return std::nullopt;
    const QStringView stamp = QStringView(fileName).mid(prefix.size(), stampLength);
    for (qsizetype i = 0; i < stampLength; ++i) {
        const QChar c = stamp[i], shape = kDateTimeFormat[i];
        const bool digitWanted = shape.isLetter();
        if (digitWanted ? !isDigit(c) : c != shape)
            return std::nullopt;
    }
    if (fileName[prefix.size() + stampLength] != u'_')
        return std::nullopt;
    QStringView rest = QStringView(fileName).mid(prefix.size() + stampLength + 1);
    rest.chop(suffix.size());
    int sequence = 1;
    if (const qsizetype bar = rest.lastIndexOf(u'_'); bar >= 0) {
        const QStringView number = rest.mid(bar + 1);
        if (number.isEmpty() || !std::all_of(number.begin(), number.end(), isDigit))
            return std::nullopt;
        sequence = number.toInt();
        rest = rest.left(bar);
    }
    if (rest.isEmpty() ||
        !std::all_of(rest.begin(), rest.end(), [](QChar c) { return (c >= u'a' && c <= u'z') || c == u'-'; }))
        return std::nullopt;
    const std::optional<Reason> reason = reasonOf(rest.toString());
    const QDateTime made = QDateTime::fromString(stamp.toString(), kDateTimeFormat);
    if (!reason || !made.isValid())
        return std::nullopt;
    Copy c;
    c.made = made;
    c.reason = *reason;
    c.sequence = sequence;
    return c;
}

QList<Copy> list(const QString &folder)
{
    QList<Copy> copies;
    if (folder.isEmpty())
        return copies;
    // Every file, and the names sorted out here (a name filter is a pattern too).
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &f : files) {
        std::optional<Copy> c = parse(f.fileName());
        if (!c)
            continue;
        c->path = f.absoluteFilePath();
        c->size = f.size();
        copies << *c;
    }
    std::sort(copies.begin(), copies.end(), [](const Copy &a, const Copy &b) { return b < a; });
    return copies;
}

bool hasCopy(const QString &folder, Reason reason, QDate date)
{
    const QList<Copy> copies = list(folder);
    return std::any_of(copies.begin(), copies.end(),
                       [&](const Copy &c) { return c.reason == reason && c.made.date() == date; });
}

void write(const QSqlDatabase &db, const QString &target)
{
    Sql::requireOpen(db);
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const auto failure = [&target](const QString &reason) {
        return AppError(tr("Die Sicherung %1 kann nicht angelegt werden: %2")
                            .arg(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()), reason));
    };
    if (info.exists())
        throw failure(tr("Die Datei ist schon vorhanden."));
    if (!QDir().mkpath(folder))
        throw failure(tr("Der Ordner %1 kann nicht angelegt werden.").arg(QDir::toNativeSeparators(folder)));

    QString temp;
    {
        // Hidden and unique: never listed, and two programs copying at once do not meet.
        QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".Velmora_XXXXXX.part")));
        file.setAutoRemove(false);
        if (!file.open())
            throw failure(!QFileInfo(folder).isWritable() ? systemReason(EACCES, folder)
                                                          : file.errorString());
        temp = file.fileName();
    }
    const auto dropTemp = [&temp] {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
    };
    try {
        if (Sql::backendOf(db) == Sql::Backend::PostgreSQL)
            copyServer(db, temp);
        else
            backupFile(Sql::handle(db), temp, folder);
        if (!syncToDisk(temp, false))
            throw AppError(systemReason(errno, folder));
        // Never over another file: the name is taken only by a complete copy.
        QFile file(temp);
        if (!file.rename(target))
            throw AppError(info.exists() ? tr("Die Datei ist schon vorhanden.") : file.errorString());
        syncToDisk(folder, true);
    } catch (const AppError &e) {
        dropTemp();
        throw failure(e.text());
    }
}

QString make(const QSqlDatabase &db, Reason reason, const QDateTime &now)
{
    const QString folder = folderOf(db);
    if (folder.isEmpty())
        throw AppError(
            tr("Die Datenbank liegt in keiner Datei; es gibt keinen Ordner für ihre Sicherungen."));
    QDateTime made = now.toLocalTime();
    made.setTime(QTime(made.time().hour(), made.time().minute(), made.time().second()));
    // Copies of the same second are numbered whatever their reason, so that the list
    // knows their order.
    int sequence = 1;
    for (const Copy &c : list(folder))
        if (c.made == made)
            sequence = std::max(sequence, c.sequence + 1);
    QString path = QDir(folder).filePath(fileName(made, reason, sequence));
    while (QFileInfo::exists(path))
        path = QDir(folder).filePath(fileName(made, reason, ++sequence));
    write(db, path);

    // A setting that cannot be read removes nothing: keeping too much loses nothing.
    BackupSettings settings;
    try {
        settings.read(*IniStore::readOnly(Provisioning::iniFile(Provisioning::dataFolder())));
        Rotation::rotate(folder, {settings.newest(), settings.days()}, made);
    } catch (const AppError &) {
    }
    return path;
}

QString beforeChange(const QSqlDatabase &db, Reason reason)
{
    // A database that takes no change loses nothing: the step then fails with its own words.
    if (Sql::backendOf(db) == Sql::Backend::None || folderOf(db).isEmpty() || Database::isReadOnly(db))
        return {};
    try {
        return make(db, reason);
    } catch (const AppError &e) {
        Messages::Key said = Messages::Key::MsgBackupNotImported;
        switch (reason) {
        case Reason::PurgeRecipes:
        case Reason::PurgeConsumption:
            said = Messages::Key::MsgBackupNotPurged;
            break;
        case Reason::Restore:
            said = Messages::Key::MsgBackupNotRestored;
            break;
        case Reason::CopyInto:
            said = Messages::Key::MsgBackupNotCopied;
            break;
        default:
            break;
        }
        throw AppError(Messages::text(said, e.text()));
    }
}

} // namespace SafetyCopy
