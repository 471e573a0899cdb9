#include "gui/app/appsetup.h"

#include "core/text/numbertext.h"
#include "gui/app/iconpixels.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

// The resources sit in a static library: without this nothing refers to them, and the
// linker leaves them out of the program.
static void initResources()
{
    Q_INIT_RESOURCE(velmora);
}

namespace AppSetup {

QIcon programIcon()
{
    // Drawn sizes of the SVG: an SVG icon needs the svg icon engine, which a desktop may
    // lack (the frame then showed Qt's own icon). The PNGs of the sizes come as pixels
    // made at build time (IconPixels), so no picture is decoded at start. The icon is made
    // once and shared by the application and the frame; it goes until the application
    // does. A window icon reaches the window system with every size it holds (on X11 as a
    // property of each window), so it holds the sizes title and task bars show; launchers
    // take the 256-pixel icon from the installed theme.
    static QIcon *made = nullptr;
    if (!made) {
        initResources();
        made = new QIcon;
        for (int i = 0; i < IconPixels::pictureCount; ++i) {
            const IconPixels::Picture &p = IconPixels::pictures[i];
            // Wraps the pixels where they are; the pixmap takes its own copy.
            const QImage image(reinterpret_cast<const uchar *>(p.pixels), p.size, p.size, p.size * 4,
                               QImage::Format_ARGB32_Premultiplied);
            made->addPixmap(QPixmap::fromImage(image));
        }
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
