#include "core/import/recipelineimporter.h"

#include "core/schema/tables.h"
#include "core/sql/batchwriter.h"
#include "core/sql/sql.h"

#include <optional>

namespace {

namespace R = Tables::Recipe;

constexpr int kFilePairs = 5; // pairs a file line can fill
constexpr int kUsedFields = 15;

// One recipe as a line describes it. A null text or an empty number leaves its column
// empty (NULL); the name is the key and is not written on an overwrite.
struct Recipe
{
    QString name;
    QString colours[kFilePairs];
    std::optional<double> shares[kFilePairs];
    std::optional<double> total;
    QString type;
    QString description;
    QString remark;
};

// Fields counted from 0: the name, five colour/share pairs, the total, the ink type, the
// description, the remark. Converts every field before anything is written, so that a bad
// number leaves the stored recipe untouched.
Recipe recipeFromFields(const QStringList &fields)
{
    Recipe r;
    const int n = std::min<int>(int(fields.size()), kUsedFields);
    for (int i = 0; i < n; ++i) {
        const QString f = ImportText::trimField(fields.at(i));
        if (i == 0) {
            r.name = f;
            continue;
        }
        if (f.isEmpty())
            continue;
        if (i <= 2 * kFilePairs) {
            const int pair = (i - 1) / 2;
            if (i % 2 == 1)
                r.colours[pair] = f;
            else
                r.shares[pair] = ImportText::toNumber(f);
            continue;
        }
        switch (i) {
        case 11:
            r.total = ImportText::toNumber(f);
            break;
        case 12:
            r.type = f;
            break;
        case 13:
            r.description = f;
            break;
        default:
            r.remark = f;
            break;
        }
    }
    return r;
}

// Components 1 to 5 in descending order of share by pairwise exchange; an empty share
// counts as 0. A moved share is stored as a number and a moved colour as text, so an
// empty pair that moves becomes colour "" with share 0. Equal shares are not exchanged.
void sortComponents(Recipe &r)
{
    for (int p = 0; p < kFilePairs - 1; ++p) {
        for (int q = p + 1; q < kFilePairs; ++q) {
            const double sp = r.shares[p].value_or(0.0);
            const double sq = r.shares[q].value_or(0.0);
            if (!(sq > sp))
                continue;
            // A null text would be bound as NULL; a moved colour is stored as text.
            const QString cp = r.colours[p].isNull() ? QStringLiteral("") : r.colours[p];
            const QString cq = r.colours[q].isNull() ? QStringLiteral("") : r.colours[q];
            r.shares[p] = sq;
            r.shares[q] = sp;
            r.colours[p] = cq;
            r.colours[q] = cp;
        }
    }
}

// What a column takes from a recipe.
enum class Source { Description, Colour, Share, Total, Remark, Type, Nothing };

struct ColumnSource
{
    QString column;
    Source source;
    int pair; // from 0, for a colour or a share
};

// Every column but the name in the table's order, with what it takes: an overwritten recipe
// keeps only its name. Pair 6, which a file cannot fill, is emptied.
const QList<ColumnSource> &writtenColumns()
{
    static const QList<ColumnSource> list = [] {
        QList<ColumnSource> out;
        for (const Tables::Column &c : R::columns()) {
            if (c.name == R::name())
                continue;
            ColumnSource s{c.name, Source::Nothing, 0};
            if (c.name == R::description())
                s.source = Source::Description;
            else if (c.name == R::total())
                s.source = Source::Total;
            else if (c.name == R::remark())
                s.source = Source::Remark;
            else if (c.name == R::type())
                s.source = Source::Type;
            for (int p = 0; p < kFilePairs; ++p) {
                if (c.name == R::colour(p + 1))
                    s = {c.name, Source::Colour, p};
                else if (c.name == R::share(p + 1))
                    s = {c.name, Source::Share, p};
            }
            out << s;
        }
        return out;
    }();
    return list;
}

// Hands the value of every written column to put, in the table's order: a text (null for
// an empty column) or a number (none for an empty column). The one walk that both the
// server's batch and the bound statements take, so the two can never differ.
template <typename Put> void forEachWritten(const Recipe &r, Put &&put)
{
    for (const ColumnSource &c : writtenColumns()) {
        switch (c.source) {
        case Source::Description:
            put(r.description);
            break;
        case Source::Colour:
            put(r.colours[c.pair]);
            break;
        case Source::Share:
            put(r.shares[c.pair]);
            break;
        case Source::Total:
            put(r.total);
            break;
        case Source::Remark:
            put(r.remark);
            break;
        case Source::Type:
            put(r.type);
            break;
        case Source::Nothing:
            put(QString());
            break;
        }
    }
}

// The written columns' values after what out holds.
QVariantList columnValues(const Recipe &r, QVariantList out = {})
{
    out.reserve(out.size() + writtenColumns().size());
    struct Put
    {
        QVariantList &out;
        void operator()(const QString &text) { out << (text.isNull() ? QVariant() : QVariant(text)); }
        void operator()(const std::optional<double> &number)
        {
            out << (number ? QVariant(*number) : QVariant());
        }
    };
    forEachWritten(r, Put{out});
    return out;
}

// Binds the written columns from index on.
void bindColumns(Sql::Statement &s, int index, const Recipe &r)
{
    struct Bind
    {
        Sql::Statement &s;
        int index;
        void operator()(const QString &text)
        {
            if (text.isNull())
                s.bindNull(index++);
            else
                s.bindUtf8(index++, text.toUtf8());
        }
        void operator()(const std::optional<double> &number)
        {
            if (number)
                s.bindReal(index++, *number);
            else
                s.bindNull(index++);
        }
    };
    forEachWritten(r, Bind{s, index});
}

const QStringList &writtenColumnNames()
{
    static const QStringList names = [] {
        QStringList out;
        for (const ColumnSource &c : writtenColumns())
            out << c.column;
        return out;
    }();
    return names;
}

const QStringList &insertedColumnNames()
{
    static const QStringList names = QStringList{R::name()} + writtenColumnNames();
    return names;
}

} // namespace

RecipeLineImporter::RecipeLineImporter(const QSqlDatabase &db)
    : LineImporter(db, Tables::standardRecipes().name, R::name())
{
}

RecipeLineImporter::~RecipeLineImporter() = default;

LineResult RecipeLineImporter::writeFields(const QStringList &fields)
{
    // The name is trimmed before the lookup, so " HKS 13 K" finds "HKS 13 K" and a name
    // of blanks only is no recipe at all.
    if (ImportText::trimField(fields.at(0)).isEmpty())
        return LineResult::Skipped;

    Recipe r = recipeFromFields(fields);
    sortComponents(r);

    const QString table = Sql::quoted(Tables::standardRecipes().name);
    const std::optional<qint64> rowid = findRow(r.name);
    if (BatchWriter *b = batch(insertedColumnNames(), writtenColumnNames())) {
        if (rowid) {
            b->update(*rowid, columnValues(r));
            return LineResult::Overwritten;
        }
        rowAdded(r.name, b->insert(columnValues(r, {r.name})));
        return LineResult::Added;
    }
    if (rowid) {
        if (!m_update) {
            QStringList assignments;
            for (const ColumnSource &c : writtenColumns())
                assignments << Sql::quoted(c.column) + QStringLiteral(" = ?");
            m_update = std::make_unique<Sql::Statement>(
                m_db, QStringLiteral("update %1 set %2 where rowid = ?")
                          .arg(table, assignments.join(QStringLiteral(", "))));
        }
        m_update->reset();
        bindColumns(*m_update, 0, r);
        m_update->bindInteger(int(writtenColumns().size()), *rowid);
        m_update->run();
        return LineResult::Overwritten;
    }
    if (!m_insert)
        m_insert = std::make_unique<Sql::Statement>(
            m_db, QStringLiteral("insert into %1 (%2) values (?%3)")
                      .arg(table, Sql::quotedList(insertedColumnNames()),
                           QStringLiteral(", ?").repeated(insertedColumnNames().size() - 1)));
    m_insert->reset();
    m_insert->bindUtf8(0, r.name.toUtf8());
    bindColumns(*m_insert, 1, r);
    m_insert->run();
    rowAdded(r.name, m_insert->lastInsertRowid());
    return LineResult::Added;
}
