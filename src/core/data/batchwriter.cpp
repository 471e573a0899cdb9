/*
 * Turns held rows into COPY text-format data, one line per row with tab-separated fields and the
 * rowid as the last field. insert() hands out keys from a stock fetched in one query from the
 * table's serial sequence. update() folds a change into a pending insert or an earlier pending
 * update of the same row, so an updated rowid appears only once among the updates. flush() copies
 * new rows straight into the table. It copies overwrites into a temporary staging table that
 * mirrors the table, then applies them with a single UPDATE ... FROM join on rowid.
 */
#include "core/data/batchwriter.h"

#include "core/data/sql.h"

#include <algorithm>

namespace {

// Keys taken from the sequence at a time: one round trip for this many new rows.
constexpr int kKeysAhead = 4096;

// Quotes each name with Sql::quoted, puts prefix before it and joins the results with ", " for a
// column list.
QString joinedQuoted(const QStringList &names, const QString &prefix = {})
{
    QStringList out;
    for (const QString &n : names)
        out << prefix + Sql::quoted(n);
    return out.join(QLatin1String(", "));
}

// One field of COPY's text format: \N for null; backslash, tab and line ends escaped.
void appendField(QByteArray &out, const QVariant &value)
{
    // Integers, reals and blobs are written without escaping, since their text holds no tab, line
    // end or backslash.
    switch (Sql::storageClass(value)) {
    case Sql::Statement::Type::Null:
        out += "\\N";
        return;
    case Sql::Statement::Type::Integer:
        out += QByteArray::number(value.toLongLong());
        return;
    case Sql::Statement::Type::Real:
        // FloatingPointShortest gives the shortest text that reads back as the same double.
        out += QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        return;
    case Sql::Statement::Type::Blob:
        // The doubled backslash reaches the server as one, so the field arrives as \x followed by
        // hex digits, bytea's hex input form.
        out += "\\\\x" + value.toByteArray().toHex();
        return;
    case Sql::Statement::Type::Text:
        break;
    }
    // Text goes byte by byte; only the characters that COPY's text format treats specially are
    // escaped.
    for (const char c : Sql::storedText(value)) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// Each row must list its values in the same order as the column list of the COPY command it is
// sent with.
QByteArray copyData(const QList<QVariantList> &rows)
{
    QByteArray out;
    for (const QVariantList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i)
                out += '\t';
            appendField(out, row.at(i));
        }
        out += '\n';
    }
    return out;
}

} // namespace

BatchWriter::BatchWriter(const QSqlDatabase &db, const QString &table, const QStringList &insertColumns,
                         const QStringList &updateColumns)
    : m_db(db), m_table(table), m_insertColumns(insertColumns), m_updateColumns(updateColumns)
{
    // Maps each update column to its slot among the insert columns, or -1. Example: insert [a, b,
    // c] and update [c, x] give [2, -1], so an update of a pending insert writes c into slot 2 and
    // drops x.
    for (const QString &c : updateColumns)
        m_updateInInsert << int(insertColumns.indexOf(c));
}

qint64 BatchWriter::nextRowid()
{
    // A new stock is fetched only when the previous one is used up. discard() leaves m_keys alone,
    // so keys already taken stay in use for later inserts.
    if (m_keys.isEmpty()) {
        Sql::Statement q(m_db,
                         QStringLiteral("select nextval(pg_get_serial_sequence(?, 'rowid')) "
                                        "from generate_series(1, ?)"),
                         {Sql::quoted(m_table), kKeysAhead});
        while (q.next())
            m_keys << q.integer(0);
        // Reversed so that takeLast() hands the keys out in the order the query returned them.
        std::reverse(m_keys.begin(), m_keys.end());
    }
    return m_keys.takeLast();
}

qint64 BatchWriter::insert(const QVariantList &values)
{
    const qint64 rowid = nextRowid();
    // Remembers the row's slot in m_inserts so that update() can find it by rowid.
    m_insertAt.insert(rowid, m_inserts.size());
    m_inserts.append({rowid, values});
    return rowid;
}

void BatchWriter::update(qint64 rowid, const QVariantList &values)
{
    // A row not yet sent takes the new values into its pending insert, so one COPY carries its
    // final state.
    if (const auto it = m_insertAt.constFind(rowid); it != m_insertAt.cend()) {
        Row &row = m_inserts[*it];
        for (qsizetype i = 0; i < values.size(); ++i)
            if (m_updateInInsert.at(i) >= 0)
                row.values[m_updateInInsert.at(i)] = values.at(i);
        return;
    }
    if (const auto it = m_updateAt.constFind(rowid); it != m_updateAt.cend()) {
        // A second overwrite of the same row replaces the first, so one flush sends each rowid
        // once.
        m_updates[*it].values = values;
        return;
    }
    m_updateAt.insert(rowid, m_updates.size());
    m_updates.append({rowid, values});
}

void BatchWriter::discard()
{
    m_inserts.clear();
    m_updates.clear();
    m_insertAt.clear();
    m_updateAt.clear();
    // A rollback also drops a staging table created in the same transaction.
    m_stagingReady = false;
}

void BatchWriter::flush()
{
    // Clears the held rows when flush() leaves, also when a step throws, as the header promises.
    struct Clear
    {
        BatchWriter *w;
        ~Clear()
        {
            w->m_inserts.clear();
            w->m_updates.clear();
            w->m_insertAt.clear();
            w->m_updateAt.clear();
        }
    } clear{this};

    if (!m_inserts.isEmpty()) {
        QList<QVariantList> rows;
        rows.reserve(m_inserts.size());
        for (const Row &r : std::as_const(m_inserts))
            rows << (QVariantList(r.values) << r.rowid);
        Sql::copyIn(m_db,
                    QStringLiteral("COPY %1 (%2, rowid) FROM STDIN")
                        .arg(Sql::quoted(m_table), joinedQuoted(m_insertColumns)),
                    copyData(rows));
    }
    if (!m_updates.isEmpty()) {
        const QString staging = Sql::quoted(QStringLiteral("velmora batch ") + m_table);
        // Created once per transaction; IF NOT EXISTS also meets a table left by an earlier commit
        // of the same session, which ON COMMIT only emptied.
        if (!m_stagingReady) {
            Sql::exec(m_db,
                      QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (LIKE %2) ON COMMIT DELETE ROWS")
                          .arg(staging, Sql::quoted(m_table)));
            m_stagingReady = true;
        }
        QList<QVariantList> rows;
        rows.reserve(m_updates.size());
        for (const Row &r : std::as_const(m_updates))
            rows << (QVariantList(r.values) << r.rowid);
        Sql::copyIn(
            m_db,
            QStringLiteral("COPY %1 (%2, rowid) FROM STDIN").arg(staging, joinedQuoted(m_updateColumns)),
            copyData(rows));
        QStringList sets;
        for (const QString &c : m_updateColumns)
            sets << Sql::quoted(c) + QStringLiteral(" = b.") + Sql::quoted(c);
        // Each update column is set from the staging row with the same rowid; table rows with no
        // staging row stay untouched.
        Sql::exec(m_db, QStringLiteral("UPDATE %1 AS t SET %2 FROM %3 AS b WHERE t.rowid = b.rowid")
                            .arg(Sql::quoted(m_table), sets.join(QLatin1String(", ")), staging));
        // Emptied again at the commit; a second flush before it would meet these rows.
        Sql::exec(m_db, QStringLiteral("DELETE FROM %1").arg(staging));
    }
}
