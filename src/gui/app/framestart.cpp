#include "gui/app/framestart.h"

#include "core/backup/dailycopy.h"
#include "core/database/changelistener.h"
#include "core/database/database.h"
#include "core/settings/appstate.h"
#include "core/settings/provisioning.h"
#include "core/settings/startup.h"
#include "core/text/apperror.h"
#include "gui/services/dialogs.h"

#include <QDir>
#include <QMainWindow>
#include <QStatusBar>

FrameStart::FrameStart(AppState &state, const QString &programFolder, std::function<void(int)> speak)
    : m_state(state), m_programFolder(programFolder), m_speak(std::move(speak))
{
}

FrameStart::~FrameStart() = default;

void FrameStart::run(const Startup &startup)
{
    // 1. The per-user data folder.
    m_state.DataFolder = startup.dataFolder();
    // A second run stops here, before it opens the database or reads the settings it would
    // write over the first run's at its end.
    try {
        m_runLock = Provisioning::lockDataFolder(m_state.DataFolder);
    } catch (const Provisioning::AlreadyRunning &) {
        m_secondRun = true;
        // Said in the language the user works in, German where that cannot be had.
        m_speak(startup.storedLanguage());
        throw Provisioning::AlreadyRunning();
    }
    // 4.
    m_state.IniFileName = startup.iniFile();
    // 2., 3. and 5.
    openDatabase(startup);
}

void FrameStart::openDatabase(const Startup &startup)
{
    // Decided before the settings are loaded for the run: a run that ends here writes nothing.
    if (startup.namesServer()) {
        // Why the server cannot be had is said in the user's language too.
        m_speak(startup.storedLanguage());
        QString reason;
        try {
            Database::Location server;
            try {
                server = startup.database();
            } catch (const AppError &e) {
                throw AppError(
                    tr("Die in den Einstellungen gewählte Datenbank kann nicht geöffnet werden: %1")
                        .arg(e.text()));
            }
            const QSqlDatabase db = Database::openServer(server.target);
            m_state.setChangeListener(std::make_unique<ChangeListener>(db));
            m_serverShown = server.shown();
            // Nothing set: libpq's own defaults (PGSERVICE and the like) chose the server.
            if (m_serverShown.isEmpty())
                m_serverShown = tr("Standardverbindung");
            if (Database::isReadOnly(db))
                m_notice = tr("Die Datenbank auf dem Server (%1) ist schreibgeschützt. Sie können "
                              "Rezepturen ansehen und berechnen, Änderungen können aber nicht "
                              "gespeichert werden.")
                               .arg(m_serverShown);
            return;
        } catch (const AppError &e) {
            reason = e.text();
        }
        // One question, before anything is shown or written.
        if (!Dialogs::instance().confirm(nullptr,
                                         tr("%1\n\nMit der lokalen Datenbank weiterarbeiten?").arg(reason),
                                         Dialogs::ConfirmButtons::YesNoDefaultYes)) {
            m_declined = true;
            throw SilentAbort();
        }
        m_serverMissed = true;
    }
    // 2. and 3. The local file, copied once into the data folder, never replaced. Should it
    // not open now (another program holds it locked, say), a window opened later, or its
    // Refresh, tries again.
    Database::setOpener([folder = m_state.DataFolder, program = m_programFolder] {
        Database::open(Provisioning::provideDatabase(folder, program));
    });
    const QString dbFile = Provisioning::provideDatabase(m_state.DataFolder, m_programFolder);
    const QSqlDatabase db = Database::open(dbFile);
    // Said once, over the shown frame, rather than by every window that later cannot save.
    if (Database::isReadOnly(db))
        m_notice = tr("Die Datenbank %1 ist schreibgeschützt. Sie können Rezepturen "
                      "ansehen und berechnen, Änderungen können aber nicht "
                      "gespeichert werden.")
                       .arg(QDir::toNativeSeparators(dbFile));
}

QString FrameStart::databaseText() const
{
    return !m_serverShown.isEmpty() ? tr("Server: %1").arg(m_serverShown)
           : m_serverMissed         ? tr("Lokale Datenbank (Server nicht erreichbar)")
                                    : QString();
}

void FrameStart::startDailyCopy(QMainWindow *frame)
{
    if (std::exchange(m_dailyCopyChecked, true))
        return;
    m_dailyCopy = DailyCopy::startIfDue(m_state.connectionName, frame);
    if (m_dailyCopy)
        QObject::connect(
            m_dailyCopy, &DailyCopy::finished, frame, [frame](const QString &, const QString &error) {
                if (!error.isEmpty())
                    frame->statusBar()->showMessage(tr("Die tägliche Sicherung fehlt: %1").arg(error));
            });
}

void FrameStart::endDailyCopy()
{
    delete std::exchange(m_dailyCopy, nullptr);
}
