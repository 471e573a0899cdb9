#pragma once

#include "core/sql/sql.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

// The rows of a table by a text key, compared without regard to case, umlauts included
// ("Grün" finds "GRÜN"): the first stored row of each key. Read from the table once and
// then kept in step with the rows an import adds, so that a lookup costs no query and the
// database needs no collation or function of ours (any SQLite tool can still write it).
class NameIndex
{
public:
    // Reads nothing yet: see load().
    NameIndex(const QSqlDatabase &db, const QString &table, const QString &column);
    ~NameIndex();

    // Reads stored keys in batches until deadline has passed (at least one batch) or every
    // row is read; true once every row is read. A large table takes longer than an import
    // slice may, so a run spreads the reading over slices.
    bool load(const QDeadlineTimer &deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool isLoaded() const { return !m_batch; }

    // The rowid of the first row whose key folds to name's folding. Reads the rest of the
    // table first when load() has not finished.
    std::optional<qint64> find(const QString &name);
    // A row just added; an earlier row with the same key stays the one found.
    void added(const QString &name, qint64 rowid);

    static QString fold(const QString &name) { return name.toCaseFolded(); }

    // Remembers the rows added from now on, so that undo() can forget them again (their
    // transaction rolled back).
    void mark()
    {
        m_sinceMark.clear();
        m_marking = true;
    }
    void undo();

private:
    // A table of many thousand names is held for a whole import: each key is stored once,
    // packed, rather than as a string and a hash node of its own. m_keys holds one entry
    // after another: the rowid, the length with its top bit set when the characters are
    // UTF-16 (otherwise Latin-1, one byte each), the characters. A slot of m_slots holds
    // its entry's offset + 1, 0 when it is empty; a key's slot is found by linear probing.
    std::vector<char> m_keys;
    std::vector<quint32> m_slots;
    qsizetype m_count = 0;
    std::vector<quint32> m_sinceMark; // offsets of keys added since mark()
    bool m_marking = false;
    // The next batch: rows from rowid m_next down; none once every row is read.
    std::unique_ptr<Sql::Statement> m_batch;
    qint64 m_next = std::numeric_limits<qint64>::max();

    // The slot of key, or the empty slot where it would go.
    qsizetype slotOf(const QString &key) const;
    quint32 append(const QString &key, qint64 rowid);
    void insertSlot(qsizetype slot, quint32 offset);
    void reserve(qsizetype keys);
    void remove(quint32 offset);
    size_t hashAt(quint32 offset) const;
    qint64 rowidAt(quint32 offset) const;
    void setRowid(quint32 offset, qint64 rowid);
};
