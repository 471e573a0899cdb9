#pragma once

#include "support/framefixture.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class TFMain;

// What every GUI suite does around each test function. Before: the data folder emptied (a
// first start), a frame with its scripted dialogs over the program folder's starter
// database, started unless the suite starts it itself. After: the check that no error box
// appeared that the test did not expect, then the frame gone and the data folder emptied.
//
// A suite adds steps of its own through the hooks, not through init() or cleanup() slots
// of its own, which would take the place of these.
class GuiSuite : public QObject
{
    Q_OBJECT

protected:
    GuiSuite() = default;

    // The folder whose starter database a first start copies; the build folder unless set
    // (by a suite's initTestCase, for a fixture database of its own).
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }
    QString programFolder() const { return m_programFolder; }
    // A program folder of the suite's own, for its frames and the program alike
    // (TFMain::setProgramFolder), its starter database written by make at the path given;
    // gone with the suite.
    void useOwnProgramFolder(const std::function<void(const QString &databasePath)> &make);
    // A suite that writes settings or a server entry before the program starts starts the
    // frame itself (m_frame->start()); one that tests the start-up makes its own frames, the
    // error boxes they show still checked here.
    void setStartsFrame(bool starts) { m_startsFrame = starts; }

    // This test shows error boxes and checks them itself.
    void expectErrorBoxes() { m_errorBoxesExpected = true; }

    // In place of this test's frame, a new one over programFolder's starter database, not
    // started, with an empty data folder. The error boxes of the one before still count.
    void newFrame(const QString &programFolder);

    // Around every test function, in this order: beforeStart, the frame made (and started),
    // afterStart (only when started here), the test, beforeEnd, the check for error boxes,
    // the frame gone, afterEnd.
    virtual void beforeStart() {}
    virtual void afterStart() {}
    virtual void beforeEnd() {}
    virtual void afterEnd() {}

    FrameFixture *m_frame = nullptr;
    ScriptedDialogs *m_dialogs = nullptr;
    TFMain *m_main = nullptr; // once started here

private slots:
    void init();
    void cleanup();

private:
    void makeFrame(const QString &programFolder);
    void endFrame();

    QString m_programFolder = QStringLiteral(VELMORA_BUILD_DIR);
    std::unique_ptr<QTemporaryDir> m_ownFolder;
    bool m_startsFrame = true;
    bool m_errorBoxesExpected = false;
    QStringList m_earlierErrors; // shown by frames this test replaced
};
