/*
 * Reads a scale's raw bytes. LineSplitter cuts them into lines. parseSics reads MT-SICS answer
 * lines into a kind, an id, a status and a reading. parseContinuous reads looser weight lines, and
 * tries parseSics first so that scales which stream SICS answers are understood. The helpers split
 * lines at blanks (and at commas for continuous lines), accept only plain decimal numbers, sort
 * words into stability, range, tare and gross/net marks, and turn g, kg and mg into grams. A line
 * holding a control byte other than tab, or a byte at 0x7f or above, is garbage to both parsers.
 */
#include "core/scale/scaleanswers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace ScaleAnswers {

namespace {

// These two bytes are dropped wherever they fall, inside a line or between lines.
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A decimal number as scales write it: optional sign, digits with at most one point, digits
// on at least one side of it. No exponent, no grouping, no comma: a scale's line has a fixed
// form, and anything looser would read noise as weights.
std::optional<double> number(const QByteArray &text)
{
    // A single leading sign is skipped here and then handled again when the text is handed to
    // from_chars.
    qsizetype i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    int digits = 0;
    int points = 0;
    // A second point rejects the number, so "1.2.3" fails; ".5" and "5." pass, while "." and "-"
    // fail for want of a digit.
    for (qsizetype j = i; j < text.size(); ++j) {
        if (isDigit(text[j]))
            ++digits;
        else if (text[j] == '.' && ++points == 1)
            continue;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    // from_chars takes no plus sign.
    const char *begin = text.constData() + (text.startsWith('+') ? 1 : 0);
    const char *end = text.constData() + text.size();
    double value = 0;
    // Requiring ptr == end rejects text that from_chars reads only in part.
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool printable(const QByteArray &line)
{
    // Comparing as uchar also catches bytes that a signed char would hold as negative.
    for (char c : line)
        if ((c < 0x20 && c != '\t') || uchar(c) >= 0x7f)
            return false;
    return true;
}

QList<QByteArray> tokens(const QByteArray &line, bool commas)
{
    QList<QByteArray> out;
    QByteArray current;
    for (char c : line) {
        // A run of separators yields no empty token, so "100   g" gives two tokens.
        if (c == ' ' || c == '\t' || (commas && c == ',')) {
            if (!current.isEmpty())
                out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        out << current;
    return out;
}

// The value and unit of a SICS weight answer: "100.00 g", also "- 12.5 g" with the sign apart.
bool valueAndUnit(const QList<QByteArray> &parts, qsizetype from, double &value, QByteArray &unit)
{
    QList<QByteArray> rest = parts.mid(from);
    // A lone sign is joined to the number after it: "-", "12.5", "g" become "-12.5", "g".
    if (rest.size() == 3 && (rest[0] == "-" || rest[0] == "+")) {
        rest[1].prepend(rest[0]);
        rest.removeFirst();
    }
    // Exactly a value and a unit must follow; a value without a unit is not a weight answer.
    if (rest.size() != 2)
        return false;
    const std::optional<double> v = number(rest[0]);
    if (!v)
        return false;
    value = *v;
    unit = rest[1];
    return true;
}

// The words a continuous line may hold besides its number and unit.
enum class Word { Stable, Moving, Over, Under, Tare, Marker, Other };

Word wordOf(const QByteArray &part)
{
    // Words are matched without regard to case. A lowercase "g" upper-cases to "G", a gross
    // marker, so it is not taken for a unit word.
    const QByteArray word = part.toUpper();
    if (word == "ST" || word == "S")
        return Word::Stable;
    if (word == "US" || word == "U" || word == "D" || word == "M" || word == "?")
        return Word::Moving;
    if (word == "OL" || word == "+OL" || word == "OVER" || word == "H" || word == "HIGH")
        return Word::Over;
    if (word == "UL" || word == "-OL" || word == "UNDER" || word == "L" || word == "LOW")
        return Word::Under;
    if (word == "T" || word == "TR" || word == "TARE" || word == "PT")
        return Word::Tare;
    // Gross and net: which weight it is, not whether it is one.
    if (word == "GS" || word == "NT" || word == "G" || word == "N" || word == "GROSS" || word == "NET")
        return Word::Marker;
    return Word::Other;
}

} // namespace

QList<LineSplitter::Line> LineSplitter::feed(const QByteArray &bytes)
{
    QList<Line> lines;
    for (char c : bytes) {
        if (c == kXon || c == kXoff)
            continue;
        // CR and LF each end a line, but an empty pending line is dropped, so CR LF gives one line
        // and no empty one.
        if (c == '\r' || c == '\n') {
            if (!m_skipping && !m_pending.isEmpty())
                lines.append({m_pending, false});
            m_pending.clear();
            m_skipping = false;
            continue;
        }
        if (m_skipping)
            continue;
        m_pending += c;
        // When the 257th byte arrives it is chopped off, the first 256 bytes go out marked as cut,
        // and the rest up to the line's end is skipped. The skipping carries over into later calls
        // to feed.
        if (m_pending.size() > MaxLine) {
            m_pending.chop(1);
            lines.append({m_pending, true});
            m_pending.clear();
            m_skipping = true;
        }
    }
    return lines;
}

void LineSplitter::clear()
{
    // Drops any half-received line and ends skipping, so the next bytes start a fresh line.
    m_pending.clear();
    m_skipping = false;
}

QString shown(const QByteArray &line)
{
    QString out;
    for (char c : line) {
        const QString piece = c >= 0x20 && uchar(c) < 0x7f
                                  ? QString(QLatin1Char(c))
                                  : QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
        // A byte shown as \xNN counts as four characters against the 40, and the text stops before
        // a piece that would pass 40.
        if (out.size() + piece.size() > 40) {
            out += QStringLiteral("…");
            break;
        }
        out += piece;
    }
    return out;
}

bool toGrams(double value, const QByteArray &unit, double &grams)
{
    const QByteArray u = unit.toLower();
    // On any other unit, grams is left as it was.
    if (u == "g")
        grams = value;
    else if (u == "kg")
        grams = value * 1000;
    else if (u == "mg")
        grams = value / 1000;
    else
        return false;
    return true;
}

SicsAnswer parseSics(const QByteArray &line)
{
    SicsAnswer out;
    if (!printable(line))
        return out;
    // The serial number is quoted and may hold blanks: read it before splitting at blanks.
    const QByteArray trimmed = line.trimmed();
    // The I4 answer is read from the first quote to the last; anything after the closing quote, or
    // no quote at all, leaves it garbage. An "I4 A" line always returns here, while "I4 I" falls
    // through to be read as a refusal at the end.
    if (trimmed.startsWith("I4 ")) {
        const QList<QByteArray> parts = tokens(trimmed, false);
        if (parts.size() >= 3 && parts[1] == "A") {
            const qsizetype open = trimmed.indexOf('"');
            const qsizetype close = trimmed.lastIndexOf('"');
            if (open > 0 && close > open && trimmed.mid(close + 1).trimmed().isEmpty()) {
                out.kind = SicsAnswer::Kind::Serial;
                out.id = "I4";
                out.status = "A";
                out.serial = QString::fromLatin1(trimmed.mid(open + 1, close - open - 1)).trimmed();
            }
            return out;
        }
    }
    const QList<QByteArray> parts = tokens(trimmed, false);
    if (parts.isEmpty())
        return out;
    // These error answers are the only lines of a single token that are read; their id stays
    // empty.
    if (parts.size() == 1 && (parts[0] == "ES" || parts[0] == "ET" || parts[0] == "EL")) {
        out.kind = SicsAnswer::Kind::Error;
        out.status = parts[0];
        return out;
    }
    if (parts.size() < 2)
        return out;
    const QByteArray &id = parts[0];
    const QByteArray &status = parts[1];
    // bare means the line holds nothing but an identifier and a status.
    const bool bare = parts.size() == 2;
    // Fills the shared result and returns a copy of it. weighed uses it only for its side effect,
    // then adds the unit or reading.
    const auto answer = [&out, &id, &status](SicsAnswer::Kind kind) {
        out.kind = kind;
        out.id = id;
        out.status = status;
        return out;
    };
    const auto refusal = [&](void) { return bare && (status == "I" || status == "+" || status == "-"); };
    // A value or unit that cannot be read leaves the result garbage; a readable unit that is not
    // g, kg or mg gives WrongUnit with that unit.
    const auto weighed = [&](SicsAnswer::Kind kind, ScaleReading::State state) {
        double value = 0;
        QByteArray unit;
        if (!valueAndUnit(parts, 2, value, unit))
            return out;
        double grams = 0;
        if (!toGrams(value, unit, grams)) {
            answer(SicsAnswer::Kind::WrongUnit);
            out.unit = QString::fromLatin1(unit);
            return out;
        }
        answer(kind);
        out.reading = {state, grams};
        return out;
    };
    if (id == "S") {
        if (status == "S" || status == "D")
            return weighed(SicsAnswer::Kind::Weight,
                           status == "S" ? ScaleReading::State::Stable : ScaleReading::State::Moving);
        // Busy, over and under count only when no value follows the status; over and under carry 0
        // grams, which hasWeight() ignores.
        if (bare && status == "I")
            return answer(SicsAnswer::Kind::Busy);
        if (bare && status == "+") {
            answer(SicsAnswer::Kind::Over);
            out.reading = {ScaleReading::State::Over, 0};
            return out;
        }
        if (bare && status == "-") {
            answer(SicsAnswer::Kind::Under);
            out.reading = {ScaleReading::State::Under, 0};
            return out;
        }
        return out;
    }
    if (id == "T") {
        // "T S" carries the tare weight in its value and unit.
        if (status == "S")
            return weighed(SicsAnswer::Kind::Tared, ScaleReading::State::Stable);
        // A refusal must be bare: a "T I" with anything after it is garbage.
        return refusal() ? answer(SicsAnswer::Kind::Refused) : out;
    }
    if (id == "Z") {
        if (bare && status == "A")
            return answer(SicsAnswer::Kind::Zeroed);
        return refusal() ? answer(SicsAnswer::Kind::Refused) : out;
    }
    if (id == "I4" && bare && status == "I")
        return answer(SicsAnswer::Kind::Refused);
    return out;
}

ContinuousLine parseContinuous(const QByteArray &line)
{
    ContinuousLine out;
    if (!printable(line))
        return out;
    // Scales that stream SICS answers (S S / S D lines) are read as such.
    const SicsAnswer sics = parseSics(line);
    // Only SICS weights are taken over whole. A Tared, Busy or other SICS answer goes on to the
    // loose reading below; "T S 10 g", for example, comes out there as a Tare line.
    switch (sics.kind) {
    case SicsAnswer::Kind::Weight:
    case SicsAnswer::Kind::Over:
    case SicsAnswer::Kind::Under:
        out.kind = ContinuousLine::Kind::Reading;
        out.reading = sics.reading;
        out.marked = true;
        return out;
    case SicsAnswer::Kind::WrongUnit:
        out.kind = ContinuousLine::Kind::WrongUnit;
        out.unit = sics.unit;
        return out;
    default:
        break;
    }

    Word mark = Word::Other;
    bool tare = false;
    std::optional<double> value;
    QByteArray unit;
    const QList<QByteArray> parts = tokens(line, true);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QByteArray part = parts[i];
        // A sign standing apart from its digits ("+   100.00 g").
        if ((part == "+" || part == "-") && i + 1 < parts.size() &&
            (isDigit(parts[i + 1][0]) || parts[i + 1][0] == '.'))
            part += parts[++i];
        // A number, maybe with its unit attached ("100.00g").
        qsizetype digitsEnd = part.size();
        // Trailing letters are split off as an attached unit: "100.00g" gives the number "100.00"
        // and the unit "g". A token made only of letters leaves digitsEnd at 0 and is read as a
        // word.
        while (digitsEnd > 0 && isLetter(part[digitsEnd - 1]))
            --digitsEnd;
        if (digitsEnd > 0) {
            // When the part before the letters is not a number (as in "1a2"), the token is read as
            // a word, and as an unknown word it makes the line garbage.
            if (const std::optional<double> v = number(part.left(digitsEnd))) {
                if (value)
                    return out; // two numbers, an item number or a date: not a weight line
                value = v;
                if (digitsEnd < part.size())
                    unit = part.mid(digitsEnd);
                else if (i + 1 < parts.size() && wordOf(parts[i + 1]) == Word::Other &&
                         std::all_of(parts[i + 1].begin(), parts[i + 1].end(), isLetter))
                    unit = parts[++i];
                continue;
            }
        }
        switch (const Word word = wordOf(part)) {
        // Any unknown word makes the whole line garbage.
        case Word::Other:
            return out;
        case Word::Marker:
            break;
        case Word::Tare:
            tare = true;
            break;
        // This case takes stability and range marks. Repeating a mark is allowed, but "ST"
        // together with "US" makes the line garbage.
        default:
            // Two marks that contradict each other make the line unreadable.
            if (mark != Word::Other && mark != word)
                return out;
            mark = word;
        }
    }
    // A range mark wins over any number on the line, and the reading carries no weight.
    if (mark == Word::Over || mark == Word::Under) {
        out.kind = ContinuousLine::Kind::Reading;
        out.reading = {mark == Word::Over ? ScaleReading::State::Over : ScaleReading::State::Under, 0};
        out.marked = true;
        return out;
    }
    if (!value)
        return out;
    double grams = *value;
    // With no unit the number is taken as grams.
    if (!unit.isEmpty() && !toGrams(*value, unit, grams)) {
        out.kind = ContinuousLine::Kind::WrongUnit;
        out.unit = QString::fromLatin1(unit);
        return out;
    }
    // A tare line is reported only once its unit has been checked, and without a reading.
    if (tare) {
        out.kind = ContinuousLine::Kind::Tare;
        return out;
    }
    out.kind = ContinuousLine::Kind::Reading;
    // marked is false when no stability or range word was present, so the caller has to judge
    // stability itself.
    out.marked = mark != Word::Other;
    out.reading = {mark == Word::Moving ? ScaleReading::State::Moving : ScaleReading::State::Stable, grams};
    return out;
}

} // namespace ScaleAnswers
