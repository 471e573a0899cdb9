#include "gui/recipes/recipepanel.h"

#include "core/calc/amountcalculation.h"
#include "core/database/changelistener.h"
#include "core/dataset/dataset.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "gui/controls/boundcontrols.h"
#include "gui/controls/recipeboxes.h"
#include "gui/controls/recipeicons.h"
#include "gui/recipes/mixingbench.h"
#include "gui/recipes/pourpanel.h"
#include "gui/recipes/recipecaptions.h"
#include "gui/recipes/tfueberdosiert.h"
#include "gui/services/guard.h"
#include "gui/services/userfocus.h"
#include "gui/shell/childwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

RecipePanel::RecipePanel(AppState &state, ChildWindow &window, DataSet &rows, const Boxes &boxes,
                         TotalTrigger trigger)
    : QObject(&window), m_state(state), m_window(window), m_rows(rows), m_boxes(boxes)
{
    // The boxes follow the current recipe.
    m_boxes.name->bind(&m_rows, Tables::Recipe::name());
    m_boxes.description->bind(&m_rows, Tables::Recipe::description());
    for (int i = 0; i < m_boxes.colours.size(); ++i) {
        m_boxes.colours[i]->bind(&m_rows, Tables::Recipe::colour(i + 1));
        m_boxes.shares[i]->bind(&m_rows, Tables::Recipe::share(i + 1));
    }
    m_boxes.remark->bind(&m_rows, Tables::Recipe::remark());

    QLineEdit *total = m_boxes.total;
    RecipeBoxes::setUpTotalBox(total);
    if (trigger == TotalTrigger::OnEnter) {
        UserFocus::onEnter(total, [this] { recalculate(); });
    } else {
        // Only when the user moves on: not when a message box or another window takes the
        // focus, or an error box would follow each other.
        UserFocus::onLeave(total, [this] {
            // Pressing the calculate button recalculates when it is released: once is enough.
            if (QApplication::focusWidget() == m_boxes.calculate &&
                (QApplication::mouseButtons() & Qt::LeftButton))
                return;
            recalculate();
        });
    }
    // Another total is news, whatever was said about the one before.
    connect(total, &QLineEdit::textChanged, this, [this] { m_told.reset(); });

    m_boxes.calculate->setIcon(RecipeIcons::calculate());
    connect(m_boxes.calculate, &QPushButton::clicked, this,
            [this] { Guard::run([this] { calculate(); }, &m_window); });

    RecipeBoxes::setUpAmountBoxes(m_boxes.amounts);
    QList<QLineEdit *> shares(m_boxes.shares.begin(), m_boxes.shares.end());
    RecipeBoxes::size(total, shares, m_boxes.amounts, m_boxes.remark);

    m_bench = new MixingBench(m_state, m_boxes.body, m_boxes.amountColumn, m_boxes.firstRow, m_boxes.costRow,
                              m_boxes.amounts);
    m_bench->applyOptions();
    QWidget::setTabOrder(m_boxes.calculate, m_bench->overPourButton());
    connect(m_bench, &MixingBench::overPourRequested, this,
            [this] { Guard::run([this] { overPour(); }, &m_window); });
    // The options show more or less: the amounts again, and room for what is shown now.
    connect(m_bench, &MixingBench::layoutChanged, this, [this] {
        Guard::run(
            [this] {
                recalculate();
                if (m_window.isVisible())
                    m_window.refit();
            },
            &m_window);
    });

    // Prices saved here or by another station show in the cost line.
    if (ChangeListener *changes = m_state.changeListener())
        connect(changes, &ChangeListener::tableChanged, this, [this](const QString &table) {
            if (m_state.isOn(SettingKeys::KostenAnzeigen) &&
                table.compare(Tables::prices().name, Qt::CaseInsensitive) == 0)
                recalculateQuietly();
        });
    PourPanel::attach(*this, m_state, m_window, m_rows);
}

RecipePanel::~RecipePanel() = default;

void RecipePanel::calculate()
{
    run(true);
}

void RecipePanel::recalculate()
{
    run(false);
}

void RecipePanel::recalculateQuietly()
{
    const Guard::Quiet quiet;
    Guard::run([this] { recalculate(); }, &m_window);
}

void RecipePanel::run(bool always)
{
    const QString text = m_boxes.total->text();
    if (text.isEmpty()) {
        clearAmounts();
        return;
    }
    const std::pair<QString, int> key{text, m_rows.currentRow()};
    // Nothing changed since the user was told: the same error box again would only be in
    // the way of correcting it.
    if (!always && m_told == key)
        return;
    // Counts as told until the amounts show. What the program works out on its own says
    // nothing, so its failure is still news when the user comes to it.
    if (!Guard::isQuiet())
        m_told = key;
    double total = 0;
    AmountCalculation::Amounts amounts;
    try {
        total = NumberText::toDouble(text);
        if (m_rows.isActive() && !m_rows.isEmpty())
            amounts = AmountCalculation::forRecipe(m_rows, total);
    } catch (const AppError &) {
        // A total that is no number, or a stored share that is none: no amounts, rather
        // than those of the recipe before.
        clearAmounts();
        throw;
    }
    for (qsizetype i = 0; i < m_boxes.amounts.size(); ++i) {
        QLineEdit *box = m_boxes.amounts[i];
        box->setText(amounts[size_t(i)]);
        // Should a number ever be wider than the box, its leading digits stay in view.
        box->setCursorPosition(0);
        box->setToolTip(amounts[size_t(i)].trimmed());
    }
    m_bench->update(&m_rows, total);
    m_told.reset();
    emit amountsShown(total);
}

void RecipePanel::clearAmounts()
{
    for (QLineEdit *box : std::as_const(m_boxes.amounts)) {
        box->clear();
        box->setToolTip(QString());
    }
    m_bench->clear();
    emit amountsShown(0);
}

void RecipePanel::overPour()
{
    if (const auto taken = TFUeberdosiert::correct(m_state, m_rows, m_boxes.total->text(),
                                                   int(m_boxes.amounts.size()), &m_window)) {
        m_boxes.total->setText(*taken);
        calculate();
    }
}

void RecipePanel::setTotalEnabled(bool on)
{
    m_boxes.total->setEnabled(on);
    m_boxes.calculate->setEnabled(on);
    m_bench->overPourButton()->setEnabled(on);
}

void RecipePanel::translateTexts()
{
    RecipeCaptions::apply(m_rows);
    m_bench->translateTexts();
}
