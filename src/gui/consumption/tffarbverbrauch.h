#pragma once

#include "gui/shell/childwindow.h"

#include <memory>

class AppState;
class DataSet;
class LookupComboBox;
class NavigatorBar;
class QLineEdit;
class QPushButton;

namespace Ui {
class TFFarbverbrauch;
}

// How much ink a job needs: the user picks the mesh and types the area to print; the
// window scales the mesh's consumption for its reference area to that area. It only reads.
class TFFarbverbrauch : public ChildWindow
{
    Q_OBJECT

public:
    explicit TFFarbverbrauch(AppState &state, QWidget *parent = nullptr);
    ~TFFarbverbrauch() override;

    DataSet *ADOQuery1 = nullptr;
    NavigatorBar *wwDBNavigator1 = nullptr;
    LookupComboBox *wwDBLookupCombo1 = nullptr;
    QLineEdit *JvEdit1 = nullptr;
    QLineEdit *JvME_Menge1 = nullptr;
    QPushButton *JvBitBtn1 = nullptr;

public slots:
    void JvBitBtn1Click();
    void ADOQuery1AfterScroll();
    void wwDBLookupCombo1Change();

protected:
    void retranslate() override;

private:
    void FormCreate();
    void showResult(const QString &text);
    // The texts the form does not hold: the field captions.
    void translateTexts();

    std::unique_ptr<Ui::TFFarbverbrauch> ui;
    AppState &m_state;
    int m_resultWidth = 0; // as designed, for the longest result a bench gives
};
