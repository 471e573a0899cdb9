#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The rows of a table by a text key, compared without regard to case, umlauts included
// ("Grün" finds "GRÜN"): the first stored row of each key. Read from the table once and
// then kept in step with the rows an import adds, so that a lookup costs no query and the
// database needs no collation or function of ours (any SQLite tool can still write it).
class NameIndex
{
public:
    NameIndex(const QSqlDatabase &db, const QString &table, const QString &column);

    // The rowid of the first row whose key folds to name's folding.
    std::optional<qint64> find(const QString &name) const;
    // A row just added; an earlier row with the same key stays the one found.
    void added(const QString &name, qint64 rowid);

    static QString fold(const QString &name) { return name.toCaseFolded(); }

private:
    QHash<QString, qint64> m_rows;
};
