#pragma once

#include "core/calc/amountcalculation.h"

#include "gui/services/formdialog.h"

#include <QStringList>
#include <memory>
#include <optional>

class AppState;
class DataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Ui {
class TFUeberdosiert;
}

// "Überdosiert": a component went past its target into the can. The user picks it and
// types what the scale shows for it; the dialog tells the new total and, for every
// component, what is in the can, the new target and what to add. Run modally.
class TFUeberdosiert : public FormDialog
{
    Q_OBJECT

public:
    // The recipe's current row at total; components are the first `components` pairs (the
    // ones the calling window shows). Only those with an amount can be chosen.
    TFUeberdosiert(AppState &state, const DataSet &recipe, double total, int components,
                   QWidget *parent = nullptr);
    ~TFUeberdosiert() override;

    QComboBox *ComboKomponente = nullptr;
    QLineEdit *EditGewogen = nullptr;
    QPushButton *JvBitBtn1 = nullptr; // Berechnen
    QPushButton *JvBitBtn2 = nullptr; // Neue Menge übernehmen
    QPushButton *JvBitBtn3 = nullptr; // Schließen
    QTableWidget *GridErgebnis = nullptr;
    QLabel *LabelNeueMenge = nullptr;

    // The new total, once the user took it over (the dialog is then accepted).
    std::optional<long double> takenTotal() const { return m_taken; }

    // What the scale found: the component that went over and all of it in the can.
    struct Preset
    {
        int component = 0;
        long double poured = 0;
    };
    // Opens with that component chosen, its weight filled in and the result shown.
    void preset(const Preset &preset);

    // What the user took over: the new total as the total box shows it, and the correction
    // for the batch's record.
    struct Taken
    {
        QString total;
        int component = 0; // from 0
        long double poured = 0;
        long double totalBefore = 0;
        long double totalAfter = 0;
    };
    // Runs the dialog over a recipe window's current recipe and its total as typed; gives
    // what was taken over, or none.
    static std::optional<Taken> correct(AppState &state, const DataSet &recipe, const QString &totalText,
                                        int components, QWidget *parent,
                                        const std::optional<Preset> &preset = std::nullopt);

public slots:
    void JvBitBtn1Click();
    void JvBitBtn2Click();

protected:
    void retranslate() override;

private:
    void translateTexts();
    void fillComponents();
    void clearResult();

    std::unique_ptr<Ui::TFUeberdosiert> ui;
    AppState &m_state;
    AmountCalculation::RecipeShares m_shares;
    AmountCalculation::ExactAmounts m_targets;
    QStringList m_colours;
    double m_total = 0;
    std::optional<long double> m_result;
    std::optional<long double> m_taken;
    int m_takenComponent = 0;
    long double m_takenPoured = 0;
};
