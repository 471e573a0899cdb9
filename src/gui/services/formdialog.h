#pragma once

#include <QDialog>
#include <memory>

class FormStorage;
class IniStore;

// Moves dialog, already sized, so that it is centred over its parent; a dialog without one
// stays where it is.
void centreOverParent(QWidget *dialog);

// What the program's own dialogs share: their placement kept in the settings (when given a
// store; restored at the first show, saved on a granted close) and their answer to a
// change of language, retranslate(), through the error guard.
class FormDialog : public QDialog
{
    Q_OBJECT

public:
    ~FormDialog() override;

    // nullptr for a dialog that keeps no placement.
    FormStorage *formStorage() const { return m_formStorage.get(); }

protected:
    // settings keeps the placement, when given; it must outlive the dialog.
    FormDialog(IniStore *settings, QWidget *parent);

    // The texts of the language now in force: the form's (retranslateUi) and the dialog's
    // own, and the size they need.
    virtual void retranslate() = 0;

    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<FormStorage> m_formStorage;
};
