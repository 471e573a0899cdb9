#pragma once

#include "core/database/database.h"

#include <QString>

#include <optional>

// What a run decides before it does anything else: where the user's data folder and
// settings are, which database it works on and which language it speaks. The frame and the
// command line both decide through it; each tells its user in its own way. The settings
// are only read here: they may be those of a program already running.
class Startup
{
public:
    // The per-user data folder (see Provisioning::dataFolder()).
    Startup();
    explicit Startup(const QString &dataFolder);

    QString dataFolder() const { return m_dataFolder; }
    QString iniFile() const;
    // The station's own database file in the data folder.
    QString localDatabase() const;

    // The language chosen in the program, -1 when none was chosen or the stored value is no
    // number (the program starts in German then).
    int storedLanguage() const;
    // The language of code (as --lang takes it) when one is given, else the stored one;
    // nothing for a code the program does not speak.
    std::optional<int> language(const QString &code) const;

    // Whether the settings name another database than the station's own file ([Datenbank]).
    bool namesServer() const;
    // The database the settings choose: the server they name, else the local file. Raises
    // AppError with the reason when they name a server in a way that cannot be used (an
    // unknown driver, a connection that cannot be read or holds a password).
    Database::Location database() const;

private:
    QString m_dataFolder;
};
