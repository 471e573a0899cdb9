#pragma once

#include "gui/services/formdialog.h"

#include <memory>

class AppState;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class TFAuftragEtikett;
}

// "Auftrag und Etikett", from the options, run modally: what a job in the consumption
// window begins with (prints, waste), the density of an ink whose base colours have none,
// per ink system, and the size of the can label. OK writes only what was changed, so the
// settings file gains a key only once it is used.
class TFAuftragEtikett : public FormDialog
{
    Q_OBJECT

public:
    explicit TFAuftragEtikett(AppState &state, QWidget *parent = nullptr);
    ~TFAuftragEtikett() override;

    QLineEdit *EditDrucke = nullptr;
    QLineEdit *EditZuschlag = nullptr;
    QLineEdit *EditDichte1K = nullptr;
    QLineEdit *EditDichte2K = nullptr;
    QComboBox *ComboEtikett = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonAbbrechen = nullptr;

public slots:
    // Checks every box; a wrong one is named in an error box and gets the focus, and the
    // dialog stays open with nothing written. Otherwise writes the changed keys and closes.
    void ButtonOKClick();

protected:
    void retranslate() override;

private:
    void fillSizes();

    std::unique_ptr<Ui::TFAuftragEtikett> ui;
    AppState &m_state;
};
