#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <utility>

class AppState;
class BoundLineEdit;
class BoundMemo;
class ChildWindow;
class DataSet;
class MixingBench;
class QGridLayout;
class QLineEdit;
class QPushButton;

// What a recipe window shows for its current recipe and a total: the record boxes bound to
// the recipe, the total box with its calculate button, the amount of each component, and
// beside them the mixing bench (scale readings, over-pour, cost line). Both recipe windows
// keep these boxes in their forms; the panel binds to them and does the rest.
//
// A total that gives no amounts empties the amounts, readings and cost: the amounts of
// another total or another recipe never stay beside this one. A total that is no number is
// said in the error box; a recalculation the user did not ask for by the button does not
// say it again for the same total on the same recipe, once the user has been told.
class RecipePanel : public QObject
{
    Q_OBJECT

public:
    // When the total box recalculates as the user passes it: on entering it (the standard
    // recipes), or on leaving it (the own recipes, where the shares are typed below it).
    enum class TotalTrigger { OnEnter, OnLeave };

    // The form's boxes. The amounts stand in the body's grid in amountColumn from firstRow
    // down; the bench takes the column after them and the cost line costRow.
    struct Boxes
    {
        BoundLineEdit *name = nullptr;
        BoundLineEdit *description = nullptr;
        QList<BoundLineEdit *> colours;
        QList<BoundLineEdit *> shares;
        BoundMemo *remark = nullptr;
        QLineEdit *total = nullptr;
        QPushButton *calculate = nullptr;
        QList<QLineEdit *> amounts;
        QGridLayout *body = nullptr;
        int amountColumn = 0;
        int firstRow = 0;
        int costRow = 0;
    };

    // rows are the window's recipes; window is where the boxes sit and errors are shown.
    RecipePanel(AppState &state, ChildWindow &window, DataSet &rows, const Boxes &boxes,
                TotalTrigger trigger);
    ~RecipePanel() override;

    MixingBench *bench() const { return m_bench; }
    const Boxes &boxes() const { return m_boxes; }

    // The calculate button's work: the error of a total that is no number is always said.
    void calculate();
    // The window's own recalculation (another row, the total box passed): an error the user
    // was told about for this total on this recipe is not said again.
    void recalculate();
    // What the program does on its own (a save, another station's change): says nothing.
    void recalculateQuietly();

    // The total box, the calculate button and the over-pour command on or off.
    void setTotalEnabled(bool on);

    // Field captions and the bench's texts in the language in force.
    void translateTexts();

signals:
    // The amounts now shown are for total; 0 when there are none.
    void amountsShown(double total);

private:
    void run(bool always);
    void clearAmounts();
    void overPour();

    AppState &m_state;
    ChildWindow &m_window;
    DataSet &m_rows;
    Boxes m_boxes;
    MixingBench *m_bench = nullptr;
    // The total text and recipe row whose error the user was last told about.
    std::optional<std::pair<QString, int>> m_told;
};
