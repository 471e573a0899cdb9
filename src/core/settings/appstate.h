#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <variant>

class ChangeListener;
class IniStore;

// What the windows share, without any window: the settings held in memory, the default
// total, the remembered import paths, the language and the data folder. The frame owns
// one and hands it to every window it opens.
class AppState
{
public:
    AppState();
    ~AppState();
    AppState(const AppState &) = delete;
    AppState &operator=(const AppState &) = delete;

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
    // The default total of the recipe windows ("Menge Startwert").
    int MengeStartwert = 0;
    QString ImportFileRezeptur;
    QString ImportFileFarbverbrauch;
    // The price file last imported; written only once used, like WaagenwerteAnzeigen.
    QString ImportFileGrundfarben;
    // -1 until a language has been chosen, then 0 German, 1 English.
    int languageIndex = -1;
    // The recipe windows show the scale's reading after each component ("Waagenwerte
    // anzeigen"). Off by default, and written only once it has been on, so that a
    // settings file of a run that never used it stays as it was.
    bool WaagenwerteAnzeigen = false;
    // The recipe windows show what the batch costs ("Kosten anzeigen"); stored like the
    // readings: off by default, written only once it has been on.
    bool KostenAnzeigen = false;

    // One settings key: its name, and the member that holds it.
    struct Setting
    {
        const char *key;
        std::variant<int AppState::*, QString AppState::*> member;
        int defaultNumber = 0; // for numbers: what a missing key reads as
    };
    // The frame's own keys, in the order they are read and written.
    static const Setting (&settings())[4];

    // Reads every key under group (ending in a backslash) in order; an invalid number
    // raises AppError, and the keys after it keep their values. The options of the mixing
    // bench are read first: they cannot fail, and a bad number elsewhere must not lose them.
    void readSettings(const IniStore &store, const QString &group);
    void writeSettings(IniStore &store, const QString &group) const;

private:
    std::unique_ptr<IniStore> m_store;
    std::unique_ptr<ChangeListener> m_changes;
};
