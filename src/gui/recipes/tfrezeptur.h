#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <utility>

class AppState;
class DataGrid;
class DataSet;
class FormStorage;
class MixingBench;
class NavigatorBar;
class QLineEdit;
class QPushButton;
struct RecipeKind;

namespace Ui {
class TFRezeptur;
}

// Browses the standard recipes of one ink system with the amounts of each component
// colour for the total in the total box. One class serves every standard kind.
class TFRezeptur : public QWidget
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

    MixingBench *bench() const { return m_bench; }

public slots:
    void JvBitBtn1Click();
    void ADOQuery1AfterScroll();
    void JvEdit1Enter();
    void wwDBNavigator1Button2Click();
    void wwDBNavigator1Button3Click();
    // "Überdosiert...": the correction for a component poured past its target.
    void ButtonUeberdosiertClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void declareFields();
    void sizeBoxes();
    // The texts the form does not hold: caption, custom navigator buttons, field captions.
    void translateTexts();
    // The amounts again after another station changed the recipe or the prices: a total
    // the user is still typing raises nothing then; they hear of it as they go on.
    void recalculateQuietly();
    // No amounts, readings or cost: for a total that gives none.
    void clearAmounts();

    std::unique_ptr<Ui::TFRezeptur> ui;
    AppState &m_state;
    const RecipeKind *m_kind = nullptr;
    MixingBench *m_bench = nullptr;
    // The total text and row of the last recalculation that raised an error.
    std::optional<std::pair<QString, int>> m_failedTotal;

public:
    // Last member: it saves on destruction while everything it reads still exists.
    std::unique_ptr<FormStorage> JvFormStorage1;
};
