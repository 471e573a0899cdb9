#include "gui/app/appsetup.h"

#include "core/calc/numbertext.h"

#include <QApplication>
#include <QIcon>

namespace AppSetup {

void configure(QApplication &)
{
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    // Child windows and boxes carry the program's icon, not the toolkit's.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velmora/velmora.svg")));
    // Once, from the system: the language chosen in the program never changes it.
    NumberText::initFromSystemLocale();
    // Qt's own texts (standard buttons) follow the language in force: the main window's
    // dictionary installs them.
}

} // namespace AppSetup
