#pragma once

#include <QByteArrayView>
#include <QVariant>

#include <memory>
#include <string_view>
#include <vector>

// The rows of a data set's snapshot, held column by column: numbers as numbers, texts as
// UTF-8 in one block per column (a text that repeats, such as a colour code or the ink
// type, is stored once), nulls as bits. A cell becomes a QVariant or QString only when it
// is asked for, so a large snapshot costs little more than its data.
class RowStore
{
public:
    // SQLite's types; a cell holds whichever the database gave it.
    enum class CellType : quint8 { Null, Integer, Real, Text, Blob };

    explicit RowStore(int columnCount = 0);
    ~RowStore();
    RowStore(RowStore &&) noexcept;
    RowStore &operator=(RowStore &&) noexcept;

    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return int(m_rowids.size()); }

    // The type most cells of a column will have, when known before the rows (from the
    // column's declared type): cells of that type take the compact form from the start.
    void setColumnHint(int column, CellType type);

    // A new row at the end, every cell null.
    int appendRow(qint64 rowid = -1);
    // Drops the last row (a new row that was not saved).
    void removeLastRow();
    // Takes other's rows after these, in their order; other must have as many columns
    // and is left empty. Texts move with their storage, they are not copied.
    void append(RowStore &&other);

    qint64 rowid(int row) const { return m_rowids[size_t(row)]; }
    void setRowid(int row, qint64 rowid) { m_rowids[size_t(row)] = rowid; }
    bool isDeleted(int row) const { return m_deleted[size_t(row)]; }
    void setDeleted(int row);

    void setNull(int row, int column);
    void setInteger(int row, int column, qint64 value);
    void setReal(int row, int column, double value);
    void setText(int row, int column, QByteArrayView utf8);
    void setBlob(int row, int column, QByteArrayView bytes);
    // Stores a value as the database would take it when bound: null values, null texts
    // and null byte arrays as null, whole numbers as integers, texts as UTF-8.
    void setValue(int row, int column, const QVariant &value);

    CellType type(int row, int column) const;
    bool isNull(int row, int column) const { return type(row, column) == CellType::Null; }
    qint64 integer(int row, int column) const;
    double real(int row, int column) const;
    QByteArrayView text(int row, int column) const; // UTF-8; also the bytes of a blob

    // A cell as Qt's SQLite driver gives it: qlonglong, double, QString or QByteArray; a
    // null cell as a null QString.
    QVariant value(int row, int column) const;

    // The rows in the order of the column's values as ORDER BY <column> COLLATE GERMAN
    // gives them: nulls first, then numbers, then texts in the German order, then byte
    // strings. Rows with equal values keep their order. order[i] is the row that comes i-th.
    std::vector<int> germanOrder(int column) const;

private:
    struct Column;
    struct SortedRun;
    SortedRun sortedRun(int column, int first, int end) const;
    bool keyLess(int column, std::string_view keyA, int rowA, std::string_view keyB, int rowB) const;
    bool keyTie(int column, std::string_view keyA, int rowA, std::string_view keyB, int rowB) const;
    Column &column(int c) { return *m_columns[size_t(c)]; }
    const Column &column(int c) const { return *m_columns[size_t(c)]; }

    std::vector<std::unique_ptr<Column>> m_columns;
    std::vector<qint64> m_rowids;
    std::vector<bool> m_deleted;
};
