/*
 * Takes the shares, the exact targets at the given total and the colour names from the recipe's
 * current row, and lists only the components that have a target. Calculating passes the chosen
 * component's index and the typed weight to OverPour::correct, then fills a four-column grid and
 * the new-total label. Any change of choice or weight clears that result and disables take-over.
 * Taking over stores the result, component and weight and accepts the dialog, and the static
 * correct() returns them as a Taken. A language change recomputes a result that was shown.
 */
#include "gui/recipes/tfueberdosiert.h"

#include "core/calc/overpour.h"
#include "core/dataset/dataset.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/text/apperror.h"
#include "core/text/messages.h"
#include "core/text/numbertext.h"
#include "gui/controls/numerickeyfilter.h"
#include "gui/controls/recipeboxes.h"
#include "gui/services/dialogs.h"
#include "gui/services/formstorage.h"
#include "gui/services/guard.h"

#include "ui_tfueberdosiert.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace {

// Enter in the weight box computes, as the default button does: the key filter would
// otherwise refuse it as a character no number holds.
class EnterComputes : public QObject
{
public:
    // The filter clicks the button but does not own it; the filter itself belongs to parent.
    EnterComputes(QPushButton *button, QObject *parent) : QObject(parent), m_button(button) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Both Return and Enter are consumed here, so neither the box nor any filter called
            // after this one sees them; every other event passes on.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_button->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton *m_button;
};

} // namespace

TFUeberdosiert::TFUeberdosiert(AppState &state, const DataSet &recipe, double total, int components,
                               QWidget *parent)
    : FormDialog(&state.store(), parent), ui(std::make_unique<Ui::TFUeberdosiert>()), m_state(state),
      m_total(total)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ComboKomponente = ui->ComboKomponente;
    EditGewogen = ui->EditGewogen;
    JvBitBtn1 = ui->JvBitBtn1;
    JvBitBtn2 = ui->JvBitBtn2;
    JvBitBtn3 = ui->JvBitBtn3;
    GridErgebnis = ui->GridErgebnis;
    LabelNeueMenge = ui->LabelNeueMenge;

    m_shares = AmountCalculation::sharesOf(recipe);
    m_targets = AmountCalculation::exactForRecipe(recipe, total);
    // At most components names, and never more than there are targets; name i comes from colour
    // field i+1. Example: components 6 with 4 targets gives 4 names.
    for (int i = 0; i < components && i < int(m_targets.size()); ++i)
        m_colours << recipe.fieldByName(Tables::Recipe::colour(i + 1)).asString();

    NumericKeyFilter::attach(EditGewogen);
    // Qt calls the most recently installed filter first, so this one clicks on Enter before the
    // numeric filter can refuse the key.
    EditGewogen->installEventFilter(new EnterComputes(JvBitBtn1, this));
    // The width fits a sample of the widest expected entry, using the locale's decimal separator.
    RecipeBoxes::fitWidth(EditGewogen, QStringLiteral("-9999999") + NumberText::decimalSeparator() +
                                           QStringLiteral("000"));

    // A fixed-width font keeps the digits of the amounts in line down each column, at the grid's
    // own point size.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPointSizeF(GridErgebnis->font().pointSizeF());
    GridErgebnis->setFont(digits);
    GridErgebnis->setColumnCount(4);
    GridErgebnis->verticalHeader()->hide();
    GridErgebnis->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    connect(JvBitBtn1, &QPushButton::clicked, this,
            [this] { Guard::run([this] { JvBitBtn1Click(); }, this); });
    connect(JvBitBtn2, &QPushButton::clicked, this,
            [this] { Guard::run([this] { JvBitBtn2Click(); }, this); });
    // Closing never calculates or takes anything over, so takenTotal stays empty.
    connect(JvBitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    // Another choice or weight makes the shown result stale.
    connect(ComboKomponente, &QComboBox::currentIndexChanged, this, [this] { clearResult(); });
    connect(EditGewogen, &QLineEdit::textEdited, this, [this] { clearResult(); });

    translateTexts();
    EditGewogen->setFocus(Qt::OtherFocusReason);
    resize(QSize(520, 340).expandedTo(minimumSizeHint()));
    centreOverParent(this);
    // Restored last, so whatever it restores is applied over the design size and the centring.
    formStorage()->restore();
}

TFUeberdosiert::~TFUeberdosiert() = default;

void TFUeberdosiert::translateTexts()
{
    GridErgebnis->setHorizontalHeaderLabels(
        {tr("Farbe"), tr("In der Dose"), tr("Neues Soll"), tr("Zugeben")});
    fillComponents();
}

void TFUeberdosiert::fillComponents()
{
    const int chosen = ComboKomponente->currentIndex();
    // Without the blocker, the clear and refill during a language change would fire clearResult
    // and discard a shown result.
    const QSignalBlocker blocker(ComboKomponente);
    ComboKomponente->clear();
    for (int i = 0; i < m_colours.size(); ++i) {
        // Components without a target are skipped, so the item data, not the row, holds the
        // component index from 0. Example: targets {10, none, 5} give rows 0 and 1 with data 0 and
        // 2.
        if (!m_targets[size_t(i)])
            continue;
        ComboKomponente->addItem(
            tr("%1: %2 (Soll %3 g)")
                .arg(i + 1)
                .arg(m_colours[i], NumberText::formatAmount(*m_targets[size_t(i)]).trimmed()),
            i);
    }
    // The previous row is kept. A row of -1 falls back to 0, and on an empty list the index stays
    // -1, which the calculation refuses.
    ComboKomponente->setCurrentIndex(qMax(0, chosen));
}

void TFUeberdosiert::clearResult()
{
    m_result.reset();
    GridErgebnis->setRowCount(0);
    LabelNeueMenge->clear();
    // Only a result that was computed and is still current can be taken over.
    JvBitBtn2->setEnabled(false);
}

void TFUeberdosiert::JvBitBtn1Click()
{
    clearResult();
    try {
        // The index is -1 only when no component has a target.
        if (ComboKomponente->currentIndex() < 0)
            throw AppError(tr("Keine Komponente mit einer Menge."));
        const QString text = EditGewogen->text();
        // Nothing typed yet: the weight is asked for, not a number found wanting.
        if (text.trimmed().isEmpty())
            throw AppError(Messages::text(Messages::Key::MsgOverPourBadWeight));
        const long double poured = NumberText::toDouble(text);
        const OverPour::Correction correction = OverPour::correct(
            m_shares.shares, m_shares.anteilGesamt, m_total, ComboKomponente->currentData().toInt(), poured);
        m_result = correction.total;
        GridErgebnis->setRowCount(0);
        // Rows are added only for components with a nonzero share, so grid rows need not match
        // component indices.
        for (int i = 0; i < int(correction.lines.size()) && i < m_colours.size(); ++i) {
            if (m_shares.shares[size_t(i)] == 0)
                continue;
            const OverPour::Line &line = correction.lines[size_t(i)];
            const int row = GridErgebnis->rowCount();
            GridErgebnis->insertRow(row);
            const QStringList cells{m_colours[i], NumberText::formatAmount(line.inCan),
                                    NumberText::formatAmount(line.target),
                                    NumberText::formatAmount(line.toAdd)};
            for (int c = 0; c < cells.size(); ++c) {
                auto *item = new QTableWidgetItem(cells[c]);
                item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                              : Qt::AlignRight | Qt::AlignVCenter);
                GridErgebnis->setItem(row, c, item);
            }
        }
        LabelNeueMenge->setText(
            tr("Neue Menge: %1 g").arg(NumberText::formatAmount(correction.total).trimmed()));
        // Take-over is enabled only after the whole result is shown. Any error leaves it off,
        // because clearResult ran first.
        JvBitBtn2->setEnabled(true);
    } catch (const AppError &error) {
        // Said, and back to the weight to correct it.
        Dialogs::instance().error(this, error.text());
        EditGewogen->setFocus(Qt::OtherFocusReason);
        EditGewogen->selectAll();
    }
}

void TFUeberdosiert::JvBitBtn2Click()
{
    if (!m_result)
        return;
    m_taken = m_result;
    m_takenComponent = ComboKomponente->currentData().toInt();
    // The weight is read from the box again. Any edit clears the result, so this text is still the
    // one that was calculated.
    m_takenPoured = NumberText::toDouble(EditGewogen->text());
    accept();
}

void TFUeberdosiert::retranslate()
{
    ui->retranslateUi(this);
    translateTexts();
    // The result is recomputed only when one was shown, so a language change never raises the
    // missing-weight message.
    if (m_result)
        JvBitBtn1Click();
}

void TFUeberdosiert::preset(const Preset &preset)
{
    // A component that has no target is not in the list, so its preset is ignored.
    const int index = ComboKomponente->findData(preset.component);
    if (index < 0)
        return;
    ComboKomponente->setCurrentIndex(index);
    EditGewogen->setText(NumberText::formatAmount(preset.poured).trimmed());
    EditGewogen->selectAll();
    JvBitBtn1Click();
}

std::optional<TFUeberdosiert::Taken> TFUeberdosiert::correct(AppState &state, const DataSet &recipe,
                                                             const QString &totalText, int components,
                                                             QWidget *parent,
                                                             const std::optional<Preset> &preset)
{
    // Without a current row there is nothing to correct.
    if (!recipe.isActive() || recipe.isEmpty())
        return std::nullopt;
    // The dialog lives on the stack and ends with this call; the total is parsed as typed.
    TFUeberdosiert dialog(state, recipe, NumberText::toDouble(totalText), components, parent);
    if (preset)
        dialog.preset(*preset);
    Dialogs::instance().runModal(&dialog);
    // The total the dialog showed, so that the amounts, the readings and the sheet follow it.
    if (const auto taken = dialog.takenTotal())
        return Taken{NumberText::formatAmount(*taken).trimmed(), dialog.m_takenComponent,
                     dialog.m_takenPoured, dialog.m_total, *taken};
    return std::nullopt;
}
