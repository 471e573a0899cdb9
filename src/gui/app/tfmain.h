#pragma once

#include "core/log/batchlog.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>

#include "gui/shell/windowregistry.h"

class AppState;
class ClipboardActions;
class DataSet;
class Dictionary;
class FormStorage;
class IniStore;
class QAction;
class QLabel;
class QMdiArea;
class FrameStart;
class QMenu;
struct RecipeKind;

// The one frame window of the program. It owns what all windows share (connection,
// default total, import paths) and is reached through TFMain::instance().
class TFMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFMain(QWidget *parent = nullptr);
    ~TFMain() override;

    static TFMain *instance();

    // The folder that holds the program's own starter database; settable by tests.
    static QString programFolder();
    static void setProgramFolder(const QString &folder);

    QMdiArea *mdiArea() const { return m_mdiArea; }

    // What the windows share: settings, default total, import paths, language.
    AppState &state() const { return *m_state; }

    // The amounts of the data set's current recipe for total, as six texts; every output is
    // assigned on every call.
    static void CalculateAmounts(const DataSet &recipe, double total, QString &amount1, QString &amount2,
                                 QString &amount3, QString &amount4, QString &amount5, QString &amount6);
    // Leaves a typed character that a number may contain; else sets it to 0 and beeps.
    static void FilterNumericKey(QChar &key);
    // -1 or 0 selects the German navigator texts, 1 the English ones, others change nothing.
    static void SwitchInfoPowerTexts(int languageIndex);

    // The settings held in memory for the whole run, written once at the end.
    IniStore &settingsStore() const;
    FormStorage &formStorage() const { return *JvFormStorage1; }

    // The main window's own values, read when it is first shown and written at the end.
    void ReadSettings(IniStore &store);
    void WriteSettings(IniStore &store);

    // -1 until a language has been chosen, then its index (0 German, 1 English).
    int languageIndex() const;
    // Puts a language in force: every window translates itself, the navigator texts
    // follow. A language that cannot be used raises AppError with German in force.
    void setLanguage(int index);

    // Whether start-up connected to the database.
    bool isConnected() const { return m_connected; }
    // Whether start-up found the program already running on the same data folder; this run
    // then has said so and should end without showing anything.
    bool isSecondRun() const;
    // Whether start-up ended the run: a second run, or the server could not be opened and
    // the user chose not to go on with the local database. Nothing is shown or written then.
    bool endsAtStart() const;

public slots:
    void Rezeptur1K1Click();
    void Rezeptur2K1Click();
    void Info1Click();
    void Nebeneinander1Click();
    void Untereinander1Click();
    void Uebereinander1Click();
    void IconsAnordnen1Click();
    void AlleVerkleinern1Click();
    void Homepage1Click();
    // The language dialog; OK puts the chosen language in force.
    void Sprache1Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void closeAfterImport();

private:
    void FormCreate();
    void createMenus();
    void translateTexts();
    void openRecipeWindow(Slot slot, const RecipeKind &kind);
    // "Erneut mischen" in the mixing log: the batch's recipe in its window at its total, and
    // what changed in the recipe since, said in a box.
    void mixAgain(const BatchLog::Batch &batch, QWidget *from);
    // The recipe window of kind on the recipe named name at total, said where it came from;
    // raises AppError when the window does not show such a recipe.
    class RecipePanel *openRecipeAt(const RecipeKind &kind, const QString &name, double total,
                                    const QString &origin = QString());
    // The status line names the server in use, or says the local file stands in for it.
    void showDatabaseInUse();
    // Asks whether to end although the settings cannot be written.
    bool quitWithoutSettings();

    QMdiArea *m_mdiArea = nullptr;
    QMenu *m_windowMenu = nullptr;
    QAction *FileExit1 = nullptr;
    QAction *EditCut1 = nullptr;
    QAction *EditCopy1 = nullptr;
    QAction *EditPaste1 = nullptr;
    QList<QAction *> m_windowCommands;
    ClipboardActions *m_clipboardActions = nullptr;
    bool m_connected = false;
    bool m_quitWithoutSettings = false; // the user chose to end although the settings are lost
    QLabel *m_databaseLabel = nullptr;
    std::unique_ptr<FrameStart> m_start; // holds the data folder while this run owns it
    QString m_startupNotice;             // shown once the frame is first on the screen
    // The translators of the language in force; they go after every window.
    std::unique_ptr<Dictionary> IvResDllDictionary1;
    // The state (and its settings store) outlives every form storage; the frame's own
    // storage goes before it.
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<FormStorage> JvFormStorage1;
};
