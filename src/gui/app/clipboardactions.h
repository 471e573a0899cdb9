#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

// Cut, copy and paste of the frame's Edit menu on whatever text box has the focus: the
// actions are enabled only when they can act there (a selection to cut or copy, an
// editable box and text on the clipboard to paste), and follow focus, selection and
// clipboard. Line edits, text edits and plain-text edits count as text boxes.
class ClipboardActions : public QObject
{
    Q_OBJECT

public:
    ClipboardActions(QAction *cut, QAction *copy, QAction *paste, QObject *parent = nullptr);
    ~ClipboardActions() override;

    // The text box the actions work on, or nullptr.
    QWidget *target() const { return m_target; }
    // Looks at the focus and the clipboard again.
    void update();

private:
    void follow(QWidget *focused);

    QAction *m_cut;
    QAction *m_copy;
    QAction *m_paste;
    QPointer<QWidget> m_target;
};
