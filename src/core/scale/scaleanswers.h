#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

// One weight as the scale reports it, in grams.
struct ScaleReading
{
    enum class State {
        Stable, // the scale says it has settled
        Moving, // still changing
        Over,   // above the weighing range: no weight
        Under,  // below the weighing range: no weight
    };
    State state = State::Stable;
    double grams = 0; // for Stable and Moving only

    bool hasWeight() const { return state == State::Stable || state == State::Moving; }
    bool operator==(const ScaleReading &other) const
    {
        return state == other.state && (!hasWeight() || grams == other.grams);
    }
};
Q_DECLARE_METATYPE(ScaleReading)

// What the scale speaks: MT-SICS commands and answers, or a stream of weight lines that
// simpler scales send on their own.
enum class ScaleProtocol { Sics, Continuous };

namespace ScaleAnswers {

// Cuts the bytes of the line into lines, whichever way they arrive: a line split across
// reads is held until its end comes, CR LF, LF and a lone CR all end a line, and empty
// lines are dropped. XON and XOFF, which a scale set to software handshake sends between
// lines, are dropped too. A line longer than MaxLine is cut there and marked, so that a
// line that never ends cannot fill the memory.
class LineSplitter
{
public:
    static constexpr qsizetype MaxLine = 256;
    struct Line
    {
        QByteArray text;
        bool cut = false; // longer than MaxLine: text is its beginning, the rest is dropped
    };
    QList<Line> feed(const QByteArray &bytes);
    void clear();

private:
    QByteArray m_pending;
    bool m_skipping = false; // inside the rest of a cut line
};

// The line for a status text: printable ASCII kept, everything else as \xNN, at most 40
// characters and an ellipsis, so that a line of noise cannot flood the window.
QString shown(const QByteArray &line);

// Grams from a value and its unit (g, kg, mg, in any case); false for another unit.
bool toGrams(double value, const QByteArray &unit, double &grams);

// One answer line of MT-SICS: an identifier, a status and, for some, a value. Weight
// answers ("S S      100.00 g") come for SI and S alike.
struct SicsAnswer
{
    enum class Kind {
        Weight,    // S S / S D with a value; reading set
        Busy,      // S I: the scale cannot weigh now
        Over,      // S +
        Under,     // S -
        Tared,     // T S with the tare weight; reading set
        Zeroed,    // Z A
        Serial,    // I4 A "…"; serial set
        Refused,   // T, Z or I4 answered with I, + or -; status says which
        Error,     // ES (unknown command), ET (transmission), EL (cannot be done); status holds it
        WrongUnit, // a weight in a unit other than g, kg, mg; unit set
        Garbage,   // anything else
    };
    Kind kind = Kind::Garbage;
    QByteArray id;     // S, T, Z, I4; empty for errors and garbage
    QByteArray status; // S, D, I, +, -, A, or ES/ET/EL
    ScaleReading reading;
    QString serial;
    QString unit;
};
SicsAnswer parseSics(const QByteArray &line);

// One line of a scale's continuous output, in the forms scales commonly send: a number with
// an optional sign and unit ("+   100.00 g", "100.00g", "0.1000 kg"), with or without
// marks around it that tell stability or range (ST, US, OL, UL, "?", H, L, the SICS
// identifiers "S S"/"S D"), and markers of gross and net that are read past. A line marked
// as a tare value is not a weight. Without a unit the number is taken as grams.
struct ContinuousLine
{
    enum class Kind {
        Reading,   // reading set; marked says whether the scale told its stability
        Tare,      // a tare line: not the weight in the can
        WrongUnit, // unit set
        Garbage,
    };
    Kind kind = Kind::Garbage;
    ScaleReading reading;
    bool marked = false;
    QString unit;
};
ContinuousLine parseContinuous(const QByteArray &line);

} // namespace ScaleAnswers
