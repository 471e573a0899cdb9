#include "core/settings/backupsettings.h"

#include "core/settings/inistore.h"
#include "core/settings/settingkeys.h"
#include "core/text/apperror.h"

#include <QCoreApplication>

namespace {

// A whole number from minimum to a bound no shop needs more than; empty is def.
int number(const QString &given, const char *key, int minimum, int def)
{
    const QString text = given.trimmed();
    if (text.isEmpty())
        return def;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum || value > 100000)
        throw AppError(QCoreApplication::translate(
                           "BackupSettings", "Der Wert \"%1\" in den Einstellungen (Abschnitt [Sicherungen], "
                                             "Schlüssel %2) ist keine ganze Zahl ab %3.")
                           .arg(text, QLatin1String(key))
                           .arg(minimum));
    return value;
}

} // namespace

QString BackupSettings::section()
{
    return QString::fromUtf8(SettingKeys::Section::Backups);
}

int BackupSettings::newest() const
{
    // The copy just made is always kept: it is the one a slip right after needs.
    return number(Anzahl, "Anzahl", 1, defaultNewest());
}

int BackupSettings::days() const
{
    return number(Tage, "Tage", 0, defaultDays());
}

void BackupSettings::read(const IniStore &store)
{
    Anzahl = SettingKeys::read(store, SettingKeys::Anzahl).toString();
    Tage = SettingKeys::read(store, SettingKeys::Tage).toString();
}
