#pragma once

#include "core/calc/jobink.h"
#include "gui/shell/childwindow.h"

#include <memory>

class AppState;
class DataSet;
class LookupComboBox;
class NavigatorBar;
class QLabel;
class QLineEdit;
class QPushButton;
struct RecipeKind;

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
    // The job: prints and waste allowance (both empty: the window is as it always was), its
    // litres, its grams and the command that mixes a recipe for it.
    // Shows the job's boxes; kept out of the Tab order, so the window's keys are as they
    // always were until it is used (Alt+A).
    class QCheckBox *CheckAuftrag = nullptr;
    QLineEdit *EditDrucke = nullptr;
    QLineEdit *EditZuschlag = nullptr;
    QLineEdit *JvME_Auftrag = nullptr;
    QLabel *LabelGramm = nullptr;
    QPushButton *ButtonMischen = nullptr;

public slots:
    void JvBitBtn1Click();
    void ADOQuery1AfterScroll();
    void wwDBLookupCombo1Change();
    void ButtonMischenClick();

signals:
    // "Rezeptur mischen...": the frame opens the recipe at total grams; origin says why.
    void mixRecipe(const RecipeKind &kind, const QString &name, double total, const QString &origin);

protected:
    void retranslate() override;

private:
    void FormCreate();
    void showResult(const QString &text);
    // The job's litres and grams from the litres shown; what is wrong with its boxes is
    // said in the line below them, never in a box.
    void showJob();
    double defaultDensity(const QString &inkSystem) const;
    // Where a total from this window came from, for the recipe window that mixes it.
    QString jobText(const JobInk::Job &job) const;
    void showJobBoxes(bool shown);
    // The texts the form does not hold: the field captions.
    void translateTexts();

    std::unique_ptr<Ui::TFFarbverbrauch> ui;
    AppState &m_state;
    int m_resultWidth = 0; // as designed, for the longest result a bench gives
};
