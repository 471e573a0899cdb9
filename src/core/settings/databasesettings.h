#pragma once

#include <QString>

class IniStore;

// The section [Datenbank] of the settings: which database the program works on. Without it,
// or with Treiber=QSQLITE, the local file in the data folder; with Treiber=QPSQL a
// PostgreSQL server that several mixing stations share, named by a service of libpq's
// pg_service.conf (Dienst) or by a whole libpq connection string (Verbindung, which takes
// precedence). The settings never hold a password: libpq finds it in .pgpass or the
// service file.
struct DatabaseSettings
{
    static QString section(); // "Datenbank"

    QString Treiber;
    QString Dienst;
    QString Verbindung;

    enum class Driver { Local, Server, Unknown };
    // Treiber without regard to case and blanks; missing or empty is the local file.
    Driver driver() const;

    // The libpq connection string of the server: Verbindung as it stands, else the service
    // Dienst names, else empty (libpq's own defaults, PGSERVICE among them). Raises AppError
    // with the reason when the settings cannot be used: an unknown driver, a Verbindung that
    // libpq cannot read, or one that holds a password.
    QString conninfo() const;

    void read(const IniStore &store);
    // Writes the keys that are set, and a key the file already has; a key that is neither
    // set nor in the file stays out of it, and a value that reads the same is left as written.
    void write(IniStore &store) const;
};
