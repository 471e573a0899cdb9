#pragma once

#include "gui/app/childwindow.h"

#include <array>
#include <memory>

class AppState;
class DataGrid;
class DataSet;
class MixingBench;
class NavigatorBar;
class QLineEdit;
class QPushButton;
class RecipePanel;

namespace Ui {
class TFRezeptur;
}

// Browses the standard recipes of one ink system with the amounts of each component
// colour for the total in the total box. One class serves 1K and 2K.
class TFRezeptur : public ChildWindow
{
    Q_OBJECT

public:
    explicit TFRezeptur(AppState &state, QWidget *parent = nullptr);
    ~TFRezeptur() override;

    void Setup1K();
    void Setup2K();
    void OpenRecipes();

    // 1 = 1K recipes, 2 = 2K recipes; 0 before setup.
    int InkSystem = 0;

    DataSet *ADOQuery1 = nullptr;
    NavigatorBar *wwDBNavigator1 = nullptr;
    DataGrid *JvDBUltimGrid1 = nullptr;
    QLineEdit *JvEdit1 = nullptr;
    QPushButton *JvBitBtn1 = nullptr;
    std::array<QLineEdit *, 5> JvME_Menge{};

    MixingBench *bench() const;

public slots:
    void JvBitBtn1Click();
    void ADOQuery1AfterScroll();
    void wwDBNavigator1Button2Click();
    void wwDBNavigator1Button3Click();

protected:
    void retranslate() override;

private:
    void setup(int inkSystem);
    void declareFields();
    // The texts the form does not hold: caption, custom navigator buttons, field captions.
    void translateTexts();

    std::unique_ptr<Ui::TFRezeptur> ui;
    AppState &m_state;
    RecipePanel *m_panel = nullptr;
};
