#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>

class DailyCopy;
class QMainWindow;

class AppState;
class RunLock;
class Startup;

// The frame's start: the data folder taken for this run, and the database that Startup
// decides on opened, with what the user is told about it the frame's way: one question
// when the server cannot be had, a notice once the frame is shown, the status line.
class FrameStart
{
    // Its texts are the frame's.
    Q_DECLARE_TR_FUNCTIONS(TFMain)

public:
    // speak puts a stored language in force for what is said before the settings are read.
    FrameStart(AppState &state, const QString &programFolder, std::function<void(int)> speak);
    ~FrameStart();

    // Steps 1 to 5 of the start. Raises AlreadyRunning when another run holds the data
    // folder, SilentAbort when the user chose not to go on without the server.
    void run(const Startup &startup);

    bool isSecondRun() const { return m_secondRun; }
    bool isDeclined() const { return m_declined; }
    // What to say once the frame is on the screen (a database that cannot be written), or
    // nothing.
    QString notice() const { return m_notice; }
    // The status line's word on the database in use, in the language in force: the server,
    // or the local file standing in for it; empty for the local file as chosen.
    QString databaseText() const;

    // The day's first safety copy, beside the event loop, once the frame is on the screen;
    // asked at the first call only. A copy that fails is told in the frame's status line.
    void startDailyCopy(QMainWindow *frame);
    // Waits for a copy still being made: it ends before the connection it was taken from.
    void endDailyCopy();

private:
    void openDatabase(const Startup &startup);

    AppState &m_state;
    QString m_programFolder;
    std::function<void(int)> m_speak;
    DailyCopy *m_dailyCopy = nullptr;   // the day's first safety copy, when one was due
    bool m_dailyCopyChecked = false;    // whether one was due is asked once
    std::unique_ptr<RunLock> m_runLock; // held while this run owns the data folder
    bool m_secondRun = false;
    bool m_declined = false;
    QString m_serverShown;       // the server's connection as the status line names it
    bool m_serverMissed = false; // the settings name a server, but the local file is in use
    QString m_notice;
};
