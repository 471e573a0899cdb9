#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class DataSet;
class FormStorage;
class IniStore;
class QLayout;

// What every window inside the frame shares, so that each states only what is its own:
//
// - its placement (and grid layouts, and stored values) in the settings, through one
//   FormStorage made with the window: restored at the first show, saved on a granted close;
// - Escape closes it, whatever shift keys are held;
// - the close: a busy window takes it as a request to stop and closes itself once stopped;
//   otherwise mayClose() settles what is pending (it may ask), and a granted close frees the
//   window's slot in the registry, so the next menu command makes a fresh window. The frame
//   asks every child through mayClose() before any of them goes;
// - a change of language: retranslate() (the form's texts, then the window's own), then
//   refit(), so that longer texts make the window grow rather than scroll.
//
// A child frees itself when closed.
class ChildWindow : public QWidget
{
    Q_OBJECT

public:
    ~ChildWindow() override;

    // Its group is the window's objectName until set otherwise. It goes with this base
    // class, after the derived window's members, and may save then: its layout targets and
    // callbacks reach the window's children, never its members.
    FormStorage &formStorage() const { return *m_formStorage; }

    // Settles what the user has pending before the window goes; true when it may go. By
    // default the rows given to settleEditsOf() are asked about (see PendingEdit::settle).
    virtual bool mayClose();

    // Work under way that a close must not cut short (an import run).
    virtual bool isBusy() const { return false; }

    // Grows the window until its top row and body, as set by setBody(), show whole, and
    // its scroll box holds the body. Never shrinks; a maximised window stays as it is.
    void refit();

protected:
    // settings keeps the window's placement; it must outlive the window.
    ChildWindow(IniStore &settings, QWidget *parent);

    // The texts of the language now in force: the form's (retranslateUi) and the window's
    // own. Runs through the error guard.
    virtual void retranslate() = 0;
    // By default closes the window.
    virtual void escapePressed();
    // A busy window asked to close: it stops what it does and closes once stopped.
    virtual void stopForClose() {}

    // A top row (the navigator) over a scrolling body: what refit() and neededSize() measure.
    // The top row counts with its minimum height.
    void setBody(const QLayout *topRow, const QWidget *body);
    void setBody(const QWidget *topRow, const QWidget *body);
    // What the top row and the body need in the font and language in force.
    QSize neededSize() const;
    // The designed client size, or more where the texts and the font need it, so that
    // nothing starts out behind the scroll bars. Made smaller by the user, the body scrolls.
    void resizeToDesign(const QSize &designed);
    // The rows whose unsaved edit a close settles first.
    void settleEditsOf(DataSet *rows) { m_editedRows = rows; }
    // Closes the window's frame (or the window, when it has none).
    void closeWindow();

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<FormStorage> m_formStorage;
    // Parts of the window itself, so they live as long as it does.
    std::function<int()> m_topHeight;
    const QWidget *m_body = nullptr;
    DataSet *m_editedRows = nullptr;
};
