#pragma once

#include "gui/shell/childwindow.h"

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
struct RecipeKind;

namespace Ui {
class TFRezeptur;
}

// Browses the standard recipes of one ink system with the amounts of each component
// colour for the total in the total box. One class serves every standard kind.
class TFRezeptur : public ChildWindow
{
    Q_OBJECT

public:
    explicit TFRezeptur(AppState &state, QWidget *parent = nullptr);
    ~TFRezeptur() override;

    // Lists the standard recipes of kind and opens them.
    void setUp(const RecipeKind &kind);
    void OpenRecipes();

    // The kind listed; nullptr before setUp().
    const RecipeKind *kind() const { return m_kind; }

    DataSet *ADOQuery1 = nullptr;
    NavigatorBar *wwDBNavigator1 = nullptr;
    DataGrid *JvDBUltimGrid1 = nullptr;
    QLineEdit *JvEdit1 = nullptr;
    QPushButton *JvBitBtn1 = nullptr;
    std::array<QLineEdit *, 5> JvME_Menge{};

    MixingBench *bench() const;
    RecipePanel *panel() const { return m_panel; }

public slots:
    void JvBitBtn1Click();
    void ADOQuery1AfterScroll();
    void wwDBNavigator1Button2Click();
    void wwDBNavigator1Button3Click();

protected:
    void retranslate() override;

private:
    void declareFields();
    // The texts the form does not hold: caption, custom navigator buttons, field captions.
    void translateTexts();

    std::unique_ptr<Ui::TFRezeptur> ui;
    AppState &m_state;
    RecipePanel *m_panel = nullptr;
    const RecipeKind *m_kind = nullptr;
};
