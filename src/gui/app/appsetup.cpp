#include "gui/app/appsetup.h"

#include "core/text/numbertext.h"

#include <QApplication>
#include <QIcon>

// The resources sit in a static library: without this nothing refers to them, and the
// linker leaves them out of the program.
static void initResources()
{
    Q_INIT_RESOURCE(velmora);
}

namespace AppSetup {

QIcon programIcon()
{
    // Drawn sizes of the SVG: Qt reads PNG without a plugin, while an SVG icon needs the
    // svg icon engine, which a desktop may lack (the frame then showed Qt's own icon).
    // Each file is decoded when it is added, so the icon is made once and shared by the
    // application and the frame; it goes until the application does. A window icon reaches
    // the window system with every size it holds (on X11 as a property of each window),
    // so it holds the sizes title and task bars show; launchers take the 256-pixel icon
    // from the installed theme.
    static QIcon *made = nullptr;
    if (!made) {
        initResources();
        made = new QIcon;
        for (int size : {16, 22, 24, 32, 48, 64, 128})
            made->addFile(QStringLiteral(":/velmora/icons/velmora-%1.png").arg(size), QSize(size, size));
        qAddPostRoutine([] {
            delete made;
            made = nullptr;
        });
    }
    return *made;
}

void configure(QApplication &)
{
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    // Child windows and boxes carry the program's icon, not the toolkit's.
    QApplication::setWindowIcon(programIcon());
    // Once, from the system: the language chosen in the program never changes it.
    NumberText::initFromSystemLocale();
    // Qt's own texts (standard buttons) follow the language in force: the main window's
    // dictionary installs them.
}

} // namespace AppSetup
