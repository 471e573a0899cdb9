#include "core/dataset/datasetmatch.h"

#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/text/numbertext.h"

namespace DataSetMatch {

bool textMatches(const QString &text, const QString &pattern, MatchType match, Qt::CaseSensitivity cs)
{
    switch (match) {
    case MatchType::Exact:
        return text.compare(pattern, cs) == 0;
    case MatchType::Beginning:
        return text.startsWith(pattern, cs);
    case MatchType::Anywhere:
        return text.contains(pattern, cs);
    }
    return false;
}

static bool inRange(const DataField &f, const QVariant &value, const FilterCriterion &c)
{
    if (f.isNumeric()) {
        if (value.isNull())
            return false;
        const double v = value.toDouble();
        if (!c.minimum.isEmpty() && v < NumberText::toDouble(c.minimum))
            return false;
        if (!c.maximum.isEmpty() && v > NumberText::toDouble(c.maximum))
            return false;
        return true;
    }
    // Text ranges follow the order the lists are sorted in (Ä with A, ß as ss), so a range
    // holds what the user sees between its bounds. Without case sensitivity, both sides are
    // folded first, so that a bound differing only in case from a name still takes it in.
    const auto folded = [&c](const QString &s) { return c.caseSensitive ? s : s.toCaseFolded(); };
    const QString text = folded(f.textOf(value));
    if (!c.minimum.isEmpty() && Database::germanCompare(text, folded(c.minimum)) < 0)
        return false;
    if (!c.maximum.isEmpty() && Database::germanCompare(text, folded(c.maximum)) > 0)
        return false;
    return true;
}

bool criterionMatches(const DataField &f, const QVariant &value, const FilterCriterion &c)
{
    bool hit;
    if (c.byRange)
        hit = inRange(f, value, c);
    else
        hit = textMatches(f.textOf(value), c.value, c.match,
                          c.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return hit != c.nonMatching;
}

} // namespace DataSetMatch
