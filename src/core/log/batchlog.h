#pragma once

#include "core/calc/batchcost.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class DataSet;
struct RecipeKind;

// The mixing log: every batch finished at the bench, as it was mixed, kept apart from the
// recipes so that a recipe changed or deleted later leaves its batches as they were. A
// logged batch is never changed; only a note can be added to it.
namespace BatchLog {

// Where a component's poured weight came from.
enum class Source {
    Scale,     // the scale's reading during the guided pour
    Confirmed, // the target, taken as poured by the user
    Typed,     // typed by the user
};
QString sourceCode(Source source);       // as stored: "Waage", "bestätigt", "eingegeben"
QString sourceText(const QString &code); // in the language in force

struct Component
{
    int position = 0; // the recipe's pair, from 1
    QString colour;
    double share = 0;
    long double target = 0; // grams at the batch's total
    long double poured = 0; // grams that went into the can
    Source source = Source::Confirmed;
    // Filled in when recorded, from the prices then.
    std::optional<long double> price; // per kilogram
    QString currency;
    std::optional<long double> cost;
};

struct Correction
{
    int position = 0;       // the component that went over, from 1
    long double poured = 0; // what of it was in the can
    long double totalBefore = 0;
    long double totalAfter = 0;
};

struct Batch
{
    qint64 number = 0; // given when recorded
    QDateTime time;    // local time, to the second
    QString station;   // the host name
    QString recipe;
    QString kind; // RecipeKind::logCode
    QString inkSystem;
    QString description;
    double shareTotal = 0;      // "Anteil gesamt" of the recipe then
    long double startTotal = 0; // the total the batch was begun with
    long double total = 0;      // the total mixed, after the corrections
    std::vector<Component> components;
    std::vector<Correction> corrections;
    std::optional<long double> cost; // when every component had a price in one currency
    QString currency;
    QString note;
};

// The current recipe of rows (a recipe window's rows of kind) at total, with every
// component taken as poured at its target: what the user confirms or corrects. Pairs
// without a colour and a share are left out.
Batch draft(const DataSet &rows, const RecipeKind &kind, double total);

// A day as typed: "31.3.2026" (day and month with one digit or two) or "2026-03-31"; an empty
// text is no day (an invalid date, that end of a range open). Raises AppError for any other
// text.
QDate readDay(const QString &text);

// The time the log stores, "yyyy-MM-dd HH:mm:ss".
QString timeText(const QDateTime &time);

// Records batch in one transaction and returns it as stored: its number (the highest in
// the database plus one, taken under a lock, so that stations recording at once never get
// the same), time and station when not set, and each component's price and cost from
// prices. Raises AppError when the database has no log (a write-protected database of an
// earlier build) or refuses the write; nothing is then recorded.
Batch record(const QSqlDatabase &db, Batch batch, const BatchCost::PriceLookup &prices);

// Adds text to the batch's note, after what it holds (on a line of its own); raises
// AppError for a batch that is not logged or an empty text.
void addNote(const QSqlDatabase &db, qint64 number, const QString &text);

// The batch numbered so; none when it is not logged.
std::optional<Batch> read(const QSqlDatabase &db, qint64 number);

// Which batches to show. Empty parts take every batch; texts compare without regard to
// case, umlauts included, blanks around ignored.
struct Filter
{
    QDate from;      // first day, inclusive
    QDate to;        // last day, inclusive
    QString recipe;  // part of the recipe's name
    QString colour;  // a colour code one of its components has
    QString station; // part of the station's name

    bool matches(const QString &recipe, const QString &station, const QString &time,
                 const QStringList &colours) const;
};

// The logged batches the filter takes, newest first, each with its components and
// corrections.
std::vector<Batch> list(const QSqlDatabase &db, const Filter &filter = {});

// The colour codes each batch used (a share above 0), by batch number.
QHash<qint64, QStringList> coloursByBatch(const QSqlDatabase &db);

// The use of one base colour over a time.
struct Usage
{
    QString colour;
    long double grams = 0;
    int batches = 0;
    // The sum of what was poured at the prices recorded then; none when some of it had no
    // price or the prices were in different currencies.
    std::optional<long double> cost;
    QString currency;
    bool unpriced = false;        // some of it had no price
    bool mixedCurrencies = false; // priced in different currencies
};

// Every colour poured in the batches from from to to (days inclusive; an invalid date
// leaves that end open), by colour code as a German reader sorts.
std::vector<Usage> usage(const QSqlDatabase &db, const QDate &from, const QDate &to);

// How the recipe rows show now differs from the batch's: a line for each pair whose colour
// or share changed and for "Anteil gesamt"; empty when it is the same.
QStringList differences(const Batch &batch, const DataSet &rows);

// Whether db holds the log (a write-protected database of an earlier build may not).
bool available(const QSqlDatabase &db);

} // namespace BatchLog
