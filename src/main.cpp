#include "gui/app/appsetup.h"
#include "gui/app/tfmain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppSetup::configure(app);
    TFMain mainWindow;
    // The running program is the one to work in, or the user chose not to work without the
    // server: this start has said so and ends.
    if (mainWindow.endsAtStart())
        return 0;
    mainWindow.show();
    return app.exec();
}
