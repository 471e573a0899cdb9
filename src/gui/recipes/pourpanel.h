#pragma once

#include "core/calc/amountcalculation.h"
#include "core/scale/pourguide.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class AppState;
class ChildWindow;
class DataSet;
class QLabel;
class QLineEdit;
class QPushButton;
class RecipePanel;
class ScaleConnection;

// The guided pour at the bench, below a recipe window's amounts while a scale is set up:
// the live weight in large digits, the component being poured with the reading to reach
// and what is still to add, "erreicht" within the tolerance, and the next component once
// the scale has settled there. A stable weight past the target opens the over-pour
// dialog, filled in; the total it gives moves the guide on to the new targets.
//
// Faults of the scale are a line in the panel, never a box; the connection comes back by
// itself and the pour goes on where it was. A station without a scale gets no panel, and
// nothing of the scale is loaded.
class PourPanel : public QFrame
{
    Q_OBJECT

public:
    // Gives the recipe panel its pour panel whenever a scale is set up, now or later.
    static void attach(RecipePanel &recipe, AppState &state, ChildWindow &window, DataSet &rows);
    // The scale settings changed: every window takes them.
    static void announceSettingsChanged();

    PourPanel(RecipePanel &recipe, AppState &state, ChildWindow &window, DataSet &rows, double tolerance,
              std::shared_ptr<ScaleConnection> scale);
    ~PourPanel() override;

    // The amounts now shown, at total (0: none).
    void amountsShown(double total);

    const PourGuide *guide() const { return m_guide.get(); }
    ScaleConnection *scale() const { return m_scale.get(); }
    double tolerance() const { return m_tolerance; }
    QLabel *weightLabel() const { return m_weight; }
    QLabel *stepLabel() const { return m_step; }
    QLabel *reachedLabel() const { return m_reached; }
    QLabel *statusLabel() const { return m_status; }
    QPushButton *tareButton() const { return m_tare; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *restartButton() const { return m_restart; }

    void tare();
    void moveOn();
    void restart();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Recipe
    {
        int row = -1;
        QString name;
        AmountCalculation::RecipeShares shares;
        bool operator==(const Recipe &other) const;
    };

    void feed(const ScaleReading &reading);
    void overPour();
    void translateTexts();
    void showWeight();
    void showStep();
    void markComponent();
    Recipe currentRecipe() const;
    QString colourOf(int component) const;

    RecipePanel &m_recipe;
    AppState &m_state;
    ChildWindow &m_window;
    DataSet &m_rows;
    double m_tolerance = 0;
    std::shared_ptr<ScaleConnection> m_scale;
    std::unique_ptr<PourGuide> m_guide;
    Recipe m_guided;
    bool m_ready = false;
    bool m_dialogOpen = false;
    QString m_statusText;
    int m_marked = -1;
    QPointer<QLineEdit> m_markedBox; // and its style before
    QString m_markedStyle;

    QLabel *m_title = nullptr;
    QLabel *m_weight = nullptr;
    QLabel *m_stability = nullptr;
    QLabel *m_step = nullptr;
    QLabel *m_reached = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_tare = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_restart = nullptr;
};
