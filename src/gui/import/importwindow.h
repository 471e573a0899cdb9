#pragma once

#include "gui/shell/childwindow.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

class AppState;
class BusyAnimation;
struct ImportKind;
class ImportRun;
class LineImporter;
class QLabel;
class QLineEdit;
class QPushButton;
class QThread;

namespace Ui {
class ImportWindow;
}

// What the two import windows share: a path, a run over the file's lines with progress
// and cancel, and the completion message. The run goes a time slice at a time from the
// event loop, so the window stays live and a cancel (or a close, which becomes one) takes
// effect between slices; each slice is stored before the next begins.
class ImportWindow : public ChildWindow
{
    Q_OBJECT

public:
    ~ImportWindow() override;

    // Time one slice of a run may take before the window hears the user again, while the
    // user is at the program: a key, a click or the mouse on it within UserLatelyMs.
    static constexpr int SliceMs = 25;
    // Left alone, a run takes longer slices: each ends in a commit that waits for the disk,
    // and fewer of them bring a large file in sooner. A key or click after such a slice is
    // still heard within about a tenth of a second, and shortens the slices again.
    static constexpr int UnattendedSliceMs = 100;
    static constexpr int UserLatelyMs = 1000;
    // A screen reader asks one question after the other, each answered only between two
    // slices. While it has asked lately, a slice is followed by a pause as long as itself,
    // in which its questions go back and forth at full speed.
    static constexpr int ReaderPauseMs = SliceMs;
    static constexpr int ReaderLatelyMs = 500;

    // The length of the next slice of a run.
    int sliceMs() const { return readerAsking() || userThere() ? SliceMs : UnattendedSliceMs; }

    bool CancelRequested = false;
    bool isRunning() const { return m_reader != nullptr || m_run != nullptr; }
    bool isBusy() const override { return isRunning(); }

    BusyAnimation *Animate1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *JvEdit1 = nullptr;
    QPushButton *JvBitBtn3 = nullptr;
    QLabel *LabelInfo = nullptr;
    QPushButton *JvBitBtnImport = nullptr;
    QPushButton *JvBitBtnCancel = nullptr;
    QPushButton *JvBitBtn2 = nullptr;

public slots:
    void JvBitBtn3Click();
    void JvBitBtnImportClick();
    void JvBitBtnCancelClick();

protected:
    // kind: what it imports; caption: its title in the language in force; clientSize: as
    // designed.
    ImportWindow(AppState &state, const ImportKind &kind, std::function<QString()> caption, QSize clientSize,
                 QWidget *parent);

    // While a run goes, Escape is the cancel button's; idle, it closes the window.
    void escapePressed() override;
    // Never freed under a running import: the close becomes a cancel, and the window
    // closes once the lines read so far are stored and the run has ended.
    void stopForClose() override;
    void retranslate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void translateTexts();
    struct ReadResult;
    void fileRead(const std::shared_ptr<ReadResult> &result);
    void nextSlice();
    // "Datensatz n von total" for the last line begun.
    void showProgress();
    // Stops the run however it ended, and back to idle.
    void endRun();
    void showRunning(bool running);

    std::unique_ptr<Ui::ImportWindow> ui;
    AppState &m_state;
    const ImportKind &m_kind;
    std::function<QString()> m_caption;
    QSize m_clientSize;
    std::unique_ptr<LineImporter> m_importer;
    std::unique_ptr<ImportRun> m_run;
    // Reads the file beside the event loop: a file of a million lines takes seconds.
    QThread *m_reader = nullptr;
    QTimer m_slices;
    // A screen reader asked lately; the user pressed, clicked or moved on the program lately.
    bool readerAsking() const;
    bool userThere() const;
    QElapsedTimer m_readerAsked; // since the accessibility bridge last brought a question
    QElapsedTimer m_userActed;   // since the last key, click or mouse move on the program
    int m_shownLine = 0;
    bool m_closeAfterRun = false;
};
