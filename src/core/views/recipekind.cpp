/*
 * Holds the fixed table of recipe kinds in a function-local static list, built on the first call.
 * Each kind's SQL text is derived from its table name and ink system. of and ofLogCode search that
 * list, and listStatement reuses windowClauses so that the template dialog and the window filter
 * alike.
 */
#include "core/views/recipekind.h"

#include "core/schema/tables.h"

#include <algorithm>

const QList<RecipeKind> &RecipeKind::all()
{
    // The two standard kinds share one table and differ by ink system. The own kind has no ink
    // system, so it sees its whole table.
    static const QList<RecipeKind> kinds{
        {Id::Standard1K, Tables::standardRecipes().name, QStringLiteral("1K"), 5, Messages::Key::TxtCaption1K,
         QStringLiteral("Rezeptur1K"), QStringLiteral("--1k"), QStringLiteral("1K")},
        {Id::Standard2K, Tables::standardRecipes().name, QStringLiteral("2K"), 5, Messages::Key::TxtCaption2K,
         QStringLiteral("Rezeptur2K"), QStringLiteral("--2k"), QStringLiteral("2K")},
        {Id::Own, Tables::ownRecipes().name, QString(), Tables::Recipe::Pairs, Messages::Key::TxtCaptionOwn,
         QStringLiteral("FRezepturEigen"), QStringLiteral("--own"), QStringLiteral("Eigen")},
    };
    return kinds;
}

const RecipeKind &RecipeKind::of(Id id)
{
    const QList<RecipeKind> &kinds = all();
    return *std::find_if(kinds.begin(), kinds.end(), [id](const RecipeKind &k) { return k.id == id; });
}

const RecipeKind *RecipeKind::ofLogCode(const QString &code)
{
    // The match ignores case, so "eigen" finds the own kind.
    for (const RecipeKind &k : all())
        if (k.logCode.compare(code, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// The ink system is a constant of ours, not user input: it may stand in the statement text.
QStringList RecipeKind::windowClauses() const
{
    if (inkSystem.isEmpty())
        return {};
    return {QStringLiteral("where FarbTyp = '%1' ").arg(inkSystem)};
}

QStringList RecipeKind::listStatement() const
{
    // For 2K the first piece reads "Select * from <table> where FarbTyp = '2K' ". Each piece ends
    // in a blank.
    QString first = QStringLiteral("Select * from %1 ").arg(table);
    for (const QString &clause : windowClauses())
        first += clause;
    return {first, QStringLiteral("Order by Rezeptname COLLATE GERMAN")};
}

QString RecipeKind::selectByName() const
{
    return QStringLiteral("Select * from %1 where Rezeptname =").arg(table);
}
