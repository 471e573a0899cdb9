#include "core/settings/appstate.h"

#include "core/settings/inistore.h"

namespace {
const QString kWaagenwerteAnzeigen = QStringLiteral("Waagenwerte anzeigen");
const QString kImportFileGrundfarben = QStringLiteral("ImportFileGrundfarben");
} // namespace

AppState::AppState() : m_store(std::make_unique<IniStore>())
{
}

AppState::~AppState() = default;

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
    WaagenwerteAnzeigen = store.readBool(group + kWaagenwerteAnzeigen, false);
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
    const QString path = group + kWaagenwerteAnzeigen;
    if (WaagenwerteAnzeigen || store.valueExists(path))
        store.writeBool(path, WaagenwerteAnzeigen);
    const QString pricePath = group + kImportFileGrundfarben;
    if (!ImportFileGrundfarben.isEmpty() || store.valueExists(pricePath))
        store.writeString(pricePath, ImportFileGrundfarben);
}
