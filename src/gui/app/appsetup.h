#pragma once

class QApplication;
class QIcon;

// What the program sets up before its main window: names and the decimal separator in
// force. The language is the main window's.
namespace AppSetup {
void configure(QApplication &app);
// The program's icon in every size it is drawn in.
QIcon programIcon();
} // namespace AppSetup
