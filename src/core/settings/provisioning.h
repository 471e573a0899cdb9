#pragma once

#include <QString>

// The first start: the per-user data folder and the database copied into it.
namespace Provisioning {

// $XDG_DATA_HOME/Velmora (usually ~/.local/share/Velmora); %APPDATA%\Velmora on Windows.
QString dataFolder();

// Creates dataFolder with its parents (on a fresh account ~/.local/share may not exist
// yet) and copies the starter database "Velmora.db" from programFolder into it when it has
// none; an existing database is never replaced. Returns the database's path. A copy that
// fails raises AppError and leaves no half-written database behind.
QString provideDatabase(const QString &dataFolder, const QString &programFolder);

// The settings file beside the database.
QString iniFile(const QString &dataFolder);

} // namespace Provisioning
