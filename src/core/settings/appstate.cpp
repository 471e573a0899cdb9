/*
 * Keeps the frame's setting values in a QVariant array indexed by key, seeded with defaults, and
 * announces each real change through changed(). Both setters go through assign(), which asserts
 * the type is kept and reports whether the value differed; the grouped set() emits only once all
 * values are stored. readSettings() and writeSettings() move only Frame-section keys between an
 * IniStore and the array.
 */
#include "core/settings/appstate.h"

#include "core/database/changelistener.h"
#include "core/database/database.h"
#include "core/settings/inistore.h"

#include <cstring>

namespace {

bool ofFrame(SettingKeys::Key key)
{
    return std::strcmp(SettingKeys::entry(key).section, SettingKeys::Section::Frame) == 0;
}

} // namespace

AppState::AppState()
    : connectionName(Database::connectionName()), m_store(std::make_unique<IniStore>()),
      m_changes(std::make_unique<ChangeListener>(QSqlDatabase()))
{
    // Every slot needs its key's type from the start, since assign() asserts each new value
    // against it.
    for (int k = 0; k < SettingKeys::KeyCount; ++k)
        m_values[k] = SettingKeys::defaultValue(SettingKeys::Key(k));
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

bool AppState::assign(SettingKeys::Key key, const QVariant &value)
{
    Q_ASSERT(value.metaType() == m_values[key].metaType());
    if (m_values[key] == value)
        return false;
    m_values[key] = value;
    return true;
}

void AppState::setValue(SettingKeys::Key key, const QVariant &value)
{
    if (assign(key, value))
        emit changed(key);
}

void AppState::set(std::initializer_list<Change> changes)
{
    QList<SettingKeys::Key> changedKeys;
    for (const Change &c : changes)
        if (assign(c.key, c.value))
            changedKeys << c.key;
    // A key listed twice with different values is announced twice; one set back to its current
    // value is not announced at all.
    for (SettingKeys::Key key : std::as_const(changedKeys))
        emit changed(key);
}

void AppState::readSettings(const IniStore &store)
{
    for (const bool onceUsed : {true, false})
        for (int k = 0; k < SettingKeys::KeyCount; ++k) {
            const auto key = SettingKeys::Key(k);
            // Each Frame key matches exactly one of the two passes, so it is read once.
            if (ofFrame(key) &&
                (SettingKeys::entry(key).written == SettingKeys::Written::OnceUsed) == onceUsed)
                setValue(key, SettingKeys::read(store, key));
        }
}

void AppState::writeSettings(IniStore &store) const
{
    for (int k = 0; k < SettingKeys::KeyCount; ++k)
        if (ofFrame(SettingKeys::Key(k)))
            SettingKeys::write(store, SettingKeys::Key(k), m_values[k]);
}
