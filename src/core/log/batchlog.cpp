/*
 * Records, reads and sums up the mixing log, which is kept in three tables: batches, their
 * components and their corrections. record prices the components, then in one transaction takes
 * the next batch number and inserts the batch row and its part rows. read and list first build
 * Batch objects from batch rows, then readParts fills their components and corrections through a
 * hash of pointers keyed by batch number. usage totals poured grams and cost per folded colour
 * code, and differences compares a logged batch with the current recipe rows. The reading
 * functions return nothing when available is false, while record and addNote raise noLog instead.
 */
#include "core/log/batchlog.h"

#include "core/calc/amountcalculation.h"
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/dataset/nameindex.h"
#include "core/schema/tables.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "core/text/germancollation.h"
#include "core/text/numbertext.h"
#include "core/views/recipekind.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QSysInfo>

#include <algorithm>
#include <cmath>

namespace BatchLog {

namespace {

namespace B = Tables::Batches;
namespace C = Tables::BatchComponents;
namespace K = Tables::BatchCorrections;

// Any number the program alone takes as an advisory lock on a server, beside the schema's.
constexpr qint64 kNumberLock = 0x56454c4d4f5242; // "VELMORB"

// Times are stored as text in this form, so timeText and batchOf must agree on it. Because it
// begins with an ISO date, text comparison orders times by date: usage compares "2026-03-31
// 18:00:00" with "2026-04-01" and finds it smaller.
const char *const kTimeFormat = "yyyy-MM-dd HH:mm:ss";

// Trims before folding, so blanks around a name never affect matches, the colour keys in usage or
// the colour comparison in differences.
QString fold(const QString &text)
{
    return NameIndex::fold(text.trimmed());
}

// Narrows to double for binding; a missing value becomes a null QVariant of type Double rather
// than an untyped one.
QVariant optionalReal(const std::optional<long double> &value)
{
    return value ? QVariant(double(*value)) : QVariant(QMetaType(QMetaType::Double));
}

// Only Real or Integer columns yield a value, so a NULL price or cost reads back as none rather
// than 0.
std::optional<long double> optionalOf(const Sql::Statement &q, int column)
{
    const Sql::Statement::Type type = q.type(column);
    if (type == Sql::Statement::Type::Real || type == Sql::Statement::Type::Integer)
        return q.real(column);
    return std::nullopt;
}

// Raised by record and addNote when available is false.
AppError noLog()
{
    return AppError(QCoreApplication::translate(
        "BatchLog", "Diese Datenbank hat kein Mischprotokoll: sie stammt von einer früheren Version "
                    "und kann nicht geändert werden."));
}

// Matches the stored code exactly; an empty or unknown code falls back to Typed.
Source sourceFrom(const QString &code)
{
    for (Source s : {Source::Scale, Source::Confirmed, Source::Typed})
        if (sourceCode(s) == code)
            return s;
    return Source::Typed;
}

// Columns come in the order of Tables::batches(), which batchOf reads by position 0 to 12.
QString selectBatches()
{
    return QStringLiteral("select %1 from %2")
        .arg(Sql::quotedColumns(Tables::batches()), Sql::quoted(Tables::batches().name));
}

// An unparseable time text gives an invalid QDateTime, and a NULL cost stays none through
// optionalOf.
Batch batchOf(const Sql::Statement &q)
{
    Batch b;
    b.number = q.integer(0);
    b.time = QDateTime::fromString(q.value(1).toString(), QString::fromLatin1(kTimeFormat));
    b.station = q.value(2).toString();
    b.recipe = q.value(3).toString();
    b.kind = q.value(4).toString();
    b.inkSystem = q.value(5).toString();
    b.description = q.value(6).toString();
    b.shareTotal = q.real(7);
    b.startTotal = q.real(8);
    b.total = q.real(9);
    b.cost = optionalOf(q, 10);
    b.currency = q.value(11).toString();
    b.note = q.value(12).toString();
    return b;
}

// Components and corrections of the batches in byNumber, read in two statements.
void readParts(const QSqlDatabase &db, QHash<qint64, Batch *> &byNumber, const QString &where = {},
               const QVariantList &values = {})
{
    {
        // where is appended after the table name and values are bound to it; list passes none, so
        // every component row is read and rows of batches outside byNumber are dropped. Ordering
        // by number and position returns each batch's components in position order.
        Sql::Statement q(db,
                         QStringLiteral("select %1, %2, %3, %4, %5, %6, %7, %8, %9, %10 from %11 %12 "
                                        "order by %1, %2")
                             .arg(Sql::quoted(C::number()), Sql::quoted(C::position()),
                                  Sql::quoted(C::colour()), Sql::quoted(C::share()), Sql::quoted(C::target()),
                                  Sql::quoted(C::poured()), Sql::quoted(C::source()), Sql::quoted(C::price()),
                                  Sql::quoted(C::currency()), Sql::quoted(C::cost()))
                             .arg(Sql::quoted(Tables::batchComponents().name), where),
                         values);
        while (q.next()) {
            // value gives a null pointer for a batch number that was not asked for.
            Batch *b = byNumber.value(q.integer(0));
            if (!b)
                continue;
            Component c;
            c.position = int(q.integer(1));
            c.colour = q.value(2).toString();
            c.share = q.real(3);
            c.target = q.real(4);
            c.poured = q.real(5);
            c.source = sourceFrom(q.value(6).toString());
            c.price = optionalOf(q, 7);
            c.currency = q.value(8).toString();
            c.cost = optionalOf(q, 9);
            b->components.push_back(c);
        }
    }
    // Ordered by the sequence record numbered, so corrections come back in the order they were
    // made; the sequence itself is not kept in Correction.
    Sql::Statement q(db,
                     QStringLiteral("select %1, %2, %3, %4, %5, %6 from %7 %8 order by %1, %2")
                         .arg(Sql::quoted(K::number()), Sql::quoted(K::sequence()),
                              Sql::quoted(K::position()), Sql::quoted(K::poured()),
                              Sql::quoted(K::totalBefore()), Sql::quoted(K::totalAfter()),
                              Sql::quoted(Tables::batchCorrections().name), where),
                     values);
    while (q.next()) {
        if (Batch *b = byNumber.value(q.integer(0)))
            b->corrections.push_back({int(q.integer(2)), q.real(3), q.real(4), q.real(5)});
    }
}

// Inserts every row of one table, values in the table's column order.
void insertRows(const QSqlDatabase &db, const Tables::Table &table, const QList<QVariantList> &rows)
{
    // No statement is prepared for an empty list.
    if (rows.isEmpty())
        return;
    // One placeholder per table column, so each row must give exactly that many values, in the
    // table's order.
    QStringList marks;
    for (qsizetype i = 0; i < table.columns.size(); ++i)
        marks << QStringLiteral("?");
    Sql::Statement insert(
        db, QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(Sql::quoted(table.name), Sql::quotedColumns(table), marks.join(QStringLiteral(", "))));
    for (const QVariantList &row : rows) {
        for (int i = 0; i < int(row.size()); ++i)
            insert.bind(i, row.at(i));
        insert.run();
        // Reset after each run so that one prepared statement serves every row.
        insert.reset();
    }
}

} // namespace

// These codes are what sourceFrom matches when reading rows back, so changing one leaves stored
// rows read as Typed. Typed returns through the fall-through after the switch.
QString sourceCode(Source source)
{
    switch (source) {
    case Source::Scale:
        return QStringLiteral("Waage");
    case Source::Confirmed:
        return QStringLiteral("bestätigt");
    case Source::Typed:
        break;
    }
    return QStringLiteral("eingegeben");
}

// Unknown codes get the translated text of Typed, as sourceFrom maps them there.
QString sourceText(const QString &code)
{
    switch (sourceFrom(code)) {
    case Source::Scale:
        return QCoreApplication::translate("BatchLog", "Waage");
    case Source::Confirmed:
        return QCoreApplication::translate("BatchLog", "bestätigt");
    case Source::Typed:
        break;
    }
    return QCoreApplication::translate("BatchLog", "eingegeben");
}

// "d.M.yyyy" accepts one or two digits for day and month, so "31.3.2026" gives 31 March 2026;
// "2026-03-31" fails that form and is then read as ISO.
QDate readDay(const QString &text)
{
    const QString day = text.trimmed();
    if (day.isEmpty())
        return {};
    QDate out = QDate::fromString(day, QStringLiteral("d.M.yyyy"));
    if (!out.isValid())
        out = QDate::fromString(day, Qt::ISODate);
    if (!out.isValid())
        throw AppError(QCoreApplication::translate(
                           "BatchLog", "%1 ist kein Datum; erwartet wird TT.MM.JJJJ oder JJJJ-MM-TT.")
                           .arg(day));
    return out;
}

QString timeText(const QDateTime &time)
{
    return time.toString(QString::fromLatin1(kTimeFormat));
}

// True only when every table of Tables::batchLog() exists in db.
bool available(const QSqlDatabase &db)
{
    return Database::hasTables(db, Tables::batchLog());
}

// With inactive or empty rows, only the kind and totals are set and no components are added. A
// pair is left out only when it has neither a colour nor a share, so a colour with share 0 is
// kept. A pair without an exact amount gets target 0, and poured starts equal to target with the
// default source Confirmed.
Batch draft(const DataSet &rows, const RecipeKind &kind, double total)
{
    namespace R = Tables::Recipe;
    Batch b;
    b.kind = kind.logCode;
    b.startTotal = total;
    b.total = total;
    if (!rows.isActive() || rows.isEmpty())
        return b;
    b.recipe = rows.fieldByName(R::name()).asString();
    b.description = rows.fieldByName(R::description()).asString();
    b.inkSystem = rows.fieldByName(R::type()).asString();
    const AmountCalculation::RecipeShares shares = AmountCalculation::sharesOf(rows);
    b.shareTotal = shares.anteilGesamt;
    const AmountCalculation::ExactAmounts amounts = AmountCalculation::exactForRecipe(rows, total);
    for (int i = 0; i < kind.components; ++i) {
        const QString colour = rows.fieldByName(R::colour(i + 1)).asString().trimmed();
        const double share = shares.shares[size_t(i)];
        if (colour.isEmpty() && share == 0)
            continue;
        Component c;
        c.position = i + 1;
        c.colour = colour;
        c.share = share;
        c.target = amounts[size_t(i)].value_or(0);
        c.poured = c.target;
        b.components.push_back(c);
    }
    return b;
}

// Prices are fetched before the transaction begins, so a slow lookup does not hold the write lock.
Batch record(const QSqlDatabase &db, Batch batch, const BatchCost::PriceLookup &prices)
{
    Sql::requireOpen(db);
    if (!available(db))
        throw noLog();
    if (!batch.time.isValid())
        batch.time = QDateTime::currentDateTime();
    // To the second, as stored: what is returned reads back alike.
    batch.time = QDateTime::fromString(timeText(batch.time), QString::fromLatin1(kTimeFormat));
    if (batch.station.isEmpty())
        batch.station = QSysInfo::machineHostName();

    std::vector<BatchCost::Component> poured;
    for (Component &c : batch.components) {
        const std::optional<BatchCost::Price> price = prices ? prices(c.colour) : std::nullopt;
        // Any price, cost or currency the caller passed is cleared first, so only the prices found
        // now are stored.
        c.price.reset();
        c.cost.reset();
        c.currency.clear();
        if (price) {
            c.price = price->perKilogram;
            c.currency = price->currency;
            // Grams to kilograms: 250 g at 12 per kilogram costs 0.25 × 12 = 3.
            c.cost = c.poured / 1000 * price->perKilogram;
        }
        // Only components with a poured weight above 0 take part in the batch cost.
        if (c.poured > 0)
            poured.push_back({c.colour, c.poured});
    }
    // Without a lookup, a lambda that finds no price is passed, so evaluate sees every colour
    // unpriced.
    const BatchCost::Result cost = BatchCost::evaluate(
        poured, prices ? prices : [](const QString &) { return std::optional<BatchCost::Price>(); });
    batch.cost.reset();
    batch.currency.clear();
    if (cost.outcome == BatchCost::Outcome::Priced) {
        batch.cost = cost.cost;
        batch.currency = cost.currency;
    }

    const bool server = Sql::backendOf(db) == Sql::Backend::PostgreSQL;
    // On SQLite, BEGIN IMMEDIATE takes the write lock at once, so no other writer can come between
    // reading the highest number and inserting the new one; on PostgreSQL the advisory transaction
    // lock below does the same and is released at commit or rollback.
    Sql::exec(db, server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // Stations take their numbers one after the other; the unique index would refuse a
        // second batch of one number should anything else write the table.
        if (server)
            Sql::exec(db, QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kNumberLock});
        {
            // On an empty table, max is NULL, so coalesce yields 0 + 1 = 1.
            Sql::Statement q(db, QStringLiteral("select coalesce(max(%1), 0) + 1 from %2")
                                     .arg(Sql::quoted(B::number()), Sql::quoted(Tables::batches().name)));
            batch.number = q.next() ? q.integer(0) : 1;
        }
        // Values follow the column order of Tables::batches(), the same order batchOf reads back.
        insertRows(db, Tables::batches(),
                   {{batch.number, timeText(batch.time), batch.station, batch.recipe, batch.kind,
                     batch.inkSystem, batch.description, batch.shareTotal, double(batch.startTotal),
                     double(batch.total), optionalReal(batch.cost), batch.currency, batch.note}});
        QList<QVariantList> components;
        for (const Component &c : batch.components)
            components.append({batch.number, c.position, c.colour, c.share, double(c.target),
                               double(c.poured), sourceCode(c.source), optionalReal(c.price), c.currency,
                               optionalReal(c.cost)});
        insertRows(db, Tables::batchComponents(), components);
        QList<QVariantList> corrections;
        // Corrections are numbered from 1 in the order of batch.corrections.
        int sequence = 0;
        for (const Correction &c : batch.corrections)
            corrections.append({batch.number, ++sequence, c.position, double(c.poured), double(c.totalBefore),
                                double(c.totalAfter)});
        insertRows(db, Tables::batchCorrections(), corrections);
        Sql::exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        Sql::rollbackQuietly(db);
        throw;
    }
    return batch;
}

void addNote(const QSqlDatabase &db, qint64 number, const QString &text)
{
    // Checked before the database, so an empty note is refused even where there is no log.
    const QString added = text.trimmed();
    if (added.isEmpty())
        throw AppError(QCoreApplication::translate("BatchLog", "Die Notiz ist leer."));
    if (!available(db))
        throw noLog();
    // One statement: a note another station adds at the same moment is kept as well.
    const int changed = Sql::exec(
        db,
        QStringLiteral("update %1 set %2 = case when %2 is null or %2 = '' then ? else %2 || ? end "
                       "where %3 = ?")
            .arg(Sql::quoted(Tables::batches().name), Sql::quoted(B::note()), Sql::quoted(B::number())),
        {added, QStringLiteral("\n") + added, number});
    // No row changed means no batch has that number.
    if (changed == 0)
        throw AppError(QCoreApplication::translate("BatchLog", "Die Charge %1 ist nicht im Mischprotokoll.")
                           .arg(number));
}

// Gives none both when db has no log and when the number is not logged.
std::optional<Batch> read(const QSqlDatabase &db, qint64 number)
{
    if (!available(db))
        return std::nullopt;
    Batch b;
    {
        Sql::Statement q(db, selectBatches() + QStringLiteral(" where %1 = ?").arg(Sql::quoted(B::number())),
                         {number});
        if (!q.next())
            return std::nullopt;
        b = batchOf(q);
    }
    // The hash holds a pointer to the local b, which readParts fills before b is returned.
    QHash<qint64, Batch *> byNumber{{number, &b}};
    readParts(db, byNumber, QStringLiteral("where %1 = ?").arg(Sql::quoted(C::number())), {number});
    return b;
}

// The first ten characters of time are read as an ISO date. When either bound is set, a time that
// cannot be read fails the filter; with both bounds open it passes. Recipe and station match as
// parts of the folded name, but the colour must equal one component's folded code exactly.
bool Filter::matches(const QString &recipeName, const QString &stationName, const QString &time,
                     const QStringList &colours) const
{
    const QDate day = QDate::fromString(time.left(10), Qt::ISODate);
    if (from.isValid() && (!day.isValid() || day < from))
        return false;
    if (to.isValid() && (!day.isValid() || day > to))
        return false;
    if (!recipe.trimmed().isEmpty() && !fold(recipeName).contains(fold(recipe)))
        return false;
    if (!station.trimmed().isEmpty() && !fold(stationName).contains(fold(station)))
        return false;
    if (!colour.trimmed().isEmpty()) {
        const QString wanted = fold(colour);
        return std::any_of(colours.begin(), colours.end(),
                           [&wanted](const QString &c) { return fold(c) == wanted; });
    }
    return true;
}

// Components with share 0 are left out even when something was poured for them.
QHash<qint64, QStringList> coloursByBatch(const QSqlDatabase &db)
{
    QHash<qint64, QStringList> out;
    if (!available(db))
        return out;
    Sql::Statement q(db, QStringLiteral("select %1, %2 from %3 where %4 > 0")
                             .arg(Sql::quoted(C::number()), Sql::quoted(C::colour()),
                                  Sql::quoted(Tables::batchComponents().name), Sql::quoted(C::share())));
    while (q.next())
        out[q.integer(0)] << q.value(1).toString();
    return out;
}

// The filter is applied in code to every batch row, newest number first.
std::vector<Batch> list(const QSqlDatabase &db, const Filter &filter)
{
    std::vector<Batch> out;
    if (!available(db))
        return out;
    // Colours are only read when a colour filter is set; otherwise matches gets empty lists, which
    // it does not look at.
    const QHash<qint64, QStringList> colours =
        filter.colour.trimmed().isEmpty() ? QHash<qint64, QStringList>() : coloursByBatch(db);
    {
        Sql::Statement q(db,
                         selectBatches() + QStringLiteral(" order by %1 desc").arg(Sql::quoted(B::number())));
        while (q.next()) {
            Batch b = batchOf(q);
            if (filter.matches(b.recipe, b.station, timeText(b.time), colours.value(b.number)))
                out.push_back(std::move(b));
        }
    }
    // Pointers into out are taken only after every push_back, since a push_back may move the
    // elements.
    QHash<qint64, Batch *> byNumber;
    for (Batch &b : out)
        byNumber.insert(b.number, &b);
    // Without a where clause, readParts reads every component and correction row and drops those
    // of batches not listed.
    if (!byNumber.isEmpty())
        readParts(db, byNumber);
    return out;
}

std::vector<Usage> usage(const QSqlDatabase &db, const QDate &from, const QDate &to)
{
    std::vector<Usage> out;
    if (!available(db))
        return out;
    QStringList conditions;
    QVariantList values;
    // The batch time is stored as text, so these bounds compare as text in the ISO order
    // kTimeFormat gives.
    const QString time = QStringLiteral("b.%1").arg(Sql::quoted(B::time()));
    if (from.isValid()) {
        conditions << time + QStringLiteral(" >= ?");
        values << from.toString(Qt::ISODate);
    }
    if (to.isValid()) {
        // The whole last day: before the next one begins.
        conditions << time + QStringLiteral(" < ?");
        values << to.addDays(1).toString(Qt::ISODate);
    }
    const QString where = conditions.isEmpty()
                              ? QString()
                              : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    Sql::Statement q(
        db,
        QStringLiteral("select c.%1, c.%2, c.%3, c.%4, c.%5 from %6 c join %7 b on b.%8 = c.%8%9")
            .arg(Sql::quoted(C::colour()), Sql::quoted(C::poured()), Sql::quoted(C::price()),
                 Sql::quoted(C::currency()), Sql::quoted(C::number()),
                 Sql::quoted(Tables::batchComponents().name), Sql::quoted(Tables::batches().name),
                 Sql::quoted(B::number()), where),
        values);
    // The position in out of one colour's Usage, the distinct batch numbers it was poured in, and
    // whether the first priced row's currency has been taken.
    struct Seen
    {
        size_t index = 0;
        QSet<qint64> batches;
        bool currencySet = false;
    };
    QHash<QString, Seen> byColour;
    while (q.next()) {
        const long double grams = q.real(1);
        // Rows whose poured weight is not above 0 add nothing.
        if (!(grams > 0))
            continue;
        const QString colour = q.value(0).toString().trimmed();
        // Keyed by the folded code, so "hks 13" and "HKS 13" sum together; the first row's trimmed
        // spelling is the one shown.
        auto it = byColour.find(fold(colour));
        if (it == byColour.end()) {
            it = byColour.insert(fold(colour), Seen{out.size(), {}, false});
            Usage u;
            u.colour = colour;
            // Starts at 0 so that priced rows can be added to it.
            u.cost = 0;
            out.push_back(u);
        }
        Usage &u = out[it->index];
        it->batches.insert(q.integer(4));
        u.batches = int(it->batches.size());
        u.grams += grams;
        const std::optional<long double> price = optionalOf(q, 2);
        // An unpriced row still counts its grams and batch, and it marks the colour unpriced.
        if (!price) {
            u.unpriced = true;
            continue;
        }
        const QString currency = q.value(3).toString().trimmed();
        if (!it->currencySet) {
            u.currency = currency;
            it->currencySet = true;
        } else if (currency.compare(u.currency, Qt::CaseInsensitive) != 0) {
            u.mixedCurrencies = true;
        }
        *u.cost += grams / 1000 * *price;
    }
    // Cost and currency are dropped when some grams had no price or the prices were in different
    // currencies.
    for (Usage &u : out) {
        if (u.unpriced || u.mixedCurrencies) {
            u.cost.reset();
            u.currency.clear();
        }
    }
    // Sorted only after summing, since the indexes held in Seen point into out.
    std::sort(out.begin(), out.end(), [](const Usage &a, const Usage &b) {
        return GermanCollation::compare(a.colour, b.colour) < 0;
    });
    return out;
}

// The pair count comes from the logged kind, or from R::Pairs when the kind's code is not known.
QStringList differences(const Batch &batch, const DataSet &rows)
{
    namespace R = Tables::Recipe;
    QStringList out;
    if (!rows.isActive() || rows.isEmpty())
        return out;
    const AmountCalculation::RecipeShares now = AmountCalculation::sharesOf(rows);
    const RecipeKind *kind = RecipeKind::ofLogCode(batch.kind);
    const int pairs = kind ? kind->components : R::Pairs;
    for (int pair = 1; pair <= pairs; ++pair) {
        const DataField *colourField = rows.findField(R::colour(pair));
        const QString colourNow = colourField ? colourField->asString().trimmed() : QString();
        const double shareNow = pair <= int(now.shares.size()) ? now.shares[size_t(pair - 1)] : 0;
        QString colourThen;
        double shareThen = 0;
        // When several components have the same position, the last one wins; a pair with none
        // compares as colour empty and share 0.
        for (const Component &c : batch.components)
            if (c.position == pair) {
                colourThen = c.colour.trimmed();
                shareThen = c.share;
            }
        // Lines read "now statt then", with a dash for an empty colour.
        if (fold(colourThen) != fold(colourNow))
            out << QCoreApplication::translate("BatchLog", "Farbe %1: %2 statt %3")
                       .arg(pair)
                       .arg(colourNow.isEmpty() ? QStringLiteral("–") : colourNow,
                            colourThen.isEmpty() ? QStringLiteral("–") : colourThen);
        // Shares are compared as exact doubles, without rounding.
        if (shareThen != shareNow)
            out << QCoreApplication::translate("BatchLog", "Anteil %1: %2 statt %3")
                       .arg(pair)
                       .arg(NumberText::formatGeneral(shareNow), NumberText::formatGeneral(shareThen));
    }
    if (now.anteilGesamt != batch.shareTotal)
        out << QCoreApplication::translate("BatchLog", "Anteil gesamt: %1 statt %2")
                   .arg(NumberText::formatGeneral(now.anteilGesamt),
                        NumberText::formatGeneral(batch.shareTotal));
    return out;
}

} // namespace BatchLog
