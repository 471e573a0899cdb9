#pragma once

class QApplication;

// What the program sets up before its main window: names and the decimal separator in
// force. The language is the main window's.
namespace AppSetup {
void configure(QApplication &app);
}
