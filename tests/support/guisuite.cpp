/*
 * Carries out the init and cleanup slots that QtTest runs around each test function, along with
 * the replacement of a frame in the middle of a test.
 */
#include "support/guisuite.h"

#include "gui/app/tfmain.h"

#include <QTest>

void GuiSuite::useOwnProgramFolder(const std::function<void(const QString &databasePath)> &make)
{
    // Held until the suite is destroyed; calling this again deletes the previous folder.
    m_ownFolder = std::make_unique<QTemporaryDir>();
    make(m_ownFolder->filePath(QStringLiteral("Velmora.db")));
    TFMain::setProgramFolder(m_ownFolder->path());
    setProgramFolder(m_ownFolder->path());
}

void GuiSuite::init()
{
    m_errorBoxesExpected = false;
    m_earlierErrors.clear();
    FrameFixture::clearDataFolder();
    beforeStart();
    makeFrame(m_programFolder);
    // A suite that starts the frame itself keeps m_main null and gets no afterStart.
    if (!m_startsFrame)
        return;
    m_frame->start();
    m_main = m_frame->main;
    afterStart();
}

void GuiSuite::cleanup()
{
    beforeEnd();
    // Collected before endFrame, because the scripted dialogs are deleted along with the frame.
    const QStringList errors =
        m_earlierErrors + (m_dialogs ? m_dialogs->texts(DialogKind::Error) : QStringList());
    endFrame();
    afterEnd();
    // A failing QCOMPARE here fails the test that has just run.
    if (!m_errorBoxesExpected)
        QCOMPARE(errors, QStringList());
}

void GuiSuite::newFrame(const QString &programFolder)
{
    // Saved first, since endFrame deletes the dialogs that hold these texts.
    if (m_dialogs)
        m_earlierErrors += m_dialogs->texts(DialogKind::Error);
    endFrame();
    makeFrame(programFolder);
}

void GuiSuite::makeFrame(const QString &programFolder)
{
    m_frame = new FrameFixture(programFolder);
    m_dialogs = &m_frame->dialogs;
}

void GuiSuite::endFrame()
{
    delete m_frame;
    m_frame = nullptr;
    m_dialogs = nullptr;
    m_main = nullptr;
    // Emptied so that the next frame starts as a first start.
    FrameFixture::clearDataFolder();
}
