#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The frame's menus. Menus and commands are named as the tests and the settings know them
// and get their texts from one table, at start and at every change of language.
namespace FrameMenu {

QMenu *addMenu(QMenuBar *bar, const QString &name);
QAction *addAction(QMenu *menu, const QString &name);
// A command that runs through the guard: an error is shown over window and the program goes on.
QAction *addCommand(QMenu *menu, const QString &name, QWidget *window, std::function<void()> command);
QAction *addSeparator(QMenu *menu, const QString &name);

// Every menu and command of bar in the language in force: its text, and for a command with
// a hint the short one as tool tip and the long one for the status bar.
void translate(QMenuBar *bar);

} // namespace FrameMenu
