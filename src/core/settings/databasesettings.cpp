#include "core/settings/databasesettings.h"

#include "core/data/database.h"

#include "core/settings/inistore.h"
#include "core/text/apperror.h"

#include <QCoreApplication>

namespace {

const char *const kKeys[] = {"Treiber", "Dienst", "Verbindung"};

QString path(const char *key)
{
    return DatabaseSettings::section() + QLatin1Char('\\') + QLatin1String(key);
}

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
    return QStringLiteral("Datenbank");
}

DatabaseSettings::Driver DatabaseSettings::driver() const
{
    const QString name = Treiber.trimmed();
    if (name.isEmpty() || name.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0)
        return Driver::Local;
    if (name.compare(QLatin1String("QPSQL"), Qt::CaseInsensitive) == 0)
        return Driver::Server;
    return Driver::Unknown;
}

QString DatabaseSettings::conninfo() const
{
    if (driver() == Driver::Unknown)
        throw AppError(tr("Der Datenbanktreiber \"%1\" in den Einstellungen ist unbekannt (Abschnitt "
                          "[Datenbank], Schlüssel Treiber); möglich sind QSQLITE und QPSQL.")
                           .arg(Treiber.trimmed()));
    const QString given = Verbindung.trimmed();
    if (given.isEmpty()) {
        const QString service = Dienst.trimmed();
        return service.isEmpty() ? QString() : QStringLiteral("service=") + Database::conninfoValue(service);
    }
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
    QString *const members[] = {&Treiber, &Dienst, &Verbindung};
    for (size_t i = 0; i < std::size(kKeys); ++i)
        *members[i] = store.readString(path(kKeys[i]));
}

void DatabaseSettings::write(IniStore &store) const
{
    const QString *const members[] = {&Treiber, &Dienst, &Verbindung};
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const QString key = path(kKeys[i]);
        const QString &value = *members[i];
        const bool stored = store.valueExists(key);
        if ((!value.isEmpty() || stored) && (!stored || store.readString(key).trimmed() != value.trimmed()))
            store.writeString(key, value);
    }
}
