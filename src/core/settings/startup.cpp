/*
 * Answers where the settings file and local database lie, which language to start in and which
 * database to open. It reads the file read-only and anew for each question. storedLanguage turns a
 * stored value that is not a number into -1, while errors from the database settings reach the
 * caller.
 */
#include "core/settings/startup.h"

#include "core/settings/databasesettings.h"
#include "core/settings/inistore.h"
#include "core/settings/provisioning.h"
#include "core/settings/settingkeys.h"
#include "core/text/apperror.h"
#include "core/text/languages.h"

namespace {

// Each call opens the file again, so namesServer and database each read it once.
DatabaseSettings databaseSettings(const QString &iniFile)
{
    DatabaseSettings chosen;
    chosen.read(*IniStore::readOnly(iniFile));
    return chosen;
}

} // namespace

Startup::Startup() : Startup(Provisioning::dataFolder())
{
}

Startup::Startup(const QString &dataFolder) : m_dataFolder(dataFolder)
{
}

QString Startup::iniFile() const
{
    return Provisioning::iniFile(m_dataFolder);
}

QString Startup::localDatabase() const
{
    return Provisioning::databaseFile(m_dataFolder);
}

int Startup::storedLanguage() const
{
    try {
        return SettingKeys::read(*IniStore::readOnly(iniFile()), SettingKeys::Sprache).toInt();
    } catch (const AppError &) {
        return -1;
    }
}

std::optional<int> Startup::language(const QString &code) const
{
    // An empty code gives the stored index, which may be -1; an unknown code gives nothing
    // instead.
    if (code.isEmpty())
        return storedLanguage();
    const int index = Languages::indexOf(code);
    return index < 0 ? std::nullopt : std::optional<int>(index);
}

bool Startup::namesServer() const
{
    return databaseSettings(iniFile()).driver() != DatabaseSettings::Driver::Local;
}

Database::Location Startup::database() const
{
    const DatabaseSettings chosen = databaseSettings(iniFile());
    // Any driver but the local one is a server reached through conninfo; otherwise the database
    // file in the data folder is used.
    if (chosen.driver() != DatabaseSettings::Driver::Local)
        return {Database::Location::Kind::Server, chosen.conninfo()};
    return {Database::Location::Kind::File, localDatabase()};
}
