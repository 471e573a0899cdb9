/*
 * Makes and removes the program's main frame for GUI tests. The program folder is set in the
 * constructor, before any TFMain exists. start builds the frame and waits until it is exposed;
 * stop closes and deletes it, then clears main so that the destructor's delete does nothing.
 * action looks up a QAction by object name, and openChild triggers it and returns the active MDI
 * child's widget.
 */
#include "support/framefixture.h"

#include "gui/app/tfmain.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

FrameFixture::FrameFixture(const QString &programFolder)
{
    TFMain::setProgramFolder(programFolder);
}

FrameFixture::~FrameFixture()
{
    delete main;
}

void FrameFixture::start()
{
    main = new TFMain;
    main->show();
    if (!QTest::qWaitForWindowExposed(main))
        qWarning("the frame was not shown");
}

void FrameFixture::stop()
{
    // Can be called more than once, and before start.
    if (!main)
        return;
    main->close();
    delete main;
    main = nullptr;
}

QAction *FrameFixture::action(const char *name) const
{
    return main->findChild<QAction *>(QString::fromLatin1(name));
}

QWidget *FrameFixture::openChild(const char *command) const
{
    action(command)->trigger();
    QMdiSubWindow *active = main->mdiArea()->activeSubWindow();
    return active ? active->widget() : nullptr;
}

QString FrameFixture::dataFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Velmora");
}

void FrameFixture::clearDataFolder()
{
    QDir(dataFolder()).removeRecursively();
}
