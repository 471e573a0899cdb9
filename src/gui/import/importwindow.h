#pragma once

#include "core/settings/settingkeys.h"
#include "core/text/messages.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class AppState;
class BusyAnimation;
class FormStorage;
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
class ImportWindow : public QWidget
{
    Q_OBJECT

public:
    ~ImportWindow() override;

    // Time one slice of a run may take before the window hears the user again.
    static constexpr int SliceMs = 25;
    // A screen reader asks one question after the other, each answered only between two
    // slices. While it has asked lately, a slice is followed by a pause as long as itself,
    // in which its questions go back and forth at full speed.
    static constexpr int ReaderPauseMs = SliceMs;
    static constexpr int ReaderLatelyMs = 500;

    bool CancelRequested = false;
    bool isRunning() const { return m_reader != nullptr || m_run != nullptr; }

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
    // What makes one import window differ from the other.
    struct Kind
    {
        QString formName;                 // the name placement is stored under
        std::function<QString()> caption; // in the language in force
        SettingKeys::Key path;            // the remembered path
        Messages::Key fileMissing;        // %1: the path
        Messages::Key reading;            // %1: line number, %2: line count
        Messages::Key done;               //
        QSize clientSize;                 // as designed
        std::function<std::unique_ptr<LineImporter>(const QSqlDatabase &)> importer;
    };

    ImportWindow(AppState &state, Kind kind, QWidget *parent);

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

    std::unique_ptr<FormStorage> &formStorage() { return JvFormStorage1; }

private:
    void FormCreate();
    void FormClose();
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
    Kind m_kind;
    std::unique_ptr<LineImporter> m_importer;
    std::unique_ptr<ImportRun> m_run;
    // Reads the file beside the event loop: a file of a million lines takes seconds.
    QThread *m_reader = nullptr;
    QTimer m_slices;
    QElapsedTimer m_readerAsked; // since the accessibility bridge last brought a question
    int m_shownLine = 0;
    bool m_closeAfterRun = false;

    // Last member: it saves on destruction while everything it reads still exists.
    std::unique_ptr<FormStorage> JvFormStorage1;
};
