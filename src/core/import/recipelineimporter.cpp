#include "core/import/recipelineimporter.h"

#include "core/data/sql.h"
#include "core/data/tables.h"

#include <QHash>

namespace {

namespace R = Tables::Recipe;

constexpr int kFilePairs = 5; // pairs a file line can fill
constexpr int kUsedFields = 15;

// One recipe as a line describes it: values by column; a column without a value (or with
// a null one) is left empty.
struct Recipe
{
    QString name;
    QHash<QString, QVariant> cells;
};

// The column a field of a line goes to, fields counted from 0: the name, five
// colour/share pairs, the total, the ink type, the description, the remark.
QString columnOfField(int field)
{
    if (field == 0)
        return R::name();
    if (field <= 2 * kFilePairs) {
        const int pair = (field + 1) / 2;
        return field % 2 == 1 ? R::colour(pair) : R::share(pair);
    }
    switch (field) {
    case 11:
        return R::total();
    case 12:
        return R::type();
    case 13:
        return R::description();
    default:
        return R::remark();
    }
}

bool isNumberColumn(const QString &column)
{
    for (const Tables::Column &c : R::columns())
        if (c.name == column)
            return c.kind == Tables::Kind::Real;
    return false;
}

// Converts every field before anything is written, so that a bad number leaves the
// stored recipe untouched.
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
        const QString column = columnOfField(i);
        r.cells.insert(column, isNumberColumn(column) ? QVariant(ImportText::toNumber(f)) : QVariant(f));
    }
    return r;
}

// Components 1 to 5 in descending order of share by pairwise exchange; an empty share
// counts as 0. A moved share is stored as a number and a moved colour as text, so an
// empty pair that moves becomes colour "" with share 0. Equal shares are not exchanged.
void sortComponents(Recipe &r)
{
    const auto shareOf = [&r](int pair) {
        const QVariant v = r.cells.value(R::share(pair));
        return v.isNull() ? 0.0 : v.toDouble();
    };
    // A null QString would be bound as NULL; a moved colour is stored as text.
    const auto colourOf = [&r](int pair) {
        const QVariant v = r.cells.value(R::colour(pair));
        return v.isNull() ? QStringLiteral("") : v.toString();
    };
    for (int p = 1; p < kFilePairs; ++p) {
        for (int q = p + 1; q <= kFilePairs; ++q) {
            const double sp = shareOf(p);
            const double sq = shareOf(q);
            if (!(sq > sp))
                continue;
            const QString cp = colourOf(p);
            const QString cq = colourOf(q);
            r.cells.insert(R::share(p), sq);
            r.cells.insert(R::share(q), sp);
            r.cells.insert(R::colour(p), cq);
            r.cells.insert(R::colour(q), cp);
        }
    }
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

    // Every column but the name: an overwritten recipe keeps only its name, pair 6
    // included, which a file cannot fill.
    const QString table = Sql::quoted(Tables::standardRecipes().name);
    QStringList columns;
    for (const Tables::Column &c : R::columns())
        if (c.name != R::name())
            columns << c.name;

    const std::optional<qint64> rowid = findRow(r.name);
    Sql::Statement *write = nullptr;
    int index = 0;
    if (rowid) {
        if (!m_update) {
            QStringList assignments;
            for (const QString &c : columns)
                assignments << Sql::quoted(c) + QStringLiteral(" = ?");
            m_update = std::make_unique<Sql::Statement>(
                m_db, QStringLiteral("update %1 set %2 where rowid = ?")
                          .arg(table, assignments.join(QStringLiteral(", "))));
        }
        write = m_update.get();
    } else {
        if (!m_insert) {
            QStringList quotedColumns;
            for (const QString &c : columns)
                quotedColumns << Sql::quoted(c);
            m_insert = std::make_unique<Sql::Statement>(
                m_db, QStringLiteral("insert into %1 (%2, %3) values (?%4)")
                          .arg(table, Sql::quoted(R::name()), quotedColumns.join(QStringLiteral(", ")),
                               QStringLiteral(", ?").repeated(columns.size())));
        }
        write = m_insert.get();
    }
    write->reset();
    if (!rowid)
        write->bind(index++, r.name);
    for (const QString &c : columns)
        write->bind(index++, r.cells.value(c));
    if (rowid)
        write->bindInteger(index, *rowid);
    write->run();
    if (!rowid)
        rowAdded(r.name, write->lastInsertRowid());
    return rowid ? LineResult::Overwritten : LineResult::Added;
}
