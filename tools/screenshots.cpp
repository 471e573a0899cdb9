// Pictures of every window for looking at the layout:
//   screenshots <output folder> [--high-contrast]
// Runs the program over the starter database beside it, in the language and at the scale
// of the environment (Sprache in the settings file, QT_SCALE_FACTOR), and saves one PNG per
// window: the frame with each child window alone, each dialog as it comes up, the print
// preview and the language chooser. With --high-contrast the program runs under a white on
// black palette, as a high-contrast desktop gives it. Meant for a real or virtual display
// (Xvfb), so the fonts are those a user gets.
#include "gui/app/appsetup.h"
#include "gui/app/tfmain.h"
#include "gui/controls/navigatorbar.h"
#include "gui/recipes/tfrezeptur.h"
#include "gui/services/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

QString g_folder;
int g_dialogs = 0;

void settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

void save(QWidget *w, const QString &name)
{
    settle();
    const QString file = QDir(g_folder).filePath(name + QStringLiteral(".png"));
    if (!w->grab().save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

// Every dialog is shown, pictured and closed instead of waiting for the user.
class PicturingDialogs : public DesktopDialogs
{
public:
    int runModal(QDialog *dialog) override
    {
        dialog->show();
        save(dialog, QStringLiteral("dialog%1-%2")
                         .arg(++g_dialogs, 2, 10, QLatin1Char('0'))
                         .arg(dialog->objectName()));
        // The print choice goes on to the preview, which comes here too.
        if (dialog->objectName() == QLatin1String("FBeforePrint") && !m_previewShown) {
            m_previewShown = true;
            if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("JvBitBtn1")))
                ok->click();
        }
        dialog->reject();
        return QDialog::Rejected;
    }

    bool chooseLanguage(QWidget *parent, const QStringList &languages, int &index) override
    {
        const std::unique_ptr<QInputDialog> dialog = languageDialog(parent, languages, index);
        return runModal(dialog.get()) == QDialog::Accepted;
    }

private:
    bool m_previewShown = false;
};

// White on black with grey disabled texts, as a high-contrast desktop gives it.
QPalette highContrast()
{
    QPalette p(Qt::white, Qt::black);
    for (QPalette::ColorRole role :
         {QPalette::Base, QPalette::Window, QPalette::Button, QPalette::AlternateBase, QPalette::ToolTipBase})
        p.setColor(role, Qt::black);
    for (QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::ToolTipText})
        p.setColor(role, Qt::white);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0xa0, 0xa0, 0xa0));
    p.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool contrast = argc == 3 && QLatin1String(argv[2]) == QLatin1String("--high-contrast");
    if (argc != 2 && !contrast) {
        std::fprintf(stderr, "usage: screenshots <output folder> [--high-contrast]\n");
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    AppSetup::configure(app);
    if (contrast)
        QApplication::setPalette(highContrast());
    PicturingDialogs dialogs;
    Dialogs::setInstance(&dialogs);
    TFMain main;
    main.show();
    save(&main, QStringLiteral("main"));
    auto action = [&](const char *name) { return main.findChild<QAction *>(QLatin1String(name)); };
    for (const char *command : {"Rezeptur1K1", "Rezeptur2K1", "EigeneRezeptur1", "Farbverbrauch1",
                                "ImportStandardrezepturen1", "ImportFarbverbrauchsdaten1"}) {
        action(command)->trigger();
        QMdiSubWindow *frame = main.mdiArea()->activeSubWindow();
        if (!frame)
            continue;
        save(&main, QStringLiteral("child-%1").arg(QLatin1String(command)));
        if (auto *recipe = qobject_cast<TFRezeptur *>(frame->widget())) {
            for (NavigatorBar::Button b :
                 {NavigatorBar::Button::FilterDialog, NavigatorBar::Button::LocateDialog})
                recipe->wwDBNavigator1->button(b)->click();
            for (const char *button : {"wwDBNavigator1Button2", "wwDBNavigator1Button3"})
                if (auto *b = recipe->findChild<QToolButton *>(QLatin1String(button)))
                    b->click();
        }
        frame->close();
        settle();
    }
    action("Optionen1")->trigger();
    action("Info1")->trigger();
    action("Sprache1")->trigger();
    Dialogs::setInstance(nullptr);
    return 0;
}
