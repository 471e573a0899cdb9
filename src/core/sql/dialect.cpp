/*
 * Rewrites a statement written for SQLite into text a PostgreSQL server accepts by splitting it
 * into tokens and changing the text of some of them in place. tokenize() cuts the text so that
 * joining every token's text gives the input back unchanged. toPostgres() walks only the tokens
 * that are neither space nor comment and looks at their significant neighbours. It rewrites names,
 * placeholders, collations, BEGIN modes and "*" lists, then joins all tokens again. names(), built
 * once from Tables::every(), supplies the declared spelling of the program's tables and columns.
 * An INSERT into one of those tables that has no RETURNING gets " RETURNING rowid" appended.
 */
#include "core/sql/dialect.h"

#include "core/schema/tables.h"
#include "core/sql/sql.h"

#include <QHash>

namespace Dialect {

namespace {

// Symbol is the fallback: any single character that no other rule takes, such as "(", ",", "*" or
// ".", becomes its own Symbol token.
enum class Kind { Space, Comment, String, Quoted, Word, Number, Parameter, Symbol };

struct Token
{
    Kind kind;
    QString text;
};

// "$" counts as a word character, so a name like a$b stays one Word token.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Every character lands in exactly one token, which is what lets toPostgres rebuild the statement
// by concatenation. Each branch moves i past its token, and the final else always moves it by one,
// so the loop ends on any input.
QList<Token> tokenize(const QString &sql)
{
    QList<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const qsizetype start = i;
        Kind kind = Kind::Symbol;
        if (c.isSpace()) {
            while (i < n && sql.at(i).isSpace())
                ++i;
            kind = Kind::Space;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // A line comment stops before the newline, which then starts a Space token; without a
            // newline it runs to the end of the text.
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            kind = Kind::Comment;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            // An unclosed block comment takes the rest of the text.
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            kind = Kind::Comment;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quotes inside are doubled.
            ++i;
            // A doubled quote is skipped as a pair, so 'it''s' is one String token; an unclosed
            // string or quoted name runs to the end of the text.
            while (i < n) {
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            kind = c == QLatin1Char('\'') ? Kind::String : Kind::Quoted;
        } else if (c == QLatin1Char('?')) {
            // "?12" is one Parameter token; its digits are kept here but ignored when toPostgres
            // numbers the parameters.
            ++i;
            while (i < n && sql.at(i).isDigit())
                ++i;
            kind = Kind::Parameter;
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@')) && i + 1 < n &&
                   (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            // The sign must be followed by a letter or "_" to start a named parameter; otherwise
            // ":" or "@" falls through to a one-character Symbol.
            ++i;
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            kind = Kind::Parameter;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql.at(i + 1).isDigit())) {
            // A number starts with a digit or with "." before a digit and then takes word
            // characters and dots, so "1e5", "0x1F" and ".5" are each one token.
            while (i < n && (isWordChar(sql.at(i)) || sql.at(i) == QLatin1Char('.')))
                ++i;
            kind = Kind::Number;
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            kind = Kind::Word;
        } else {
            ++i;
        }
        out.append({kind, sql.mid(start, i - start)});
    }
    return out;
}

bool significant(const Token &t)
{
    return t.kind != Kind::Space && t.kind != Kind::Comment;
}

// Only Word tokens match, and case is ignored, so a quoted "select" never counts as the keyword.
bool isWord(const Token &t, const char *word)
{
    return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The program's tables and columns by their name in upper case.
struct Names
{
    // Upper-cased name to the declared spelling, tables and columns in one map; a later name with
    // the same upper case replaces an earlier one.
    QHash<QString, QString> exact;
    QHash<QString, const Tables::Table *> tables;
};

// Built once, on the first call; the tables map keeps the addresses of the entries that
// Tables::every() yields.
const Names &names()
{
    static const Names n = [] {
        Names out;
        for (const Tables::Table &t : Tables::every()) {
            out.exact.insert(t.name.toUpper(), t.name);
            out.tables.insert(t.name.toUpper(), &t);
            for (const Tables::Column &c : t.columns)
                out.exact.insert(c.name.toUpper(), c.name);
        }
        return out;
    }();
    return n;
}

// The program's table a name token stands for, quoted or bare; nullptr for any other.
const Tables::Table *tableOf(const Token &t)
{
    // A quoted name loses its outer quotes and has doubled quotes undone, e.g. "T""x" gives T"x;
    // the lookup is then case-insensitive, so t_farben and "T_FARBEN" find the same table.
    QString name;
    if (t.kind == Kind::Word)
        name = t.text;
    else if (t.kind == Kind::Quoted)
        name = t.text.mid(1, t.text.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    else
        return nullptr;
    return names().tables.value(name.toUpper(), nullptr);
}

} // namespace

// Only the name is returned; a statement that uses it is refused unless the server has a collation
// of that name.
QString germanCollation()
{
    return QStringLiteral("velmora_german");
}

QString nocaseCollation()
{
    return QStringLiteral("velmora_nocase");
}

Translated toPostgres(const QString &sql)
{
    QList<Token> tokens = tokenize(sql);
    QList<int> sig; // indexes of the significant tokens
    for (int i = 0; i < tokens.size(); ++i)
        if (significant(tokens.at(i)))
            sig << i;

    Translated out;
    QHash<QString, int> named;
    // Set by a RETURNING word anywhere in the statement; once set, no RETURNING clause is
    // appended.
    bool returning = false;
    const Tables::Table *insertTarget = nullptr;
    for (int s = 0; s < sig.size(); ++s) {
        // A reference, so rewriting t.text changes the token that is joined into out.sql at the
        // end.
        Token &t = tokens[sig.at(s)];
        const Token *prev = s > 0 ? &tokens.at(sig.at(s - 1)) : nullptr;
        switch (t.kind) {
        case Kind::Word: {
            if (isWord(t, "RETURNING"))
                returning = true;
            // A collation name other than the three is left as written; the break also keeps the
            // collation word from being quoted as a table or column name.
            if (prev && isWord(*prev, "COLLATE")) {
                if (isWord(t, "BINARY"))
                    t.text = QStringLiteral("\"C\"");
                else if (isWord(t, "NOCASE"))
                    t.text = nocaseCollation();
                else if (isWord(t, "GERMAN"))
                    t.text = germanCollation();
                break;
            }
            // Clearing the word leaves "BEGIN" followed by the spaces that surrounded it, which
            // the server reads as a plain BEGIN.
            if (prev && isWord(*prev, "BEGIN") &&
                (isWord(t, "IMMEDIATE") || isWord(t, "EXCLUSIVE") || isWord(t, "DEFERRED"))) {
                t.text.clear();
                break;
            }
            // Only when INSERT, INTO and the name are the first three significant tokens; "INSERT
            // OR REPLACE INTO t" puts INTO further along and sets no target. s == 2 also
            // guarantees that prev is set.
            if (s == 2 && isWord(tokens.at(sig.at(0)), "INSERT") && isWord(*prev, "INTO"))
                insertTarget = tableOf(t);
            // Any bare word matching a known table or column, in any case, is replaced by its
            // declared spelling in double quotes; text inside strings is never touched because
            // strings are String tokens.
            const auto known = names().exact.constFind(t.text.toUpper());
            if (known != names().exact.cend())
                t.text = Sql::quoted(*known);
            break;
        }
        // A name already quoted keeps its spelling; it is only checked as the insert target.
        case Kind::Quoted:
            if (s == 2 && isWord(tokens.at(sig.at(0)), "INSERT") && isWord(*prev, "INTO"))
                insertTarget = tableOf(t);
            break;
        case Kind::Parameter: {
            // Positional placeholders are numbered in order of appearance, mixed with the named
            // ones: "?, :a, ?" becomes "$1, $2, $3" with names "", ":a", "".
            if (t.text.startsWith(QLatin1Char('?'))) {
                out.parameterNames << QString();
                t.text = QStringLiteral("$%1").arg(out.parameterNames.size());
                break;
            }
            // A repeated name reuses its first number: ":a = :a" gives "$1 = $1" and one entry in
            // parameterNames. A value of 0 means unseen, since numbering starts at 1.
            int index = named.value(t.text, 0);
            if (!index) {
                out.parameterNames << t.text;
                index = int(out.parameterNames.size());
                named.insert(t.text, index);
            }
            t.text = QStringLiteral("$%1").arg(index);
            break;
        }
        case Kind::Symbol: {
            if (t.text != QLatin1String("*") || !prev)
                break;
            // "*" as the whole select list, or after "rowid,": expanded to the table's
            // columns when the FROM names one of the program's tables.
            const bool afterSelect = isWord(*prev, "SELECT");
            // Requires exactly SELECT, rowid, "," before the "*"; s >= 3 keeps the three
            // look-backs inside sig.
            const bool afterRowid = prev->text == QLatin1String(",") && s >= 3 &&
                                    isWord(tokens.at(sig.at(s - 2)), "ROWID") &&
                                    isWord(tokens.at(sig.at(s - 3)), "SELECT");
            // The "*" must be directly followed by FROM and a name; "SELECT t.* FROM" has "."
            // before the "*", and "SELECT * FROM (" finds no table, so neither is expanded.
            if (!(afterSelect || afterRowid) || s + 2 >= sig.size() ||
                !isWord(tokens.at(sig.at(s + 1)), "FROM"))
                break;
            if (const Tables::Table *table = tableOf(tokens.at(sig.at(s + 2))))
                t.text = Sql::quotedColumns(*table);
            break;
        }
        default:
            break;
        }
    }
    for (const Token &t : std::as_const(tokens))
        out.sql += t.text;
    // The body is trimmed and one final ";" removed before the clause, e.g. "INSERT INTO T_X
    // VALUES (?);" becomes "INSERT INTO "T_X" VALUES ($1) RETURNING rowid".
    if (insertTarget && !returning) {
        // A trailing ";" stays at the end.
        QString body = out.sql.trimmed();
        if (body.endsWith(QLatin1Char(';')))
            body.chop(1);
        out.sql = body + QStringLiteral(" RETURNING rowid");
        // Passed on to the cursor, which is told that the statement returns the inserted row's
        // key.
        out.returnsRowid = true;
    }
    return out;
}

} // namespace Dialect
