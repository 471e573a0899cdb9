#include "gui/app/tfmain.h"

#include "core/calc/amountcalculation.h"
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/settings/appstate.h"
#include "core/settings/inistore.h"
#include "core/settings/settingkeys.h"
#include "core/settings/startup.h"
#include "core/text/apperror.h"
#include "core/text/dictionary.h"
#include "core/text/languages.h"
#include "core/views/recipekind.h"
#include "gui/app/appsetup.h"
#include "gui/app/backgroundarea.h"
#include "gui/app/clipboardactions.h"
#include "gui/app/framemenu.h"
#include "gui/app/framestart.h"
#include "gui/app/tfabout.h"
#include "gui/app/windowcommands.h"
#include "gui/backup/tfsicherungen.h"
#include "gui/consumption/tffarbverbrauch.h"
#include "gui/controls/navigatortexts.h"
#include "gui/controls/numerickeyfilter.h"
#include "gui/import/tfimportgrundfarben.h"
#include "gui/import/tfimportrezepturen.h"
#include "gui/log/tfmischprotokoll.h"
#include "gui/options/tfoptionen.h"
#include "gui/options/tfwaage.h"
#include "gui/prices/tfgrundfarben.h"
#include "gui/recipes/recipepanel.h"
#include "gui/recipes/tfrezeptur.h"
#include "gui/recipes/tfrezeptureigen.h"
#include "gui/services/dialogs.h"
#include "gui/services/formstorage.h"
#include "gui/services/guard.h"
#include "gui/shell/childwindow.h"
#include "gui/shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {
TFMain *g_instance = nullptr;
QString g_programFolder;

const char *const homepage = "https://www.velmora.example";
} // namespace

TFMain *TFMain::instance()
{
    return g_instance;
}

QString TFMain::programFolder()
{
    return g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
}

void TFMain::setProgramFolder(const QString &folder)
{
    g_programFolder = folder;
}

TFMain::TFMain(QWidget *parent) : QMainWindow(parent)
{
    g_instance = this;
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowIcon(AppSetup::programIcon());

    // First, so that every text from here on is in the language in force.
    IvResDllDictionary1 = std::make_unique<Dictionary>(Languages::folder(programFolder()));
    m_state = std::make_unique<AppState>();
    JvFormStorage1 = std::make_unique<FormStorage>(
        m_state->store(), this, QString::fromUtf8(SettingKeys::Section::Frame) + QLatin1Char('\\'));
    // What is said before the settings are read is said in the language the user chose,
    // German where that cannot be had; the settings' own reading says why later.
    m_start = std::make_unique<FrameStart>(*m_state, programFolder(), [this](int stored) {
        try {
            if (stored > 0)
                IvResDllDictionary1->setLanguage(stored);
        } catch (const AppError &) {
        }
    });
    JvFormStorage1->onRestore = [this](IniStore &store, const QString &) { ReadSettings(store); };
    JvFormStorage1->onSave = [this](IniStore &store, const QString &) { WriteSettings(store); };
    // Two values the frame has always kept; they have no further effect.
    JvFormStorage1->addStoredValue(
        QStringLiteral("Name"), FormStorage::ValueKind::Text, [] { return QVariant(QString()); },
        [](const QVariant &) {});
    JvFormStorage1->addStoredValue(
        QStringLiteral("TestBoolean"), FormStorage::ValueKind::Boolean, [] { return QVariant(false); },
        [](const QVariant &) {});

    m_mdiArea = new BackgroundArea(this);
    // A child moved partly out of view stays within reach.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    createMenus();
    // Hints come and go on the left; which database is in use stays on the right.
    m_databaseLabel = new QLabel(this);
    m_databaseLabel->setObjectName(QStringLiteral("DatabaseLabel"));
    m_databaseLabel->setTextFormat(Qt::PlainText);
    m_databaseLabel->hide();
    statusBar()->addPermanentWidget(m_databaseLabel);
    resize(914, 740);

    m_clipboardActions = new ClipboardActions(EditCut1, EditCopy1, EditPaste1, this);

    // Any error in the creation steps is shown; the remaining steps are skipped and the
    // window still opens.
    Guard::run([this] { FormCreate(); });
}

TFMain::~TFMain()
{
    // Children die after this body; focus moves then must not reach our half-gone actions.
    delete m_clipboardActions;
    // A safety copy still being made ends before the connection it was taken from.
    if (m_start)
        m_start->endDailyCopy();
    // Child windows still open go first: their queries hold the connection and their
    // storages the settings. Then the frame's storage, then the store writes the file.
    qDeleteAll(m_mdiArea->subWindowList());
    JvFormStorage1.reset();
    m_state.reset();
    Database::setOpener({});
    Database::close();
    IvResDllDictionary1.reset();
    if (g_instance == this)
        g_instance = nullptr;
}

void TFMain::FormCreate()
{
    // 1. to 5. The data folder, the settings file and the database.
    m_start->run(Startup());
    m_connected = true;
    m_startupNotice = m_start->notice();
    showDatabaseInUse();
    // 6. The settings file is read into memory once; it is written at the end of the run.
    m_state->store().setFileName(m_state->IniFileName);
    // 8. navigator texts for the language in force; German before any is chosen.
    SwitchInfoPowerTexts(languageIndex());
}

void TFMain::showDatabaseInUse()
{
    const QString text = m_start->databaseText();
    m_databaseLabel->setText(text);
    m_databaseLabel->setToolTip(text);
    m_databaseLabel->setVisible(!text.isEmpty());
}

void TFMain::CalculateAmounts(const DataSet &recipe, double total, QString &amount1, QString &amount2,
                              QString &amount3, QString &amount4, QString &amount5, QString &amount6)
{
    const AmountCalculation::Amounts a = AmountCalculation::forRecipe(recipe, total);
    amount1 = a[0];
    amount2 = a[1];
    amount3 = a[2];
    amount4 = a[3];
    amount5 = a[4];
    amount6 = a[5];
}

void TFMain::ReadSettings(IniStore &store)
{
    // A stored "no language chosen" (or any negative index) keeps the language in force.
    const int language = languageIndex();
    m_state->readSettings(store);
    const int stored = languageIndex();
    m_state->set(SettingKeys::Sprache, language);
    if (stored < 0)
        return;
    // A language that cannot be put in force is said here, once; the program goes on in
    // German and the frame's remaining values are still read.
    Guard::run([&] { setLanguage(stored); }, this);
}

void TFMain::setLanguage(int index)
{
    // Also when the language fails: German is in force then, and so are its navigator texts.
    const auto inForce = qScopeGuard([this] {
        m_state->set(SettingKeys::Sprache, IvResDllDictionary1->languageIndex());
        SwitchInfoPowerTexts(languageIndex());
    });
    IvResDllDictionary1->setLanguage(index);
}

void TFMain::Sprache1Click()
{
    // Cancelled, failed or chosen: the navigator texts are those of the language in force.
    const auto texts = qScopeGuard([this] { SwitchInfoPowerTexts(languageIndex()); });
    // Listed by name; before any choice, German is the language in force.
    const QStringList names = Dictionary::languages();
    const QList<int> order = Languages::byName();
    QStringList listed;
    for (int i : order)
        listed << names[i];
    int chosen = int(order.indexOf(qMax(0, languageIndex())));
    if (!Dialogs::instance().chooseLanguage(this, listed, chosen) || chosen < 0 || chosen >= order.size())
        return;
    setLanguage(order[chosen]);
}

void TFMain::WriteSettings(IniStore &store)
{
    m_state->writeSettings(store);
}

void TFMain::FilterNumericKey(QChar &key)
{
    NumericKey::filter(key);
}

void TFMain::SwitchInfoPowerTexts(int languageIndex)
{
    NavigatorTexts::instance().switchInfoPowerTexts(languageIndex);
}

void TFMain::createMenus()
{
    // Texts come from FrameMenu::translate(), here and at every change of language.
    using namespace FrameMenu;
    QMenuBar *bar = menuBar();
    auto addItem = [this](QMenu *menu, const QString &name, std::function<void()> command) {
        return addCommand(menu, name, this, std::move(command));
    };

    QMenu *datei = addMenu(bar, QStringLiteral("Datei1"));
    addItem(datei, QStringLiteral("SicherungWiederherstellen1"), [this] {
        WindowRegistry::ShowAsModal(Slot::Sicherungen, [this] { return new TFSicherungen(*m_state, this); });
    });
    addSeparator(datei, QStringLiteral("N7"));
    FileExit1 = FrameMenu::addAction(datei, QStringLiteral("FileExit1"));
    connect(FileExit1, &QAction::triggered, this, &QWidget::close);

    QMenu *bearbeiten = addMenu(bar, QStringLiteral("Bearbeiten1"));
    EditCut1 = FrameMenu::addAction(bearbeiten, QStringLiteral("EditCut1"));
    EditCut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopy1 = FrameMenu::addAction(bearbeiten, QStringLiteral("EditCopy1"));
    EditCopy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPaste1 = FrameMenu::addAction(bearbeiten, QStringLiteral("EditPaste1"));
    EditPaste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    addSeparator(bearbeiten, QStringLiteral("N1"))->setVisible(false);

    QMenu *rezeptur = addMenu(bar, QStringLiteral("Rezeptur1"));
    addItem(rezeptur, QStringLiteral("Rezeptur1K1"), [this] { Rezeptur1K1Click(); });
    addItem(rezeptur, QStringLiteral("Rezeptur2K1"), [this] { Rezeptur2K1Click(); });
    addSeparator(rezeptur, QStringLiteral("N2"));
    addItem(rezeptur, QStringLiteral("EigeneRezeptur1"), [this] {
        WindowRegistry::ShowAsChild(Slot::RezepturEigen, m_mdiArea,
                                    [this] { return new TFRezepturEigen(*m_state); });
    });
    addItem(rezeptur, QStringLiteral("Mischprotokoll1"), [this] {
        WindowRegistry::ShowAsChild(Slot::Mischprotokoll, m_mdiArea, [this] {
            TFMischprotokoll::requireLog();
            auto *log = new TFMischprotokoll(*m_state);
            connect(log, &TFMischprotokoll::mixAgain, this, [this, log](const BatchLog::Batch &batch) {
                Guard::run([&] { mixAgain(batch, log); }, log);
            });
            return log;
        });
    });
    addSeparator(rezeptur, QStringLiteral("N3"));
    addItem(rezeptur, QStringLiteral("Farbverbrauch1"), [this] {
        WindowRegistry::ShowAsChild(Slot::Farbverbrauch, m_mdiArea, [this] {
            auto *consumption = new TFFarbverbrauch(*m_state);
            connect(consumption, &TFFarbverbrauch::mixRecipe, this,
                    [this, consumption](const RecipeKind &kind, const QString &name, double total,
                                        const QString &origin) {
                        Guard::run([&] { openRecipeAt(kind, name, total, origin); }, consumption);
                    });
            return consumption;
        });
    });
    addSeparator(rezeptur, QStringLiteral("N4"));
    addItem(rezeptur, QStringLiteral("ImportStandardrezepturen1"), [this] {
        WindowRegistry::ShowAsChild(Slot::ImportRezepturen, m_mdiArea,
                                    [this] { return new TFImportRezepturen(*m_state); });
    });
    addItem(rezeptur, QStringLiteral("ImportFarbverbrauchsdaten1"), [this] {
        WindowRegistry::ShowAsChild(Slot::ImportFarbverbrauch, m_mdiArea,
                                    [this] { return new TFImportFarbverbrauch(*m_state); });
    });
    // The prices have their own group: what a batch costs, beside what it is made of.
    addSeparator(rezeptur, QStringLiteral("N6"));
    addItem(rezeptur, QStringLiteral("Grundfarben1"), [this] {
        WindowRegistry::ShowAsChild(Slot::Grundfarben, m_mdiArea, [this] {
            TFGrundfarben::requireTable();
            return new TFGrundfarben(*m_state);
        });
    });
    addItem(rezeptur, QStringLiteral("ImportPreise1"), [this] {
        WindowRegistry::ShowAsChild(Slot::ImportGrundfarben, m_mdiArea, [this] {
            TFGrundfarben::requireTable();
            return new TFImportGrundfarben(*m_state);
        });
    });

    QMenu *extras = addMenu(bar, QStringLiteral("Extras1"));
    addItem(extras, QStringLiteral("Sprache1"), [this] { Sprache1Click(); });
    addItem(extras, QStringLiteral("Optionen1"), [this] {
        WindowRegistry::ShowAsModal(Slot::Optionen, [this] { return new TFOptionen(*m_state, this); });
    });
    addItem(extras, QStringLiteral("Waage1"), [this] { TFWaage::run(*m_state, this); });

    m_windowMenu = addMenu(bar, QStringLiteral("Fenster1"));
    m_windowCommands
        << addItem(m_windowMenu, QStringLiteral("Nebeneinander1"), [this] { Nebeneinander1Click(); })
        << addItem(m_windowMenu, QStringLiteral("Untereinander1"), [this] { Untereinander1Click(); })
        << addItem(m_windowMenu, QStringLiteral("Uebereinander1"), [this] { Uebereinander1Click(); })
        << addItem(m_windowMenu, QStringLiteral("IconsAnordnen1"), [this] { IconsAnordnen1Click(); })
        << addItem(m_windowMenu, QStringLiteral("AlleVerkleinern1"), [this] { AlleVerkleinern1Click(); });
    connect(m_windowMenu, &QMenu::aboutToShow, this,
            [this] { WindowCommands::listWindows(m_windowMenu, m_windowCommands, m_mdiArea); });

    QMenu *hilfe = addMenu(bar, QStringLiteral("Hilfe1"));
    addItem(hilfe, QStringLiteral("Homepage1"), [this] { Homepage1Click(); });
    addSeparator(hilfe, QStringLiteral("N5"));
    addItem(hilfe, QStringLiteral("Info1"), [this] { Info1Click(); });

    for (QMenu *menu : bar->findChildren<QMenu *>())
        menu->setToolTipsVisible(true);
    translateTexts();
}

void TFMain::translateTexts()
{
    FrameMenu::translate(menuBar());
    // A hint still showing would stay in the language it was shown in.
    statusBar()->clearMessage();
    if (m_databaseLabel)
        showDatabaseInUse();
}

void TFMain::Rezeptur1K1Click()
{
    openRecipeWindow(Slot::Rezeptur1K, RecipeKind::of(RecipeKind::Id::Standard1K));
}

void TFMain::Rezeptur2K1Click()
{
    openRecipeWindow(Slot::Rezeptur2K, RecipeKind::of(RecipeKind::Id::Standard2K));
}

void TFMain::openRecipeWindow(Slot slot, const RecipeKind &kind)
{
    // An open window only comes to the front; a new one is set up once shown.
    if (WindowRegistry::window(slot)) {
        WindowRegistry::ShowAsChild(slot, m_mdiArea, nullptr);
        return;
    }
    auto *w = static_cast<TFRezeptur *>(
        WindowRegistry::ShowAsChild(slot, m_mdiArea, [this] { return new TFRezeptur(*m_state); }));
    w->setUp(kind);
}

RecipePanel *TFMain::openRecipeAt(const RecipeKind &kind, const QString &name, double total,
                                  const QString &origin)
{
    RecipePanel *panel = nullptr;
    if (kind.isOwn()) {
        panel = static_cast<TFRezepturEigen *>(
                    WindowRegistry::ShowAsChild(Slot::RezepturEigen, m_mdiArea,
                                                [this] { return new TFRezepturEigen(*m_state); }))
                    ->panel();
    } else {
        const Slot slot = kind.id == RecipeKind::Id::Standard2K ? Slot::Rezeptur2K : Slot::Rezeptur1K;
        openRecipeWindow(slot, kind);
        panel = static_cast<TFRezeptur *>(WindowRegistry::window(slot))->panel();
    }
    if (!panel->showRecipe(name, total, origin))
        throw AppError(tr("Die Rezeptur %1 ist nicht mehr da, oder das Fenster zeigt sie nicht, weil es "
                          "gefiltert ist.")
                           .arg(name));
    return panel;
}

void TFMain::mixAgain(const BatchLog::Batch &batch, QWidget *from)
{
    const RecipeKind *kind = RecipeKind::ofLogCode(batch.kind);
    if (!kind)
        throw AppError(
            tr("Die Charge %1 nennt eine unbekannte Rezepturart (%2).").arg(batch.number).arg(batch.kind));
    RecipePanel *panel = openRecipeAt(*kind, batch.recipe, double(batch.total));
    const QStringList changed = BatchLog::differences(batch, panel->rows());
    if (!changed.isEmpty())
        Dialogs::instance().information(
            from, tr("Die Rezeptur %1 wurde seit der Charge %2 geändert:\n\n%3\n\nDie Mengen sind die der "
                     "Rezeptur, wie sie jetzt ist.")
                      .arg(batch.recipe)
                      .arg(batch.number)
                      .arg(changed.join(QLatin1Char('\n'))));
}

void TFMain::Info1Click()
{
    WindowRegistry::ShowAsModal(Slot::About, [this] { return new TFAbout(&m_state->store(), this); });
}

void TFMain::Nebeneinander1Click()
{
    WindowCommands::tile(m_mdiArea, true);
}

void TFMain::Untereinander1Click()
{
    WindowCommands::tile(m_mdiArea, false);
}

void TFMain::Uebereinander1Click()
{
    WindowCommands::cascade(m_mdiArea);
}

void TFMain::IconsAnordnen1Click()
{
    WindowCommands::arrangeIcons(m_mdiArea);
}

void TFMain::AlleVerkleinern1Click()
{
    WindowCommands::minimizeAll(m_mdiArea);
}

void TFMain::Homepage1Click()
{
    Dialogs::instance().openUrl(QUrl(QString::fromLatin1(homepage)));
}

void TFMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_connected)
        m_start->startDailyCopy(this);
    if (m_startupNotice.isEmpty())
        return;
    // After the frame is on the screen, so the notice has something to stand over.
    QTimer::singleShot(0, this, [this] {
        const QString notice = std::exchange(m_startupNotice, QString());
        if (!notice.isEmpty())
            Dialogs::instance().information(this, notice);
    });
}

void TFMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Guard::run([this] { translateTexts(); }, this);
    QMainWindow::changeEvent(event);
}

void TFMain::closeEvent(QCloseEvent *event)
{
    // What any window has pending is settled before any window goes, so that a refusal
    // leaves every window as it was.
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        auto *child = qobject_cast<ChildWindow *>(sub->widget());
        bool granted = true;
        if (child && !(Guard::run([&] { granted = child->mayClose(); }, this) && granted)) {
            event->ignore();
            return;
        }
    }
    // Whether the settings can be written is found out before any window closes, so that
    // staying keeps every window as it was: each puts its placement into the settings now,
    // as its close would.
    IniStore &store = m_state->store();
    const bool toFile = !store.fileName().isEmpty();
    if (toFile && !m_quitWithoutSettings) {
        for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
            if (FormStorage *storage = FormStorage::of(sub->widget()))
                Guard::run([storage] { storage->save(); }, this);
        JvFormStorage1->save();
        if (!store.write()) {
            if (!quitWithoutSettings()) {
                event->ignore();
                return;
            }
            m_quitWithoutSettings = true;
        }
    }
    // Every child is asked first; one that refuses keeps the program running.
    m_mdiArea->closeAllSubWindows();
    if (!m_mdiArea->subWindowList().isEmpty()) {
        // An import under way takes the close as a cancel and closes once its stored lines
        // are safe; the program then ends as it was asked to.
        for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
            if (auto *child = qobject_cast<ChildWindow *>(sub->widget()); child && child->isBusy())
                connect(child, &QObject::destroyed, this, &TFMain::closeAfterImport, Qt::UniqueConnection);
        event->ignore();
        return;
    }
    // The settings are written now rather than silently at the very end, so that a full
    // disk or a write-protected file is said while the user can still do something about it.
    if (toFile) {
        JvFormStorage1->save();
        if (!store.write() && !m_quitWithoutSettings && !quitWithoutSettings()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

bool TFMain::quitWithoutSettings()
{
    return Dialogs::instance().confirm(
        this, tr("Die Einstellungen konnten nicht in %1 gespeichert werden (Datenträger voll "
                 "oder schreibgeschützt?). Fensterpositionen, Vorschlagswert, Importpfade "
                 "und Sprache dieser Sitzung gehen beim Beenden verloren; die Datei bleibt, "
                 "wie sie war.\n\nProgramm trotzdem beenden?")
                  .arg(QDir::toNativeSeparators(m_state->store().fileName())));
}

void TFMain::closeAfterImport()
{
    // Once the import's window is gone from the frame's list too.
    QTimer::singleShot(0, this, &QWidget::close);
}

IniStore &TFMain::settingsStore() const
{
    return m_state->store();
}

int TFMain::languageIndex() const
{
    return m_state->number(SettingKeys::Sprache);
}

bool TFMain::isSecondRun() const
{
    return m_start->isSecondRun();
}

bool TFMain::endsAtStart() const
{
    return m_start->isSecondRun() || m_start->isDeclined();
}
