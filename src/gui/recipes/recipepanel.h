#pragma once

#include "core/log/batchlog.h"
#include "gui/recipes/tfueberdosiert.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <utility>

class AppState;
class BoundLineEdit;
class BoundMemo;
class ChildWindow;
class DataSet;
class MixingBench;
class PourPanel;
struct RecipeKind;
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
    DataSet &rows() const { return m_rows; }

    // Goes to the recipe named name (without regard to case) and shows its amounts for
    // total, with where that total came from (see setOrigin()); false when the rows hold no
    // such recipe.
    bool showRecipe(const QString &name, double total, const QString &origin = QString());
    const Boxes &boxes() const { return m_boxes; }

    // The calculate button's work: the error of a total that is no number is always said.
    void calculate();
    // The window's own recalculation (another row, the total box passed): an error the user
    // was told about for this total on this recipe is not said again.
    void recalculate();
    // What the program does on its own (a save, another station's change): says nothing.
    void recalculateQuietly();

    // The kind of the rows, which the mixing log records; set before a batch is finished.
    void setKind(const RecipeKind *kind) { m_kind = kind; }
    // The guided pour beside the amounts while a scale is set up; nullptr without.
    void setPourPanel(PourPanel *panel);
    PourPanel *pourPanel() const;

    // An over-pour correction taken over: the new total, remembered for the batch's record.
    void takeCorrection(const TFUeberdosiert::Taken &taken);
    // "Charge abschließen": the batch shown, confirmed in its dialog, into the mixing log.
    // Returns its number; 0 when the user cancelled.
    qint64 finishBatch();
    // "Etikett...": the can's label for the recipe and total shown, with the job it came
    // from, through the preview.
    void printLabel();
    // The batch being mixed: the total it began with and its corrections so far.
    double batchStartTotal() const { return m_batch.startTotal; }
    const std::vector<BatchLog::Correction> &batchCorrections() const { return m_batch.corrections; }

    // Where the total shown came from (a job of the consumption window), said below the
    // boxes until another recipe or another total is shown; empty says nothing.
    void setOrigin(const QString &text);
    QString origin() const;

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
    void trackBatch(double total);
    // The recipe and total shown, calculated, as a batch with every component at its target
    // and the job it came from as its note; raises AppError when there is none.
    BatchLog::Batch shownBatch();

    // The batch at the bench: begun with the recipe and total shown, carried on through
    // over-pour corrections, begun anew with another recipe or another total.
    struct BatchState
    {
        int row = -1;
        QString recipe;
        double startTotal = 0;
        double total = 0;
        std::vector<BatchLog::Correction> corrections;
    };

    AppState &m_state;
    const RecipeKind *m_kind = nullptr;
    QPointer<PourPanel> m_pour;
    BatchState m_batch;
    bool m_correcting = false;
    class QLabel *m_origin = nullptr;
    ChildWindow &m_window;
    DataSet &m_rows;
    Boxes m_boxes;
    MixingBench *m_bench = nullptr;
    // The total text and recipe row whose error the user was last told about.
    std::optional<std::pair<QString, int>> m_told;
};
