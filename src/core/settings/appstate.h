#pragma once

#include "core/settings/settingkeys.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <array>
#include <initializer_list>
#include <memory>

class ChangeListener;
class IniStore;

// What the windows share, without any window: the settings held in memory (the frame's
// values of SettingKeys), the language and the data folder. The frame owns one and hands it
// to every window it opens. A value changed through set() is announced by changed(), to
// which every window that shows it listens.
class AppState : public QObject
{
    Q_OBJECT

public:
    AppState();
    ~AppState() override;

    IniStore &store() const { return *m_store; }

    // The connection the windows work on: the program's own, or another one where a
    // second station runs in the same process. One that could not be opened is tried again
    // (see Database::ensureOpen()), which raises why it still cannot be.
    QString connectionName;
    QSqlDatabase database() const;
    // What changes in that database: the windows' own saves and, on a server, what the
    // other stations change. One that only passes on the windows' saves until a server's
    // is set. The state owns it.
    ChangeListener *changeListener() const { return m_changes.get(); }
    void setChangeListener(std::unique_ptr<ChangeListener> listener);

    QString DataFolder;
    QString IniFileName;

    // The frame's values, each as its key's type; see SettingKeys for what they mean.
    int number(SettingKeys::Key key) const { return m_values[key].toInt(); }
    QString text(SettingKeys::Key key) const { return m_values[key].toString(); }
    bool isOn(SettingKeys::Key key) const { return m_values[key].toBool(); }
    // Emits changed(key) when the value is another than before.
    void set(SettingKeys::Key key, int value) { setValue(key, value); }
    void set(SettingKeys::Key key, const QString &value) { setValue(key, value); }
    void set(SettingKeys::Key key, bool value) { setValue(key, value); }
    void set(SettingKeys::Key key, const char *) = delete; // would be taken for a bool
    // Several values at once: changed() is emitted once all of them are in, so that a
    // window that shows more than one of them is not left half updated in between.
    struct Change
    {
        SettingKeys::Key key;
        QVariant value;
    };
    void set(std::initializer_list<Change> changes);

    // Reads every key of the frame's section. An invalid number raises AppError, and the
    // keys after it keep their values. The keys written only once used are read first: they
    // cannot fail, and a bad number among the others must not lose them.
    void readSettings(const IniStore &store);
    void writeSettings(IniStore &store) const;

signals:
    void changed(SettingKeys::Key key);

private:
    bool assign(SettingKeys::Key key, const QVariant &value); // true when it changed
    void setValue(SettingKeys::Key key, const QVariant &value);

    std::unique_ptr<IniStore> m_store;
    std::unique_ptr<ChangeListener> m_changes;
    std::array<QVariant, SettingKeys::KeyCount> m_values;
};
