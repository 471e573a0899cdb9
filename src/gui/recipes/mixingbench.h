#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class AppState;
class DataSet;
class QGridLayout;
class QLabel;
namespace BatchCost {
struct Result;
}
class QLineEdit;
class QPushButton;

// What a recipe window adds for the bench when the options switch it on: the scale's
// reading beside each amount, the over-pour command and the cost of the batch. They sit in
// the body's last column (the stretching one), so that switched off they are hidden and take
// no room: the window is laid out as without them.
class MixingBench : public QObject
{
    Q_OBJECT

public:
    // amounts are the window's amount boxes, in the grid from firstRow down in column
    // amountColumn; the cost line goes into costRow. The new widgets are children of the
    // layout's widget.
    MixingBench(AppState &state, QGridLayout *body, int amountColumn, int firstRow, int costRow,
                const QList<QLineEdit *> &amounts);
    ~MixingBench() override;

    // Readings and cost for the data set's current recipe at total; empty boxes and no cost
    // when there is no recipe or no total above 0.
    void update(const DataSet *recipe, double total);
    void clear();

    // Shows or hides the parts as the options say now; true when anything changed.
    bool applyOptions();
    void translateTexts();

    QPushButton *overPourButton() const { return m_overPour; }
    QPushButton *finishButton() const { return m_finish; }
    QPushButton *labelButton() const { return m_label; }
    // A scale is set up: the batch can be finished at the bench even with the readings off.
    void setScaleAttached(bool attached);
    const QList<QLineEdit *> &readingBoxes() const { return m_readings; }
    QLabel *costLabel() const { return m_cost; }

signals:
    void overPourRequested();
    void finishRequested();
    void labelRequested();
    // After the options changed what shows: the window may need more room.
    void layoutChanged();

private:
    void fitWindowLater();
    AppState &m_state;
    QList<QLabel *> m_captions;
    QList<QLineEdit *> m_readings;
    QPushButton *m_overPour = nullptr;
    QPushButton *m_finish = nullptr;
    QPushButton *m_label = nullptr;
    bool m_scaleAttached = false;
    bool m_finishShown = false;
    QLabel *m_cost = nullptr;
    std::unique_ptr<BatchCost::Result> m_lastCost; // what the cost line says, for a language change
    bool m_readingsShown = false;
    bool m_costShown = false;
};
