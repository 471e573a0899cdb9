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

LineResult RecipeLineImporter::writeFields(const QStringList &fields)
{
    // The name is trimmed before the lookup, so " HKS 13 K" finds "HKS 13 K" and a name
    // of blanks only is no recipe at all.
    if (ImportText::trimField(fields.at(0)).isEmpty())
        return LineResult::Skipped;

    Recipe r = recipeFromFields(fields);
    sortComponents(r);

    const QString table = Tables::standardRecipes().name;
    const QVariant rowid = firstRowid(table, R::name(), r.name);
    const bool found = !rowid.isNull();

    // Every column but the name: an overwritten recipe keeps only its name, pair 6
    // included, which a file cannot fill.
    QStringList columns;
    QVariantList values;
    for (const Tables::Column &c : R::columns()) {
        if (c.name == R::name())
            continue;
        columns << Sql::quoted(c.name);
        values << r.cells.value(c.name);
    }
    if (found) {
        QStringList assignments;
        for (const QString &c : columns)
            assignments << c + QStringLiteral(" = ?");
        values << rowid;
        Sql::exec(m_db,
                  QStringLiteral("update %1 set %2 where rowid = ?")
                      .arg(Sql::quoted(table), assignments.join(QStringLiteral(", "))),
                  values);
    } else {
        values.prepend(r.name);
        Sql::exec(m_db,
                  QStringLiteral("insert into %1 (%2, %3) values (?%4)")
                      .arg(Sql::quoted(table), Sql::quoted(R::name()), columns.join(QStringLiteral(", ")),
                           QStringLiteral(", ?").repeated(columns.size())),
                  values);
    }
    return found ? LineResult::Overwritten : LineResult::Added;
}
