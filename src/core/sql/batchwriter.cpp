#include "core/sql/batchwriter.h"

#include "core/sql/sql.h"

#include <algorithm>
#include <charconv>

namespace {

// Keys taken from the sequence at a time: one round trip for this many new rows.
constexpr int kKeysAhead = 4096;
// Rows held before sendSome() sends them: enough that the round trips of a send are small
// beside them, few enough that the server's part of one is short (the last send of an
// import slice is waited for).
constexpr qsizetype kSendRows = 512;
// The first send after a flush goes sooner: until it, the server has nothing to do.
constexpr qsizetype kFirstSendRows = 64;

void appendText(QByteArray &out, const QByteArray &utf8)
{
    for (const char c : utf8) {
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

// One field of COPY's text format: \N for null; backslash, tab and line ends escaped.
void appendField(QByteArray &out, const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        // The common case, read in place: no copy of the text through QVariant.
        const QString &text = *static_cast<const QString *>(value.constData());
        if (text.isNull()) {
            out += "\\N";
            return;
        }
        appendText(out, text.toUtf8());
        return;
    }
    switch (Sql::storageClass(value)) {
    case Sql::Statement::Type::Null:
        out += "\\N";
        return;
    case Sql::Statement::Type::Integer:
        out += QByteArray::number(value.toLongLong());
        return;
    case Sql::Statement::Type::Real: {
        // Shortest text that reads back as the same double.
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value.toDouble()).ptr;
        out.append(digits, end - digits);
        return;
    }
    case Sql::Statement::Type::Blob:
        out += "\\\\x" + value.toByteArray().toHex();
        return;
    case Sql::Statement::Type::Text:
        appendText(out, Sql::storedText(value));
        return;
    }
}

} // namespace

// Rows in COPY's text format, each with its key last.
QByteArray BatchWriter::copyText(const QList<Row> &rows)
{
    QByteArray out;
    for (const Row &r : rows) {
        for (const QVariant &v : r.values) {
            appendField(out, v);
            out += '\t';
        }
        out += QByteArray::number(r.rowid);
        out += '\n';
    }
    return out;
}

BatchWriter::BatchWriter(const QSqlDatabase &db, const QString &table, const QStringList &insertColumns,
                         const QStringList &updateColumns)
    : m_db(db), m_table(table), m_insertColumns(insertColumns), m_updateColumns(updateColumns)
{
    for (const QString &c : updateColumns)
        m_updateInInsert << int(insertColumns.indexOf(c));
}

BatchWriter::~BatchWriter()
{
    try {
        await();
    } catch (const AppError &) {
    }
}

void BatchWriter::await()
{
    if (!m_sent)
        return;
    m_sent = false;
    Sql::awaitSent(m_db);
}

void BatchWriter::fetchKeys()
{
    // The connection is free again only once the rows sent are written.
    await();
    QList<qint64> keys;
    Sql::Statement q(m_db,
                     QStringLiteral("select nextval(pg_get_serial_sequence(?, 'rowid')) "
                                    "from generate_series(1, ?)"),
                     {Sql::quoted(m_table), kKeysAhead});
    while (q.next())
        keys << q.integer(0);
    // Taken from the end: the lowest first, those left over from before ahead of the new.
    std::reverse(keys.begin(), keys.end());
    m_keys = keys + m_keys;
}

qint64 BatchWriter::nextRowid()
{
    if (m_keys.isEmpty())
        fetchKeys();
    return m_keys.takeLast();
}

qint64 BatchWriter::insert(const QVariantList &values)
{
    const qint64 rowid = nextRowid();
    m_insertAt.insert(rowid, m_inserts.size());
    m_inserts.append({rowid, values});
    return rowid;
}

void BatchWriter::update(qint64 rowid, const QVariantList &values)
{
    if (const auto it = m_insertAt.constFind(rowid); it != m_insertAt.cend()) {
        Row &row = m_inserts[*it];
        for (qsizetype i = 0; i < values.size(); ++i)
            if (m_updateInInsert.at(i) >= 0)
                row.values[m_updateInInsert.at(i)] = values.at(i);
        return;
    }
    if (const auto it = m_updateAt.constFind(rowid); it != m_updateAt.cend()) {
        m_updates[*it].values = values;
        return;
    }
    m_updateAt.insert(rowid, m_updates.size());
    m_updates.append({rowid, values});
}

void BatchWriter::clearHeld()
{
    m_inserts.clear();
    m_updates.clear();
    m_insertAt.clear();
    m_updateAt.clear();
}

void BatchWriter::discard()
{
    clearHeld();
    m_sentSinceFlush = false;
    try {
        await();
    } catch (const AppError &) {
    }
    // A rollback also drops a staging table created in the same transaction.
    m_stagingReady = false;
}

void BatchWriter::sendSome()
{
    if (held() >= (m_sentSinceFlush ? kSendRows : kFirstSendRows))
        send();
}

void BatchWriter::flush()
{
    send();
    m_sentSinceFlush = false;
    await();
}

void BatchWriter::send()
{
    struct Clear
    {
        BatchWriter *w;
        ~Clear() { w->clearHeld(); }
    } clear{this};
    await();
    if (isEmpty())
        return;

    // One request: overwritten rows into a staging table, new rows straight into the table,
    // then one UPDATE from the staging table. The server asks for the new rows once it has
    // taken the staging rows, which is quick; the rest it does while this side reads on.
    const QString staging = Sql::quoted(QStringLiteral("velmora batch ") + m_table);
    QStringList statements;
    QList<QByteArray> data;
    if (!m_updates.isEmpty()) {
        if (!m_stagingReady) {
            Sql::exec(m_db,
                      QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (LIKE %2) ON COMMIT DELETE ROWS")
                          .arg(staging, Sql::quoted(m_table)));
            m_stagingReady = true;
        }
        statements << QStringLiteral("COPY %1 (%2, rowid) FROM STDIN")
                          .arg(staging, Sql::quotedList(m_updateColumns));
        data << copyText(m_updates);
    }
    if (!m_inserts.isEmpty()) {
        statements << QStringLiteral("COPY %1 (%2, rowid) FROM STDIN")
                          .arg(Sql::quoted(m_table), Sql::quotedList(m_insertColumns));
        data << copyText(m_inserts);
    }
    if (!m_updates.isEmpty()) {
        QStringList sets;
        for (const QString &c : m_updateColumns)
            sets << Sql::quoted(c) + QStringLiteral(" = b.") + Sql::quoted(c);
        statements << QStringLiteral("UPDATE %1 AS t SET %2 FROM %3 AS b WHERE t.rowid = b.rowid")
                          .arg(Sql::quoted(m_table), sets.join(QLatin1String(", ")), staging);
        // Emptied again at the commit; the next send of the same transaction would meet these.
        statements << QStringLiteral("DELETE FROM %1").arg(staging);
    }
    // Keys for the rows held until the next send, taken now: the connection is busy then.
    if (m_keys.size() < kSendRows)
        fetchKeys();
    Sql::sendWithoutWaiting(m_db, statements.join(QLatin1String("; ")), data);
    m_sent = true;
    m_sentSinceFlush = true;
}
