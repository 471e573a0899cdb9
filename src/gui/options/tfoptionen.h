#pragma once

#include "gui/services/formdialog.h"

#include <memory>

class AppState;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Tables {
struct Table;
}

namespace Ui {
class TFOptionen;
}

// "Optionen", run modally: the default total of the recipe and consumption windows, and,
// behind a password, the two buttons that empty the delivered recipes or the consumption
// data so that an import can fill them afresh. Two boxes switch on what the recipe windows
// show at the mixing bench. The own recipes are never touched.
class TFOptionen : public FormDialog
{
    Q_OBJECT

public:
    // Centred over parent, when given.
    explicit TFOptionen(AppState &state, QWidget *parent = nullptr);
    ~TFOptionen() override;

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *JvBitBtn1 = nullptr; // OK
    QPushButton *JvBitBtn2 = nullptr; // Cancel
    QPushButton *ButtonRezeptur = nullptr;
    QPushButton *ButtonFarbverbrauch = nullptr;
    // The mixing bench: scale readings and the cost of a batch in the recipe windows.
    QCheckBox *CheckWaagenwerte = nullptr;
    QCheckBox *CheckKosten = nullptr;
    // Opens "Auftrag und Etikett". Reached by Alt+A and the mouse, outside the Tab order,
    // so the dialog's keys stay as they were for those who never use it.
    QPushButton *ButtonAuftrag = nullptr;

public slots:
    void JvBitBtn1Click();
    void Label1DblClick();
    void ButtonRezepturClick();
    void ButtonFarbverbrauchClick();
    void ButtonAuftragClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void retranslate() override;

private:
    void purge(const QString &question, const Tables::Table &table);
    void fitSize();

    std::unique_ptr<Ui::TFOptionen> ui;
    AppState &m_state;
};
