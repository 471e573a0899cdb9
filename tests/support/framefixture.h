#pragma once

#include "support/scripteddialogs.h"

#include <QString>

class QAction;
class QWidget;
class TFMain;

// The whole program for a GUI test: scripted dialogs installed first, then a frame over
// the starter database of programFolder, shown. Destroying the fixture ends the run.
class FrameFixture
{
public:
    explicit FrameFixture(const QString &programFolder = QStringLiteral(VELMORA_BUILD_DIR));
    ~FrameFixture();
    FrameFixture(const FrameFixture &) = delete;
    FrameFixture &operator=(const FrameFixture &) = delete;

    ScriptedDialogs dialogs;
    TFMain *main = nullptr;

    // A run: the frame made and shown; ended as the user ends it (close, then gone).
    void start();
    void stop();

    QAction *action(const char *name) const;
    // Triggers a menu command and returns the active child window's widget.
    QWidget *openChild(const char *command) const;
    template <typename Window> Window *open(const char *command) const
    {
        return qobject_cast<Window *>(openChild(command));
    }

    // The per-user data folder and its removal (a first start next time).
    static QString dataFolder();
    static void clearDataFolder();
};
