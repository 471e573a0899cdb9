#include "gui/app/appsetup.h"

#include "core/calc/numbertext.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace AppSetup {

void configure(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    // Child windows and boxes carry the program's icon, not the toolkit's.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velmora/velmora.svg")));
    NumberText::initFromSystemLocale();

    // The interface is German: standard buttons ("Ja", "Abbrechen") and Qt's own dialogs too.
    auto *qtTexts = new QTranslator(&app);
    if (qtTexts->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    else
        delete qtTexts;
}

} // namespace AppSetup
