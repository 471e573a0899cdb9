#pragma once

#include "core/settings/settingkeys.h"
#include "core/text/messages.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

class LineImporter;

// The kinds of file the program imports. What differs between them is written here once;
// the import windows, the command line and the fuzz targets take it from here, so a new
// kind is a new row.
struct ImportKind
{
    enum class Id { Recipes, Consumption, Prices };

    Id id;
    QString table;               // the table its lines go into
    QString commandLineName;     // its command ("import-prices")
    const char *commandLineHelp; // that command's help, untranslated (context VelmoraCli)
    QString windowName;          // its window's placement is kept under it
    SettingKeys::Key path;       // the path its window remembers
    Messages::Key fileMissing;   // %1: the path
    Messages::Key reading;       // %1: line number, %2: line count
    Messages::Key done;          //
    std::function<std::unique_ptr<LineImporter>(const QSqlDatabase &)> importer;

    // Every kind, in the order the command line's help names them.
    static const QList<ImportKind> &all();
    static const ImportKind &of(Id id);
    // The kind whose command is name; nullptr for any other name.
    static const ImportKind *byCommand(const QString &name);
};
