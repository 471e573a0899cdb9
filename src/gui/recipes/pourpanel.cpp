/*
 * Runs the guided pour beside a recipe window's amounts. Each recipe panel gets a PourHost, which
 * builds a PourPanel only while the scale settings are configured, and keeps the last total the
 * recipe panel showed. All panels share one ScaleConnection through a weak pointer, so the
 * connection lives only while some panel holds it. Readings go to feed, which advances the
 * PourGuide and may schedule the over-pour dialog. amountsShown decides whether a new total
 * restarts the guide or carries it on, and showStep with markComponent redraw the instruction and
 * highlight the amount box being poured.
 */
#include "gui/recipes/pourpanel.h"

#include "core/dataset/dataset.h"
#include "core/scale/scaleconnection.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/settings/scalesettings.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "gui/recipes/mixingbench.h"
#include "gui/recipes/recipepanel.h"
#include "gui/recipes/tfueberdosiert.h"
#include "gui/services/guard.h"
#include "gui/shell/childwindow.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

// One line to the scale for every window: a serial port opens once, and a tare is the
// scale's, whichever window asked for it.
std::weak_ptr<ScaleConnection> sharedScale;

// Returns the live connection if any panel still holds one; otherwise creates and starts a new one
// from the settings' endpoint and protocol. Only a weak pointer is kept, so once the last panel
// lets go the connection is destroyed, and the next call builds one from the settings then in
// force.
std::shared_ptr<ScaleConnection> scaleFor(const ScaleSettings &settings)
{
    if (auto scale = sharedScale.lock())
        return scale;
    auto scale = std::make_shared<ScaleConnection>();
    scale->setEndpoint(settings.endpoint(), settings.protocol());
    scale->start();
    sharedScale = scale;
    return scale;
}

// What each recipe panel keeps for its pour: the panel while a scale is set up, and the
// total shown, for a panel that comes later.
class PourHost : public QObject
{
public:
    // Parented to the recipe panel, so the host goes with it. Registering in hosts() lets
    // announceSettingsChanged reach it. The total is remembered even while there is no panel, so a
    // panel built later by apply starts at the amounts already shown.
    PourHost(RecipePanel &recipe, AppState &state, ChildWindow &window, DataSet &rows)
        : QObject(&recipe), m_recipe(recipe), m_state(state), m_window(window), m_rows(rows)
    {
        hosts().append(this);
        connect(&recipe, &RecipePanel::amountsShown, this, [this](double total) {
            m_total = total;
            if (m_panel)
                m_panel->amountsShown(total);
        });
        apply();
    }
    ~PourHost() override { hosts().removeAll(this); }

    // Function-local static: the list of every host alive, filled by the constructor and emptied
    // by the destructor.
    static QList<PourHost *> &hosts()
    {
        static QList<PourHost *> all;
        return all;
    }

    // m_panel is a QPointer, so a panel already destroyed makes this delete a no-op. The recipe
    // panel is told it has no pour panel, and the window refits to the room freed.
    void drop()
    {
        delete m_panel;
        m_recipe.setPourPanel(nullptr);
        m_window.refit();
    }

    // Builds nothing when no scale is configured. If reading the tolerance or opening the
    // connection throws AppError, the panel is still built, with the default tolerance or a null
    // scale, and shows the error in its status line.
    void apply()
    {
        ScaleSettings settings;
        settings.read(m_state.store());
        if (!settings.configured())
            return;
        // A setting the scale cannot work with is said where the pour would be.
        double tolerance = ScaleSettings::defaultTolerance();
        std::shared_ptr<ScaleConnection> scale;
        QString fault;
        try {
            tolerance = settings.tolerance();
            scale = scaleFor(settings);
        } catch (const AppError &error) {
            fault = error.text();
        }
        m_panel = new PourPanel(m_recipe, m_state, m_window, m_rows, tolerance, scale);
        m_recipe.setPourPanel(m_panel);
        if (!fault.isEmpty())
            m_panel->statusLabel()->setText(fault);
        // Added in a new column past the last one, spanning rows 0 to costRow.
        const RecipePanel::Boxes &boxes = m_recipe.boxes();
        // Beside the amounts, from the total down to the cost line.
        boxes.body->addWidget(m_panel, 0, boxes.body->columnCount(), boxes.costRow + 1, 1);
        // Gives the new panel the remembered total, so its guide starts at once rather than on the
        // next calculation.
        m_panel->amountsShown(m_total);
        if (m_window.isVisible())
            m_window.refit();
    }

private:
    RecipePanel &m_recipe;
    AppState &m_state;
    ChildWindow &m_window;
    DataSet &m_rows;
    QPointer<PourPanel> m_panel;
    double m_total = 0;
};

// The amount's text with its padding trimmed and " g" appended.
QString grams(long double value)
{
    return NumberText::formatAmount(value).trimmed() + QStringLiteral(" g");
}

} // namespace

// The host becomes a child of the recipe panel, which owns it from here.
void PourPanel::attach(RecipePanel &recipe, AppState &state, ChildWindow &window, DataSet &rows)
{
    new PourHost(recipe, state, window, rows);
}

void PourPanel::announceSettingsChanged()
{
    // Every window lets go of the old line before the first takes the new one.
    const QList<PourHost *> all = PourHost::hosts();
    for (PourHost *host : all)
        host->drop();
    // A host destroyed during the drops is no longer in the list and is skipped; each apply goes
    // through Guard::run on its own.
    for (PourHost *host : all)
        if (PourHost::hosts().contains(host))
            Guard::run([host] { host->apply(); }, nullptr);
}

// Row, name and shares must all match, so a recipe whose shares were edited in place counts as
// another recipe and gets a fresh guide.
bool PourPanel::Recipe::operator==(const Recipe &other) const
{
    return row == other.row && name == other.name && shares.anteilGesamt == other.shares.anteilGesamt &&
           shares.shares == other.shares.shares;
}

// tolerance and scale come from PourHost::apply; scale is null when opening it failed, and then no
// scale signal is connected.
PourPanel::PourPanel(RecipePanel &recipe, AppState &state, ChildWindow &window, DataSet &rows,
                     double tolerance, std::shared_ptr<ScaleConnection> scale)
    : m_recipe(recipe), m_state(state), m_window(window), m_rows(rows), m_tolerance(tolerance),
      m_scale(std::move(scale))
{
    setObjectName(QStringLiteral("PourPanel"));
    setFrameShape(QFrame::StyledPanel);

    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);

    // Read from across the bench: large, and digits that do not jump as they change.
    m_weight = new QLabel(this);
    m_weight->setObjectName(QStringLiteral("PourWeight"));
    QFont big = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Three times the panel's own font size.
    big.setPointSizeF(font().pointSizeF() * 3);
    big.setBold(true);
    m_weight->setFont(big);
    m_weight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for a signed reading in the fixed font, so the label keeps its width as the
    // digits change.
    m_weight->setMinimumWidth(m_weight->fontMetrics().horizontalAdvance(QStringLiteral("-00000,000 g")));
    m_stability = new QLabel(this);

    m_step = new QLabel(this);
    m_step->setObjectName(QStringLiteral("PourStep"));
    m_step->setWordWrap(true);
    m_step->setFont(bold);
    m_reached = new QLabel(this);
    m_reached->setObjectName(QStringLiteral("PourReached"));
    QFont reachedFont = bold;
    reachedFont.setPointSizeF(font().pointSizeF() * 1.5);
    m_reached->setFont(reachedFont);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("PourStatus"));
    m_status->setWordWrap(true);

    m_tare = new QPushButton(this);
    m_tare->setObjectName(QStringLiteral("PourTare"));
    m_next = new QPushButton(this);
    m_next->setObjectName(QStringLiteral("PourNext"));
    m_restart = new QPushButton(this);
    m_restart->setObjectName(QStringLiteral("PourRestart"));
    // None of the three becomes a default button that Enter could press.
    for (QPushButton *button : {m_tare, m_next, m_restart})
        button->setAutoDefault(false);

    // Narrow and tall, beside the amounts it guides through.
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_title, 0, 0, 1, 2);
    grid->addWidget(m_weight, 1, 0, 1, 2);
    grid->addWidget(m_stability, 2, 0);
    grid->addWidget(m_reached, 2, 1, Qt::AlignRight);
    grid->addWidget(m_step, 3, 0, 1, 2);
    grid->addWidget(m_status, 4, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_tare);
    buttons->addWidget(m_next);
    buttons->addWidget(m_restart);
    buttons->addStretch(1);
    grid->addLayout(buttons, 5, 0, 1, 2);
    // The empty row below takes the spare height, keeping the widgets at the top.
    grid->setRowStretch(6, 1);
    // Caps the width at the weight label's minimum plus margins and frame, keeping the panel
    // narrow.
    setMaximumWidth(m_weight->minimumWidth() + 2 * grid->contentsMargins().left() + 2 * frameWidth());

    connect(m_tare, &QPushButton::clicked, this, [this] { tare(); });
    connect(m_next, &QPushButton::clicked, this, [this] { moveOn(); });
    connect(m_restart, &QPushButton::clicked, this, [this] { restart(); });

    if (m_scale) {
        connect(m_scale.get(), &ScaleConnection::reading, this, [this](const ScaleReading &r) { feed(r); });
        connect(m_scale.get(), &ScaleConnection::statusChanged, this,
                [this](ScaleConnection::Status status, const QString &text) {
                    // m_ready gates showWeight: while the connection is not ready no figure is
                    // shown.
                    m_ready = status == ScaleConnection::Status::Ready;
                    m_statusText = text;
                    m_status->setText(text);
                    showWeight();
                });
        connect(m_scale.get(), &ScaleConnection::tareDone, this, [this](bool ok, const QString &text) {
            // A good tare is passed to the guide; a failed one puts its text in the status line. A
            // good tare with no guide changes nothing but the redraw.
            if (ok && m_guide)
                m_guide->tared();
            else if (!ok)
                m_status->setText(text);
            showStep();
        });
        // The connection may already be running for another window, so its current state is copied
        // in rather than awaited.
        m_ready = m_scale->status() == ScaleConnection::Status::Ready;
        m_statusText = m_scale->statusText();
        m_status->setText(m_statusText);
    }
    translateTexts();
}

PourPanel::~PourPanel()
{
    // The amount box marked goes back to how it was, unless it went with the window.
    if (m_markedBox)
        m_markedBox->setStyleSheet(m_markedStyle);
}

// row stays -1 when the data set is inactive or empty; amountsShown treats that as no recipe.
PourPanel::Recipe PourPanel::currentRecipe() const
{
    Recipe recipe;
    if (!m_rows.isActive() || m_rows.isEmpty())
        return recipe;
    recipe.row = m_rows.currentRow();
    recipe.name = m_rows.fieldByName(Tables::Recipe::name()).asString();
    recipe.shares = AmountCalculation::sharesOf(m_rows);
    return recipe;
}

// Three cases: no recipe or no total above 0 drops the guide; the recipe already guided keeps it;
// any other recipe gets a fresh guide fed the scale's last reading, so what already lies on the
// scale counts.
void PourPanel::amountsShown(double total)
{
    const Recipe recipe = total > 0 ? currentRecipe() : Recipe{};
    if (recipe.row < 0) {
        m_guide.reset();
    } else if (m_guide && recipe == m_guided) {
        // The same recipe at another total (the over-pour correction, or typed): what is in
        // the can stays, and the guide plans on from it. Nothing poured yet: a fresh start.
        const bool begun =
            m_guide->stepIndex() > 0 || (m_guide->lastReading() && m_guide->lastReading()->hasWeight() &&
                                         std::abs(m_guide->lastReading()->grams) > m_guide->tolerance());
        // Example: tolerance 0.5, first step, scale reads 0.3 g: not begun, so a new total of 1200
        // builds a fresh guide. At 2 g on the scale, takeTotal replans from what is in the can.
        if (total != m_guide->total()) {
            if (begun)
                m_guide->takeTotal(total);
            else
                m_guide = std::make_unique<PourGuide>(recipe.shares, total, m_tolerance);
        }
    } else {
        m_guide = std::make_unique<PourGuide>(recipe.shares, total, m_tolerance);
        if (m_scale && m_scale->lastReading())
            m_guide->feed(*m_scale->lastReading());
    }
    // Set in every case, so the next call compares against this recipe.
    m_guided = recipe;
    showStep();
}

// Clearing m_guided makes amountsShown see another recipe and build a new guide at the same total,
// fed the current reading.
void PourPanel::restart()
{
    m_guided = {};
    amountsShown(m_guide ? m_guide->total() : 0);
}

void PourPanel::tare()
{
    if (m_scale)
        m_scale->tare();
}

void PourPanel::moveOn()
{
    if (m_guide)
        m_guide->moveOn();
    showStep();
}

// While the over-pour dialog is open the guide gets no readings, but weight and step still
// refresh.
void PourPanel::feed(const ScaleReading &reading)
{
    if (m_guide && !m_dialogOpen) {
        if (m_guide->feed(reading) == PourGuide::Event::OverPour)
            // Not inside the scale's signal: the dialog runs its own loop.
            QTimer::singleShot(0, this, [this] { Guard::run([this] { overPour(); }, &m_window); });
    }
    showWeight();
    showStep();
}

// Rechecked because the state may have changed before the zero timer fired.
void PourPanel::overPour()
{
    if (!m_guide || m_dialogOpen)
        return;
    const auto over = m_guide->overPoured();
    if (!over)
        return;
    // Blocks feed and a second dialog while this one runs; reset before rethrowing so readings
    // resume after a failure.
    m_dialogOpen = true;
    const RecipePanel::Boxes &boxes = m_recipe.boxes();
    std::optional<TFUeberdosiert::Taken> taken;
    try {
        taken = TFUeberdosiert::correct(m_state, m_rows, boxes.total->text(), int(boxes.amounts.size()),
                                        &m_window, TFUeberdosiert::Preset{over->component, over->poured});
    } catch (...) {
        m_dialogOpen = false;
        throw;
    }
    m_dialogOpen = false;
    // The amounts follow the new total, and the guide with them (see amountsShown).
    if (taken)
        m_recipe.takeCorrection(*taken);
}

// Components count from 0, colour fields from 1. Empty without a current recipe.
QString PourPanel::colourOf(int component) const
{
    if (!m_rows.isActive() || m_rows.isEmpty())
        return QString();
    return m_rows.fieldByName(Tables::Recipe::colour(component + 1)).asString().trimmed();
}

void PourPanel::showWeight()
{
    const std::optional<ScaleReading> last = m_scale ? m_scale->lastReading() : std::nullopt;
    if (!last || !m_ready) {
        // Nothing current: no figure that could be taken for the weight on the scale now.
        m_weight->setText(QStringLiteral("– g"));
        m_weight->setEnabled(false);
        m_stability->setText(QString());
        return;
    }
    m_weight->setEnabled(true);
    // A reading without weight shows its state text in the weight's place and leaves the stability
    // line empty.
    m_weight->setText(last->hasWeight() ? grams(last->grams) : ScaleConnection::stateText(last->state));
    m_stability->setText(last->hasWeight() ? ScaleConnection::stateText(last->state) : QString());
}

void PourPanel::showStep()
{
    // Next only while components remain, restart whenever a guide exists, tare whenever there is a
    // scale.
    const bool guiding = m_guide && !m_guide->finished();
    m_next->setEnabled(guiding);
    m_restart->setEnabled(m_guide != nullptr);
    m_tare->setEnabled(m_scale != nullptr);
    if (!m_guide) {
        m_step->setText(tr("Keine Mengen: bitte eine Rezeptur und eine Menge wählen."));
        m_reached->clear();
    } else if (!guiding) {
        m_step->setText(tr("Alle Komponenten sind abgewogen."));
        m_reached->clear();
    } else {
        const int component = m_guide->component();
        const QString colour = colourOf(component);
        const QString which = colour.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(colour);
        // Example with tolerance 0.5: toAdd -3 shows "3 g zu viel"; toAdd -0.3 is within tolerance
        // and shows "noch 0 g" through the max.
        const long double toAdd = m_guide->toAdd();
        // Past the target: how much, rather than a "nothing to add" that reads as done.
        if (toAdd < -m_guide->tolerance())
            m_step->setText(
                tr("Komponente %1%2: Waage auf %3 bringen, %4 zu viel (Toleranz %5)")
                    .arg(component + 1)
                    .arg(which, grams(m_guide->target()), grams(-toAdd), grams(m_guide->tolerance())));
        else
            m_step->setText(tr("Komponente %1%2: Waage auf %3 bringen, noch %4 zugeben (Toleranz %5)")
                                .arg(component + 1)
                                .arg(which, grams(m_guide->target()), grams(std::max<long double>(0, toAdd)),
                                     grams(m_guide->tolerance())));
        if (m_guide->reached())
            m_reached->setText(tr("erreicht"));
        else if (m_guide->overPoured())
            m_reached->setText(tr("zu viel"));
        else
            m_reached->clear();
    }
    // Runs on every redraw so the highlight follows the guide's component.
    markComponent();
}

void PourPanel::markComponent()
{
    const int component = m_guide && !m_guide->finished() ? m_guide->component() : -1;
    const QList<QLineEdit *> &amounts = m_recipe.boxes().amounts;
    // Returning when unchanged keeps m_markedStyle from being overwritten with the highlight's own
    // style sheet.
    if (component == m_marked)
        return;
    // The QPointer is null if the box was destroyed, and then nothing is restored.
    if (m_markedBox)
        m_markedBox->setStyleSheet(m_markedStyle);
    m_markedBox = nullptr;
    m_marked = component;
    // An index past the amount boxes marks none, but m_marked still records it so the next call
    // compares correctly.
    if (m_marked >= 0 && m_marked < amounts.size()) {
        QLineEdit *box = amounts[m_marked];
        m_markedBox = box;
        m_markedStyle = box->styleSheet();
        // The selection's colours: they stand out in every scheme, high contrast included,
        // and a style sheet keeps them when the box follows a change of the palette.
        box->setStyleSheet(QStringLiteral("QLineEdit { background: palette(highlight); color: "
                                          "palette(highlighted-text); font-weight: bold; }"));
    }
}

// Weight and step are redrawn too, as their texts are translated.
void PourPanel::translateTexts()
{
    m_title->setText(tr("Abwiegen mit der Waage"));
    m_tare->setText(tr("&Tara"));
    m_tare->setToolTip(tr("Die Waage auf 0 setzen, mit der leeren Dose darauf"));
    m_next->setText(tr("&Weiter"));
    m_next->setToolTip(tr("Die Komponente als abgewogen nehmen und zur nächsten gehen"));
    m_restart->setText(tr("&Von vorn"));
    m_restart->setToolTip(tr("Mit einer leeren Dose neu beginnen"));
    m_weight->setAccessibleName(tr("Gewicht auf der Waage"));
    showWeight();
    showStep();
}

void PourPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
    QFrame::changeEvent(event);
}

void PourPanel::showEvent(QShowEvent *event)
{
    // After the amounts and the over-pour command, whatever order the window set up.
    QWidget::setTabOrder(m_recipe.bench()->overPourButton(), m_tare);
    QWidget::setTabOrder(m_tare, m_next);
    QWidget::setTabOrder(m_next, m_restart);
    QFrame::showEvent(event);
}
