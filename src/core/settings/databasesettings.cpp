/*
 * Holds the [Datenbank] keys as plain strings and turns them into a driver choice and a libpq
 * connection string. read() and write() walk one table of key and member-pointer pairs, so the
 * three keys move the same way in both directions. conninfo() checks the driver first, then
 * prefers Verbindung, falls back to a service= string built from Dienst, and refuses given text
 * that holds a password or that Database cannot read.
 */
#include "core/settings/databasesettings.h"

#include "core/database/database.h"

#include "core/settings/inistore.h"
#include "core/settings/settingkeys.h"
#include "core/text/apperror.h"

#include <QCoreApplication>

namespace {

struct Field
{
    SettingKeys::Key key;
    QString DatabaseSettings::*member;
};
// Adding a pair here is enough for both read() and write() to handle that key.
constexpr Field kFields[] = {
    {SettingKeys::Treiber, &DatabaseSettings::Treiber},
    {SettingKeys::Dienst, &DatabaseSettings::Dienst},
    {SettingKeys::Verbindung, &DatabaseSettings::Verbindung},
};

QString tr(const char *text)
{
    return QCoreApplication::translate("DatabaseSettings", text);
}

AppError passwordRefused()
{
    return AppError(tr("Die Verbindung in den Einstellungen (Abschnitt [Datenbank], Schlüssel Verbindung) "
                       "enthält ein Passwort. Passwörter gehören in die Datei .pgpass oder pg_service.conf, "
                       "nicht in die Einstellungen; diese Verbindung wird nicht verwendet."));
}

} // namespace

QString DatabaseSettings::section()
{
    return QString::fromUtf8(SettingKeys::Section::Database);
}

DatabaseSettings::Driver DatabaseSettings::driver() const
{
    const QString name = Treiber.trimmed();
    // Compared trimmed and without regard to case, so " qpsql " gives Server; empty gives Local,
    // as does a file without the section.
    if (name.isEmpty() || name.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0)
        return Driver::Local;
    if (name.compare(QLatin1String("QPSQL"), Qt::CaseInsensitive) == 0)
        return Driver::Server;
    return Driver::Unknown;
}

QString DatabaseSettings::conninfo() const
{
    // Checked first, so a misspelled Treiber is reported even when neither Verbindung nor Dienst
    // is given.
    if (driver() == Driver::Unknown)
        throw AppError(tr("Der Datenbanktreiber \"%1\" in den Einstellungen ist unbekannt (Abschnitt "
                          "[Datenbank], Schlüssel Treiber); möglich sind QSQLITE und QPSQL.")
                           .arg(Treiber.trimmed()));
    const QString given = Verbindung.trimmed();
    if (given.isEmpty()) {
        const QString service = Dienst.trimmed();
        return service.isEmpty() ? QString() : QStringLiteral("service=") + Database::conninfoValue(service);
    }
    // The password check comes before the readability check, so such text is refused for its
    // password rather than for how it reads.
    if (Database::holdsPassword(given))
        throw passwordRefused();
    if (const QString reason = Database::unreadableReason(given); !reason.isEmpty())
        throw AppError(tr("Die Verbindung in den Einstellungen (Abschnitt [Datenbank], Schlüssel "
                          "Verbindung) kann nicht gelesen werden: %1")
                           .arg(reason));
    return given;
}

void DatabaseSettings::read(const IniStore &store)
{
    for (const Field &f : kFields)
        this->*f.member = SettingKeys::read(store, f.key).toString();
}

void DatabaseSettings::write(IniStore &store) const
{
    for (const Field &f : kFields)
        SettingKeys::write(store, f.key, this->*f.member);
}
