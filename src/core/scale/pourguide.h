#pragma once

#include "core/calc/amountcalculation.h"
#include "core/scale/scaleanswers.h"

#include <array>
#include <optional>
#include <vector>

// The decisions of a guided pour, without a window: which component is poured now, the
// reading to reach, when it is reached, when to move on, and when a component went over.
// The window feeds it every reading of the scale and shows what it says.
//
// The components go into one can in the recipe's order, and the targets are the readings
// the window's scale column shows: cumulative, the scale tared on the empty can. What each
// component brought is measured as the reading when the pour moves on minus the reading
// when it began, so that the guide knows what is in the can, not what should be.
class PourGuide
{
public:
    enum class Event {
        None,
        Reached,  // the reading is within the tolerance of the target, not yet stable
        MovedOn,  // it was stable there: the next component is up
        Finished, // the same for the last component
        OverPour, // a stable reading is above the target by more than the tolerance; once
    };

    struct Step
    {
        int component = 0;      // from 0, in the recipe's order
        long double amount = 0; // grams to pour in this step
        long double target = 0; // what is in the can once poured (a scale reading when tared once)
        long double tolerance = 0;
    };

    // What went over: the component and everything of it in the can, for the over-pour
    // correction.
    struct OverPoured
    {
        int component = 0;
        long double poured = 0;
    };

    // total in grams; tolerance in grams (above 0). Components without an amount (share 0,
    // an empty pair) have no step.
    PourGuide(const AmountCalculation::RecipeShares &recipe, double total, double tolerance);

    Event feed(const ScaleReading &reading);
    // The user moves on by key: what the scale showed last is taken as poured.
    void moveOn();
    // The scale was tared or zeroed: it now reads 0 with the can as it is. Before the first
    // component is done this is how the pour starts, with the empty can on the scale: the
    // can counts as empty. Later the content is kept and the targets move down with the
    // reading.
    void tared();
    // The new total the over-pour correction gives: every component's amount at that total,
    // less what is in the can, is poured on in the recipe's order (the components before
    // the one that went over are topped up, the later ones poured whole).
    void takeTotal(double total);

    bool finished() const { return m_step >= m_steps.size(); }
    // From 0; -1 when finished.
    int component() const;
    const std::vector<Step> &steps() const { return m_steps; }
    int stepIndex() const { return int(m_step); }
    double total() const { return m_total; }
    // The reading to reach for the current component, and what is still to add to get there.
    long double target() const;
    long double toAdd() const;
    // The tolerance in force for the current component: the one given, or half the
    // component's amount where that is less, so that a small component is never taken as
    // poured before anything went in.
    long double tolerance() const;
    bool reached() const;
    std::optional<OverPoured> overPoured() const { return m_overPoured; }
    // Grams of a component in the can, as measured.
    long double inCan(int component) const { return m_inCan.at(size_t(component)); }
    std::optional<ScaleReading> lastReading() const { return m_last; }

private:
    void finishStep();
    void planFrom(long double content);
    long double content() const; // what is in the can, after the last reading

    AmountCalculation::RecipeShares m_recipe;
    double m_total = 0;
    double m_tolerance = 0;
    std::vector<Step> m_steps;
    size_t m_step = 0;
    std::array<long double, 6> m_inCan{};
    long double m_offset = 0;    // content = reading + offset; grows with a tare mid-pour
    long double m_stepStart = 0; // the content when the current step began
    bool m_begun = false;        // a component has been done: a tare no longer empties the can
    bool m_overReported = false;
    std::optional<OverPoured> m_overPoured;
    std::optional<ScaleReading> m_last;
    long double m_lastGrams = 0; // the last reading with a weight
};
