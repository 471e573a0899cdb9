#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Many rows of one table written at once on a server: the rows an import adds or
// overwrites are held until send() or flush(), which send them with COPY (new rows straight
// into the table, overwritten ones through a temporary table and one UPDATE) instead of one
// round trip to the server per line. send() returns while the server writes, so the next
// lines are read meanwhile. The keys of new rows are taken from the table's sequence ahead, so that
// later lines of the same run find a row added before they are sent.
class BatchWriter
{
public:
    // insertColumns: the columns a new row sets; updateColumns: those an overwrite sets
    // (each also among insertColumns, or the row's other columns stay as they are).
    BatchWriter(const QSqlDatabase &db, const QString &table, const QStringList &insertColumns,
                const QStringList &updateColumns);
    // Waits for rows still being written (their outcome no longer matters).
    ~BatchWriter();

    // A new row with values for insertColumns; returns the key it will have.
    qint64 insert(const QVariantList &values);
    // Overwrites the row with values for updateColumns; a row added since the last flush
    // takes them in place.
    void update(qint64 rowid, const QVariantList &values);

    // Hands the held rows to the server and returns while it writes them. The rows sent
    // before are waited for first: their refusal raises Sql::Failure here. Held rows are gone
    // afterwards either way; nothing else may use the connection until flush() or discard().
    void send();
    // send() once enough rows are held to be worth a round trip.
    void sendSome();
    // Sends the held rows and waits until everything sent is written; raises Sql::Failure
    // when the server refuses any of it.
    void flush();
    // Forgets the held rows and waits out the ones sent (before a rollback).
    void discard();
    bool isEmpty() const { return m_inserts.isEmpty() && m_updates.isEmpty(); }
    qsizetype held() const { return m_inserts.size() + m_updates.size(); }

private:
    struct Row
    {
        qint64 rowid;
        QVariantList values;
    };
    static QByteArray copyText(const QList<Row> &rows);
    qint64 nextRowid();
    void fetchKeys();
    void await();
    void clearHeld();

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_insertColumns;
    QStringList m_updateColumns;
    QList<int> m_updateInInsert; // where each update column sits among the insert columns
    QList<Row> m_inserts;
    QList<Row> m_updates;
    QHash<qint64, qsizetype> m_insertAt;
    QHash<qint64, qsizetype> m_updateAt;
    QList<qint64> m_keys; // taken from the sequence, not yet used
    bool m_stagingReady = false;
    bool m_sent = false;           // rows handed to the server whose outcome is not taken yet
    bool m_sentSinceFlush = false; // sent since the last flush (the next send waits longer)
};
