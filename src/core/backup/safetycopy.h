#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Safety copies of the program's data: taken before every step that deletes or overwrites
// rows (a purge, an import, a restore, a copy into a database), once a day at the first
// start, and by hand. A copy is an SQLite file of the program in the folder "Sicherungen"
// beside the database file (on a server: in the station's data folder), named after when
// and why it was made ("Velmora_2024-05-17_14-03-22_vor-import-rezepturen.db"). It is
// written under a hidden temporary name and renamed once complete and on the disk, so that
// a copy cut off by a crash or a full disk is never listed.
namespace SafetyCopy {

enum class Reason {
    Daily,             // the first start of a day
    Manual,            // velmora-cli backup
    PurgeRecipes,      // the options window empties the standard recipes
    PurgeConsumption,  // ... or the consumption table
    ImportRecipes,     // an import run into its table
    ImportConsumption, //
    ImportPrices,      //
    Restore,           // the state a restore replaces
    CopyInto,          // velmora-cli copy-db into an existing file
};

// The reason as the file name holds it ("vor-import-rezepturen"), and back.
QString reasonCode(Reason reason);
std::optional<Reason> reasonOf(const QString &code);
// The reason in the language in force ("Vor dem Import von Rezepturen").
QString reasonText(Reason reason);

// When a copy was made, and its size, as the lists show them in the language in force.
QString timeText(const QDateTime &made);
QString sizeText(qint64 bytes);

// The reason of a purge or an import into table.
Reason purgeOf(const QString &table);
Reason importOf(const QString &table);

// The folder of db's copies: "Sicherungen" beside its file, or in the data folder for a
// server's database. Empty for a database without a file (in memory).
QString folderOf(const QSqlDatabase &db);

// One copy in a folder, as its name tells.
struct Copy
{
    QString path;
    QDateTime made;   // local time, to the second
    int sequence = 1; // a second copy of the same second is 2, and so on
    Reason reason = Reason::Manual;
    qint64 size = 0;

    // Oldest first: by the time made, then by sequence.
    bool operator<(const Copy &other) const;
};

// The file name of a copy made at made for reason (sequence 1 has no number).
QString fileName(const QDateTime &made, Reason reason, int sequence = 1);
// A copy's name read back; nothing for any other name.
std::optional<Copy> parse(const QString &fileName);

// The copies in folder, newest first. Files of other names, the temporary files of a copy
// being made or cut off, and folders are left out.
QList<Copy> list(const QString &folder);

// Whether folder holds a copy for reason made on date.
bool hasCopy(const QString &folder, Reason reason, QDate date);

// Writes every page of db into the new file target, consistent while the program goes on:
// SQLite's online backup from a file, the database copy from a server. target must not
// exist; it appears only once complete and synced to the disk. Raises AppError with the
// reason in words (a full disk, a write-protected folder); nothing is left behind then.
void write(const QSqlDatabase &db, const QString &target);

// A copy of db in folderOf(db) for reason, named after now, then the folder's copies
// rotated (see Rotation) as the settings in the data folder say. Returns its path. Raises
// AppError saying why the copy cannot be made.
QString make(const QSqlDatabase &db, Reason reason, const QDateTime &now = QDateTime::currentDateTime());

// Before a step that deletes or overwrites rows of db: make(db, reason). When the copy
// cannot be made, raises AppError with the reason and that the step is not taken, so the
// step that follows the call never runs without its copy. Nothing for a database without a
// file or connection, or one that refuses every change. Returns the copy's path (empty when
// none was needed).
QString beforeChange(const QSqlDatabase &db, Reason reason);

} // namespace SafetyCopy
