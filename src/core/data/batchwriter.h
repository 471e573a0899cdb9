#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Many rows of one table written at once on a server: the rows an import adds or
// overwrites are held until flush(), which sends them with COPY (new rows straight into the
// table, overwriting ones through a temporary table and one UPDATE), instead of one round
// trip to the server per line. The keys of new rows are taken from the table's sequence
// ahead, so that later lines of the same run find a row added before they are sent.
class BatchWriter
{
public:
    // insertColumns: the columns a new row sets; updateColumns: those an overwrite sets
    // (each also among insertColumns, or the row's other columns stay as they are).
    BatchWriter(const QSqlDatabase &db, const QString &table, const QStringList &insertColumns,
                const QStringList &updateColumns);

    // A new row with values for insertColumns; returns the key it will have.
    qint64 insert(const QVariantList &values);
    // Overwrites the row with values for updateColumns; a row added since the last flush
    // takes them in place.
    void update(qint64 rowid, const QVariantList &values);

    // Sends the held rows; raises Sql::Failure when the server refuses them. Held rows are
    // gone afterwards either way.
    void flush();
    // Forgets the held rows (after a rollback).
    void discard();
    bool isEmpty() const { return m_inserts.isEmpty() && m_updates.isEmpty(); }

private:
    struct Row
    {
        qint64 rowid;
        QVariantList values;
    };
    qint64 nextRowid();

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
};
