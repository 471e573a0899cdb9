#pragma once

#include <QList>

class QAction;
class QMdiArea;
class QMenu;

// The commands of the frame's window menu, on the child windows of an MDI area. Where they
// put the windows is worked out by WindowArrangement.
namespace WindowCommands {

// Side by side (true) or one below the other (false); minimised windows keep their row
// along the bottom.
void tile(QMdiArea *area, bool sideBySide);
// Each window keeps its size and moves down and right from the one before.
void cascade(QMdiArea *area);
// Minimised windows in a row along the bottom edge, wrapping upwards.
void arrangeIcons(QMdiArea *area);
void minimizeAll(QMdiArea *area);

// The menu's list of open windows after its commands, the active one checked; what the
// list showed before goes first.
void listWindows(QMenu *menu, const QList<QAction *> &commands, QMdiArea *area);

} // namespace WindowCommands
