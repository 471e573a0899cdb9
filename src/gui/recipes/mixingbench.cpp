#include "gui/recipes/mixingbench.h"

#include "gui/services/bodyfit.h"

#include "core/calc/amountcalculation.h"
#include "core/calc/batchcost.h"
#include "core/calc/scalereadings.h"
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/text/numbertext.h"
#include "gui/controls/recipeboxes.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString costText(const BatchCost::Result &result)
{
    using BatchCost::Outcome;
    switch (result.outcome) {
    case Outcome::Priced: {
        const QString currency = result.currency.isEmpty() ? QString() : QLatin1Char(' ') + result.currency;
        return QCoreApplication::translate("MixingBench", "Kosten: %1%2 · %3%2/kg")
            .arg(NumberText::formatMoney(result.cost), currency, NumberText::formatMoney(result.perKilogram));
    }
    case Outcome::NoPrice:
        return QCoreApplication::translate("MixingBench", "Kosten: kein Preis für %1").arg(result.colour);
    case Outcome::MixedCurrencies:
        return QCoreApplication::translate("MixingBench", "Kosten: verschiedene Währungen (%1)")
            .arg(result.colour);
    case Outcome::Nothing:
        break;
    }
    return QString();
}

} // namespace

MixingBench::MixingBench(AppState &state, QGridLayout *body, int amountColumn, int firstRow, int costRow,
                         const QList<QLineEdit *> &amounts)
    : QObject(body->parentWidget()), m_state(state)
{
    QWidget *parent = body->parentWidget();
    const int column = amountColumn + 1;
    const Qt::Alignment corner = Qt::AlignTop | Qt::AlignLeft;

    m_overPour = new QPushButton(parent);
    m_overPour->setObjectName(QStringLiteral("ButtonUeberdosiert"));
    m_overPour->setVisible(false);
    m_finish = new QPushButton(parent);
    m_finish->setObjectName(QStringLiteral("ButtonChargeAbschliessen"));
    m_finish->setVisible(false);
    m_label = new QPushButton(parent);
    m_label->setObjectName(QStringLiteral("ButtonEtikett"));
    m_label->setVisible(false);
    // Two lines, as high as the total's caption and box beside them: the column stays about
    // as wide as the readings below.
    auto *commands = new QGridLayout;
    commands->setSpacing(3);
    commands->setObjectName(QStringLiteral("cellBenchCommands"));
    commands->addWidget(m_overPour, 0, 0);
    commands->addWidget(m_label, 0, 1);
    commands->addWidget(m_finish, 1, 0, 1, 2);
    body->addLayout(commands, 0, column, corner);
    connect(m_overPour, &QPushButton::clicked, this, &MixingBench::overPourRequested);
    connect(m_finish, &QPushButton::clicked, this, &MixingBench::finishRequested);
    connect(m_label, &QPushButton::clicked, this, &MixingBench::labelRequested);

    for (int i = 0; i < amounts.size(); ++i) {
        auto *cell = new QVBoxLayout;
        cell->setObjectName(QStringLiteral("cellJvME_Waage%1").arg(i + 1));
        cell->setSpacing(3);
        auto *caption = new QLabel(parent);
        caption->setObjectName(QStringLiteral("LabelWaage%1").arg(i + 1));
        auto *reading = new QLineEdit(parent);
        reading->setObjectName(QStringLiteral("JvME_Waage%1").arg(i + 1));
        reading->setReadOnly(true);
        reading->setFocusPolicy(Qt::NoFocus);
        reading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        reading->setMinimumWidth(amounts[i]->minimumWidth());
        caption->setVisible(false);
        reading->setVisible(false);
        cell->addWidget(caption);
        cell->addWidget(reading, 0, Qt::AlignLeft);
        body->addLayout(cell, firstRow + i, column, corner);
        m_captions << caption;
        m_readings << reading;
    }
    // The readings look like the amounts they stand beside.
    RecipeBoxes::setUpAmountBoxes(m_readings);
    for (int i = 0; i < m_readings.size(); ++i)
        m_readings[i]->setFixedWidth(qMax(amounts[i]->minimumWidth(), amounts[i]->width()));

    m_cost = new QLabel(parent);
    m_cost->setObjectName(QStringLiteral("LabelKosten"));
    m_cost->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Its text is known only once a recipe is shown: it wraps within the column instead of
    // running past the window's edge.
    m_cost->setWordWrap(true);
    m_cost->setVisible(false);
    body->addWidget(m_cost, costRow, column, corner);

    translateTexts();
    // The options dialog changes them while the window is open: it follows at once.
    connect(&m_state, &AppState::changed, this, [this](SettingKeys::Key key) {
        if ((key == SettingKeys::WaagenwerteAnzeigen || key == SettingKeys::KostenAnzeigen) && applyOptions())
            emit layoutChanged();
    });
}

MixingBench::~MixingBench() = default;

void MixingBench::translateTexts()
{
    m_overPour->setText(tr("Überd&osiert..."));
    m_overPour->setToolTip(tr("Eine Komponente ist überdosiert: neue Menge und was noch zuzugeben ist"));
    m_finish->setText(tr("Char&ge abschließen..."));
    m_finish->setToolTip(tr("Die gemischte Charge ins Mischprotokoll schreiben"));
    m_label->setText(tr("Eti&kett..."));
    m_label->setToolTip(tr("Das Etikett für die Dose drucken"));
    for (int i = 0; i < m_captions.size(); ++i) {
        // A screen reader names the reading as the caption above it, as it names the amount.
        const QString caption = tr("Waage-%1").arg(i + 1);
        m_captions[i]->setText(caption);
        m_readings[i]->setAccessibleName(caption);
    }
    // The cost line is worded anew from what was last reckoned, not reckoned again.
    if (m_lastCost)
        m_cost->setText(costText(*m_lastCost));
}

bool MixingBench::applyOptions()
{
    const bool readings = m_state.isOn(SettingKeys::WaagenwerteAnzeigen);
    const bool cost = m_state.isOn(SettingKeys::KostenAnzeigen);
    const bool finish = readings || m_scaleAttached;
    const bool changed = readings != m_readingsShown || cost != m_costShown || finish != m_finishShown;
    m_readingsShown = readings;
    m_costShown = cost;
    m_finishShown = finish;
    m_overPour->setVisible(readings);
    m_finish->setVisible(finish);
    m_label->setVisible(finish);
    for (QLabel *caption : std::as_const(m_captions))
        caption->setVisible(readings);
    for (QLineEdit *reading : std::as_const(m_readings))
        reading->setVisible(readings);
    m_cost->setVisible(cost);
    return changed;
}

void MixingBench::setScaleAttached(bool attached)
{
    m_scaleAttached = attached;
    if (applyOptions())
        emit layoutChanged();
}

void MixingBench::clear()
{
    for (QLineEdit *reading : std::as_const(m_readings)) {
        reading->clear();
        reading->setToolTip(QString());
    }
    m_cost->clear();
    m_lastCost.reset();
}

void MixingBench::update(const DataSet *recipe, double total)
{
    if (!recipe || !recipe->isActive() || recipe->isEmpty()) {
        clear();
        return;
    }
    // Nothing is read from the recipe for a part that is switched off.
    if (!m_readingsShown && !m_costShown)
        return;
    const AmountCalculation::ExactAmounts exact = AmountCalculation::exactForRecipe(*recipe, total);
    if (m_readingsShown) {
        const AmountCalculation::Amounts readings = ScaleReadings::cumulative(exact);
        for (int i = 0; i < m_readings.size(); ++i) {
            m_readings[i]->setText(readings[size_t(i)]);
            m_readings[i]->setCursorPosition(0);
            m_readings[i]->setToolTip(readings[size_t(i)].trimmed());
        }
    }
    if (m_costShown) {
        // The components the window shows, with the amounts it shows, read as grams.
        std::vector<BatchCost::Component> components;
        for (int i = 0; i < m_readings.size(); ++i)
            if (exact[size_t(i)])
                components.push_back(
                    {recipe->fieldByName(Tables::Recipe::colour(i + 1)).asString(), *exact[size_t(i)]});
        // Small, and edited in its own window: read afresh each time.
        const BatchCost::PriceList prices = BatchCost::PriceList::load(Database::connection());
        m_lastCost = std::make_unique<BatchCost::Result>(BatchCost::evaluate(components, prices.lookup()));
        const QString text = costText(*m_lastCost);
        if (text != m_cost->text()) {
            m_cost->setText(text);
            fitWindowLater();
        }
    }
}

void MixingBench::fitWindowLater()
{
    // A longer cost line wraps onto a second line; the window grows rather than showing a
    // scroll bar, once the label has its new height.
    QWidget *window = m_cost;
    while (window && !qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        window = window->parentWidget();
    if (!window || !window->isVisible())
        return;
    QTimer::singleShot(0, window, [window] { BodyFit::fitScrollBox(window); });
}
