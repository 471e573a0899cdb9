#pragma once

#include "gui/shell/childwindow.h"

#include <array>
#include <memory>

class AppState;
class BoundLineEdit;
class DataGrid;
class DataSet;
class MixingBench;
class NavigatorBar;
class QLineEdit;
class QPushButton;
class RecipePanel;

namespace Ui {
class TFRezepturEigen;
}

// The user's own recipes with six component colours: browse, edit, insert (also from a
// standard or own recipe as template), delete, print, with the amounts for a total. A save
// passes only when the shares add up to 100.
class TFRezepturEigen : public ChildWindow
{
    Q_OBJECT

public:
    explicit TFRezepturEigen(AppState &state, QWidget *parent = nullptr);
    ~TFRezepturEigen() override;

    DataSet *ADOQuery1 = nullptr;
    NavigatorBar *wwDBNavigator1 = nullptr;
    DataGrid *JvDBUltimGrid1 = nullptr;
    QLineEdit *JvEdit1 = nullptr;
    QPushButton *JvBitBtn1 = nullptr;
    std::array<QLineEdit *, 6> JvME_Menge{};

    MixingBench *bench() const;
    RecipePanel *panel() const { return m_panel; }

public slots:
    void JvBitBtn1Click();
    void ADOQuery1AfterScroll();
    void ADOQuery1AfterInsert();
    void ADOQuery1AfterPost();
    void ADOQuery1AfterCancel();
    void wwDBNavigator1Button4Click();
    void wwDBNavigator1Button5Click();

protected:
    void showEvent(QShowEvent *event) override;
    void retranslate() override;

private:
    void declareFields();
    void translateTexts();
    // The total box and the calculate button are off while a new row is being inserted.
    void updateTotalControls();
    void ADOQuery1BeforePost(DataSet &recipe);

    std::unique_ptr<Ui::TFRezepturEigen> ui;
    AppState &m_state;
    RecipePanel *m_panel = nullptr;
    std::array<BoundLineEdit *, 6> m_shares{};
    bool m_shown = false;
};
