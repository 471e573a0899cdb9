#include "gui/recipes/recipepanel.h"

#include "core/calc/amountcalculation.h"
#include "core/calc/batchcost.h"
#include "core/database/changelistener.h"
#include "core/dataset/dataset.h"
#include "core/log/batchlog.h"
#include "core/report/canlabel.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "core/views/recipekind.h"
#include "gui/controls/boundcontrols.h"
#include "gui/controls/recipeboxes.h"
#include "gui/controls/recipeicons.h"
#include "gui/printing/tfbeforeprint.h"
#include "gui/recipes/mixingbench.h"
#include "gui/recipes/pourpanel.h"
#include "gui/recipes/recipecaptions.h"
#include "gui/recipes/tfcharge.h"
#include "gui/recipes/tfueberdosiert.h"
#include "gui/services/dialogs.h"
#include "gui/services/guard.h"
#include "gui/services/userfocus.h"
#include "gui/shell/childwindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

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
    connect(m_bench, &MixingBench::finishRequested, this,
            [this] { Guard::run([this] { finishBatch(); }, &m_window); });
    connect(m_bench, &MixingBench::labelRequested, this,
            [this] { Guard::run([this] { printLabel(); }, &m_window); });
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
    trackBatch(total);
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
                                                   int(m_boxes.amounts.size()), &m_window))
        takeCorrection(*taken);
}

void RecipePanel::takeCorrection(const TFUeberdosiert::Taken &taken)
{
    m_batch.corrections.push_back({taken.component + 1, taken.poured, taken.totalBefore, taken.totalAfter});
    m_boxes.total->setText(taken.total);
    m_correcting = true;
    try {
        calculate();
    } catch (...) {
        m_correcting = false;
        throw;
    }
    m_correcting = false;
}

void RecipePanel::trackBatch(double total)
{
    const QString name = m_rows.isActive() && !m_rows.isEmpty()
                             ? m_rows.fieldByName(Tables::Recipe::name()).asString()
                             : QString();
    if (m_batch.row == m_rows.currentRow() && m_batch.recipe == name &&
        (m_correcting || total == m_batch.total)) {
        m_batch.total = total;
        return;
    }
    m_batch = {m_rows.currentRow(), name, total, total, {}};
    // Another recipe or total: the job it came from no longer stands beside it.
    if (m_origin)
        setOrigin(QString());
}

void RecipePanel::setOrigin(const QString &text)
{
    if (!m_origin) {
        if (text.isEmpty())
            return;
        m_origin = new QLabel(m_boxes.body->parentWidget());
        m_origin->setObjectName(QStringLiteral("LabelHerkunft"));
        m_origin->setWordWrap(true);
        m_origin->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_boxes.body->addWidget(m_origin, m_boxes.body->rowCount(), 0, 1, -1);
    }
    m_origin->setText(text);
    m_origin->setVisible(!text.isEmpty());
    // Also where the eye is: on the total it explains.
    m_boxes.total->setToolTip(text);
}

QString RecipePanel::origin() const
{
    return m_origin ? m_origin->text() : QString();
}

void RecipePanel::setPourPanel(PourPanel *panel)
{
    m_pour = panel;
    m_bench->setScaleAttached(panel != nullptr);
}

bool RecipePanel::showRecipe(const QString &name, double total, const QString &origin)
{
    if (!m_rows.isActive() || !m_rows.locate(Tables::Recipe::name(), name, DataSet::CaseInsensitive))
        return false;
    // Whole grams as a whole number, as a user types them.
    m_boxes.total->setText(total == std::floor(total) && std::abs(total) < 1e15
                               ? QString::number(static_cast<qint64>(total))
                               : NumberText::formatAmount(total).trimmed());
    calculate();
    setOrigin(origin);
    return true;
}

BatchLog::Batch RecipePanel::shownBatch()
{
    if (!m_rows.isActive() || m_rows.isEmpty())
        throw AppError(tr("Keine Rezeptur gewählt."));
    const double total = NumberText::toDouble(m_boxes.total->text());
    if (!(total > 0))
        throw AppError(tr("Keine Menge: bitte eine Menge über 0 eingeben."));
    // A total typed and not yet calculated: the amounts beside it follow it first, so that
    // what is recorded or labelled is what the window shows.
    calculate();
    BatchLog::Batch batch =
        BatchLog::draft(m_rows, m_kind ? *m_kind : RecipeKind::of(RecipeKind::Id::Standard1K), total);
    if (batch.components.empty())
        throw AppError(tr("Die Rezeptur hat keine Komponenten."));
    batch.note = origin();
    return batch;
}

void RecipePanel::printLabel()
{
    CanLabel::Data data = CanLabel::fromBatch(shownBatch());
    data.date = QDate::currentDate();
    const CanLabel::Size size = CanLabel::sizeFrom(m_state.text(SettingKeys::EtikettGroesse));
    Printing::previewPages(&m_window, CanLabel::paperOf(size), [&](const Report::TextMeasure &measure) {
        return CanLabel::layOut(data, size, measure);
    });
}

PourPanel *RecipePanel::pourPanel() const
{
    return m_pour;
}

qint64 RecipePanel::finishBatch()
{
    // Shown and calculated: the batch being mixed is tracked for this total.
    BatchLog::Batch batch = shownBatch();
    const double total = double(batch.total);
    batch.startTotal = m_batch.startTotal;
    batch.corrections = m_batch.corrections;
    // What the scale measured of each component, once the pour has begun.
    if (m_pour && m_pour->guide()) {
        const PourGuide &guide = *m_pour->guide();
        if (guide.stepIndex() > 0 || guide.finished())
            for (BatchLog::Component &c : batch.components)
                if (guide.inCan(c.position - 1) > 0) {
                    c.poured = guide.inCan(c.position - 1);
                    c.source = BatchLog::Source::Scale;
                }
    }
    const std::optional<BatchLog::Batch> confirmed = TFCharge::confirm(m_state, batch, &m_window);
    if (!confirmed)
        return 0;
    const QSqlDatabase db = m_state.database();
    const BatchCost::PriceList prices = BatchCost::PriceList::load(db);
    const BatchLog::Batch recorded = BatchLog::record(db, *confirmed, prices.lookup());
    if (ChangeListener *changes = m_state.changeListener())
        changes->changedHere(Tables::batches().name);
    // The next can begins from here.
    m_batch = {m_rows.currentRow(), batch.recipe, total, total, {}};
    if (m_pour)
        m_pour->restart();
    Dialogs::instance().information(&m_window,
                                    tr("Charge %1 ist im Mischprotokoll gespeichert.").arg(recorded.number));
    return recorded.number;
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
