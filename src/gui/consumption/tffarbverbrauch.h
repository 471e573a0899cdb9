#pragma once

#include <QWidget>
#include <memory>

class AppState;
class DataSet;
class FormStorage;
class LookupComboBox;
class NavigatorBar;
class QLineEdit;
class QPushButton;

namespace Ui {
class TFFarbverbrauch;
}

// How much ink a job needs: the user picks the mesh and types the area to print; the
// window scales the mesh's consumption for its reference area to that area. It only reads.
class TFFarbverbrauch : public QWidget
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
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void showResult(const QString &text);
    // What the navigator row and the body need in the font and language in force.
    QSize neededSize() const;
    // The texts the form does not hold: the field captions.
    void translateTexts();

    std::unique_ptr<Ui::TFFarbverbrauch> ui;
    AppState &m_state;
    int m_resultWidth = 0; // as designed, for the longest result a bench gives

public:
    // Last member: it saves on destruction while everything it reads still exists.
    std::unique_ptr<FormStorage> JvFormStorage1;
};
