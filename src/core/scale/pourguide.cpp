/*
 * Turns recipe shares and a total into pour steps, each with a reading to reach and a tolerance,
 * and books what each component really brought from the scale readings it is fed. The constructor
 * plans from the readings the window shows. takeTotal replans through planFrom, starting from the
 * content now and subtracting what is already in the can. feed advances the steps through
 * finishStep, which credits the content gained since the step began to its component. Tares move
 * m_offset, so that content and the steps' targets stay measured from the empty can while target()
 * follows the scale's own zero.
 */
#include "core/scale/pourguide.h"

#include "core/calc/scalereadings.h"
#include "core/text/numbertext.h"

#include <algorithm>

namespace {

// Below this a top-up would not show in the amount's three decimals: nothing to pour.
constexpr long double kNothing = 0.0005L;

// The tolerance used for one step: for example, 0.5 g asked for and a 0.4 g component give 0.2 g,
// so the reading must rise at least 0.2 g before the step can count as reached.
long double narrowed(long double tolerance, long double amount)
{
    return std::min(tolerance, amount / 2);
}

} // namespace

PourGuide::PourGuide(const AmountCalculation::RecipeShares &recipe, double total, double tolerance)
    : m_recipe(recipe), m_total(total), m_tolerance(tolerance)
{
    // The step amounts come from the exact amounts, but the targets come from the rounded readings
    // below.
    const AmountCalculation::ExactAmounts amounts =
        AmountCalculation::exact(m_recipe.anteilGesamt, m_recipe.shares, total);
    // The targets are the readings the window shows beside the amounts, to the digit.
    const AmountCalculation::Amounts readings = ScaleReadings::cumulative(amounts);
    for (size_t i = 0; i < amounts.size(); ++i) {
        // A component without an amount gets no step, so a step's index and its component number
        // can differ.
        if (!amounts[i])
            continue;
        const long double amount = *amounts[i];
        // The target is parsed back from the shown text, so that reached() compares against the
        // very digits the user sees.
        m_steps.push_back(
            {int(i), amount, NumberText::toDouble(readings[i].trimmed()), narrowed(m_tolerance, amount)});
    }
}

int PourGuide::component() const
{
    return finished() ? -1 : m_steps[m_step].component;
}

long double PourGuide::content() const
{
    return m_lastGrams + m_offset;
}

long double PourGuide::target() const
{
    return finished() ? 0 : m_steps[m_step].target - m_offset;
}

long double PourGuide::toAdd() const
{
    return finished() ? 0 : m_steps[m_step].target - content();
}

long double PourGuide::tolerance() const
{
    return finished() ? m_tolerance : m_steps[m_step].tolerance;
}

bool PourGuide::reached() const
{
    if (finished() || !m_last || !m_last->hasWeight())
        return false;
    // Both sides are measured from the empty can, so a tare between readings does not change the
    // outcome.
    const long double off = content() - m_steps[m_step].target;
    return off >= -tolerance() && off <= tolerance();
}

PourGuide::Event PourGuide::feed(const ScaleReading &reading)
{
    if (!reading.hasWeight())
        return Event::None;
    m_last = reading;
    m_lastGrams = reading.grams;
    if (finished())
        return Event::None;
    const bool stable = reading.state == ScaleReading::State::Stable;
    // A reading within tolerance that is still moving only reports Reached; the step is finished
    // only on a stable one.
    if (reached()) {
        if (!stable)
            return Event::Reached;
        finishStep();
        return finished() ? Event::Finished : Event::MovedOn;
    }
    if (!stable)
        return Event::None;
    const Step &step = m_steps[m_step];
    // Only stable readings are checked for an over-pour, and it is reported once, until a stable
    // reading settles below the target again or the step ends.
    if (content() - step.target > step.tolerance) {
        if (m_overReported)
            return Event::None;
        m_overReported = true;
        // Everything of this component in the can: what earlier steps credited to it plus what
        // this step has added so far.
        m_overPoured = OverPoured{step.component, m_inCan[size_t(step.component)] + content() - m_stepStart};
        return Event::OverPour;
    }
    // Settled below the target: a later pour over it is reported afresh.
    m_overReported = false;
    m_overPoured.reset();
    return Event::None;
}

void PourGuide::finishStep()
{
    const long double now = content();
    m_inCan[size_t(m_steps[m_step].component)] += now - m_stepStart;
    m_stepStart = now;
    m_begun = true;
    m_overReported = false;
    m_overPoured.reset();
    ++m_step;
}

void PourGuide::moveOn()
{
    if (!finished())
        finishStep();
}

void PourGuide::tared()
{
    // With no component done yet, a tare means the empty can is on the scale, so every count
    // starts again from 0.
    if (!m_begun) {
        m_offset = 0;
        m_stepStart = 0;
        m_lastGrams = 0;
        return;
    }
    // After that the content is kept. For example, at content 50 g with a reading of 50 g, a tare
    // gives offset 50 and reading 0, so content() is still 50 and target() drops by 50.
    m_offset += m_lastGrams;
    m_lastGrams = 0;
}

void PourGuide::takeTotal(double total)
{
    // What went into the current component so far counts as in the can.
    if (!finished()) {
        const long double now = content();
        m_inCan[size_t(m_steps[m_step].component)] += now - m_stepStart;
        m_stepStart = now;
    }
    m_begun = true;
    m_total = total;
    // The new targets are built on top of the present content, so the next reading continues from
    // where the pour stands.
    planFrom(content());
}

void PourGuide::planFrom(long double start)
{
    const AmountCalculation::ExactAmounts amounts =
        AmountCalculation::exact(m_recipe.anteilGesamt, m_recipe.shares, m_total);
    m_steps.clear();
    m_step = 0;
    m_overReported = false;
    m_overPoured.reset();
    long double reading = start;
    for (size_t i = 0; i < amounts.size(); ++i) {
        if (!amounts[i])
            continue;
        // Only the part still missing is poured. For example, 30 g wanted with 20 g in the can
        // gives a 10 g step whose target is the running content plus 10.
        const long double add = *amounts[i] - m_inCan[i];
        // Shortfalls too small to show in three decimals, and components already over their
        // amount, get no step.
        if (add <= kNothing)
            continue;
        reading += add;
        m_steps.push_back({int(i), add, reading, narrowed(m_tolerance, add)});
    }
}
