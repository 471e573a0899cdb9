#include "core/settings/appstate.h"

#include "core/data/changelistener.h"
#include "core/data/database.h"
#include "core/settings/inistore.h"

namespace {
const QString kImportFileGrundfarben = QStringLiteral("ImportFileGrundfarben");
// The options of the mixing bench: new keys of their own, absent until first used.
struct BenchOption
{
    const char *key;
    bool AppState::*member;
};
constexpr BenchOption kBenchOptions[] = {
    {"Waagenwerte anzeigen", &AppState::WaagenwerteAnzeigen},
    {"Kosten anzeigen", &AppState::KostenAnzeigen},
};
} // namespace

AppState::AppState()
    : connectionName(Database::connectionName()), m_store(std::make_unique<IniStore>()),
      m_changes(std::make_unique<ChangeListener>(QSqlDatabase()))
{
}

AppState::~AppState() = default;

QSqlDatabase AppState::database() const
{
    return Database::ensureOpen(connectionName);
}

void AppState::setChangeListener(std::unique_ptr<ChangeListener> listener)
{
    m_changes = std::move(listener);
}

const AppState::Setting (&AppState::settings())[4]
{
    static const Setting table[4] = {
        {"Menge Startwert", &AppState::MengeStartwert, 0},
        {"ImportFileRezeptur", &AppState::ImportFileRezeptur},
        {"ImportFileFarbverbrauch", &AppState::ImportFileFarbverbrauch},
        {"Sprache", &AppState::languageIndex, -1},
    };
    return table;
}

void AppState::readSettings(const IniStore &store, const QString &group)
{
    for (const BenchOption &o : kBenchOptions)
        this->*o.member = store.readBool(group + QString::fromUtf8(o.key), false);
    ImportFileGrundfarben = store.readString(group + kImportFileGrundfarben);
    for (const Setting &s : settings()) {
        const QString path = group + QString::fromUtf8(s.key);
        if (const auto *number = std::get_if<int AppState::*>(&s.member))
            this->*(*number) = store.readInteger(path, s.defaultNumber);
        else
            this->*std::get<QString AppState::*>(s.member) = store.readString(path);
    }
}

void AppState::writeSettings(IniStore &store, const QString &group) const
{
    for (const Setting &s : settings()) {
        const QString path = group + QString::fromUtf8(s.key);
        if (const auto *number = std::get_if<int AppState::*>(&s.member))
            store.writeInteger(path, this->*(*number));
        else
            store.writeString(path, this->*std::get<QString AppState::*>(s.member));
    }
    for (const BenchOption &o : kBenchOptions) {
        const QString path = group + QString::fromUtf8(o.key);
        if (this->*o.member || store.valueExists(path))
            store.writeBool(path, this->*o.member);
    }
    const QString pricePath = group + kImportFileGrundfarben;
    if (!ImportFileGrundfarben.isEmpty() || store.valueExists(pricePath))
        store.writeString(pricePath, ImportFileGrundfarben);
}
