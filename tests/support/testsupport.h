#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace TestSupport {

// A fresh database with the program's schema in a temporary file, opened as the
// program's connection. dir must outlive the use of the database.
QSqlDatabase createDatabase(const QString &dir);

// Creates the file path with the program's schema (data/schema.sql and the tables added
// since) and hands a connection to it to fill (for fixture rows); the connection is closed
// and removed afterwards.
void createDatabaseFile(const QString &path, const std::function<void(QSqlDatabase &)> &fill = {});

// The same with data/schema.sql alone, as an earlier build made the file.
void createOlderDatabaseFile(const QString &path, const std::function<void(QSqlDatabase &)> &fill = {});

// Five recipes in T_Farben (Delta, Alpha, Echo, Bravo, Charlie), deliberately inserted
// out of name order; the table is emptied first.
void fillFiveRecipes(QSqlDatabase &db);

// "Grün 2K", 010 and 020 in 71 and 29 parts of 100, ink system 2K, in T_Farben and in
// T_FarbenEigen alike: the recipe the scale's and the log's windows pour.
void fillGreen2K(QSqlDatabase &db);

// count meshes "Gewebe 00", "Gewebe 01" ... (numbers digits wide) in T_Farbverbrauch,
// area 1 and consumption equal to the number; the table is emptied first.
void fillMeshes(QSqlDatabase &db, int count, int digits);

// The schema text from the source tree.
QString schemaSql();

// The rows sql reads from db, each as "label|cell|cell...", a cell as its storage class and
// value ("2:12.5", doubles to the last bit), so that two reads compare cell by cell.
QStringList storedRows(const QSqlDatabase &db, const QString &label, const QString &sql);

// Marks the file's format as newer than SQLite may write: SQLite still reads it but refuses
// every change, whoever runs the test (root ignores permission bits, not this).
void markFormatReadOnly(const QString &path);

// Another program's write transaction on a database file, on its own thread: begins with
// beginSql ("BEGIN IMMEDIATE" or "BEGIN EXCLUSIVE"), inserts a 1K recipe named marker,
// and commits after holdMs or on release(), whichever comes first. The constructor
// returns once the lock is held.
class ForeignWriter
{
public:
    ForeignWriter(const QString &path, const QString &beginSql, const QString &marker, int holdMs);
    ~ForeignWriter();

    // Whether the transaction was begun and the row inserted.
    bool holding() const { return m_holding; }
    // Commits now (if still holding) and waits for the thread; returns whether the commit worked.
    bool release();

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
    bool m_holding = false;
    bool m_committed = false;
};

// A place a job may name for its output that cannot take it: an existing folder, a file
// made immutable (chattr +i, which binds root too), a device that takes no data
// (/dev/full), a file in a folder that is not there. Folder and file hold an old file, so
// that a test can check it is left byte for byte.
class UnwritableTarget
{
public:
    static QStringList kinds(); // "folder", "immutable file", "/dev/full", "missing folder"

    // Sets the kind up in dir (which must exist).
    UnwritableTarget(const QString &kind, const QString &dir);
    ~UnwritableTarget(); // takes the immutable flag off again
    UnwritableTarget(const UnwritableTarget &) = delete;
    UnwritableTarget &operator=(const UnwritableTarget &) = delete;

    // False when the file system or the user may not make a file immutable.
    bool available() const { return m_available; }
    QString path() const { return m_path; }
    // Empty when the target, its old file and its folder's entries are as they were;
    // otherwise what changed.
    QString changes() const;

private:
    QString snapshot() const;

    QString m_kind;
    QString m_path;
    bool m_available = true;
    QString m_before;
};

} // namespace TestSupport
