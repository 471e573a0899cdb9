#pragma once

#include "core/dataset/datasetmatch.h"
#include "core/dataset/fieldlayout.h"
#include "core/dataset/rowstore.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class DataSet;

// One column of a data set. Owned by the data set; the pointer stays valid while the
// data set lives (a field declared with declareField() also across close and open).
// Reads and writes go to the current row.
class DataField
{
public:
    enum class Type { String, Float, Integer, Other };

    const QString &fieldName() const { return m_name; }
    Type type() const { return m_type; }
    bool isNumeric() const { return m_type == Type::Float || m_type == Type::Integer; }
    // Position among all fields (the order the grid and the layouts use).
    int index() const;
    // Its place among the statement's columns: the index into the row values a filter
    // predicate receives. -1 until the set is first opened.
    int column() const { return m_column; }

    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void setDisplayLabel(const QString &label);
    int displayWidth() const { return m_displayWidth; } // characters
    void setDisplayWidth(int characters);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    // "0.000": that many decimals with the separator in force; empty = the plain text.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);

    // The current row's value.
    QVariant value() const;
    bool isNull() const;
    QString asString() const;    // null = ""; numbers in the general form with the separator
    double asDouble() const;     // null = 0; text is converted strictly
    QString displayText() const; // as the grid shows it (display format applied)

    // Writes into the current row; the data set must be in edit or insert state.
    void setValue(const QVariant &value);
    void setAsString(const QString &text); // numeric fields convert strictly; "" = null
    void setAsDouble(double value);
    void clear() { setValue(QVariant()); }

    // The same conversions for any value of this field (used for rows other than the current).
    QString textOf(const QVariant &v) const;
    QString displayTextOf(const QVariant &v) const;

private:
    friend class DataSet;
    DataField(DataSet *ds, QString name) : m_ds(ds), m_name(std::move(name)) {}

    DataSet *m_ds;
    QString m_name;
    QString m_label;
    QString m_displayFormat;
    Type m_type = Type::String;
    int m_displayWidth = 20;
    bool m_widthSet = false;
    bool m_visible = true;
    bool m_declared = false;
    int m_column = -1; // index into a row's values
};

// The query stand-in: a statement, an in-memory snapshot of its rows (static cursor),
// a current row, an edit buffer, and write-through of single rows by SQLite's rowid.
//
// Writing needs the row's key, so a data set that writes declares its table with
// setTableStatement(): it reads "SELECT * FROM <table>" and the given clauses, with the
// rowid kept beside each row (never shown as a field), and post() and remove() work on
// that table. A set opened with any other statement is read-only.
//
// The rows are held compactly (RowStore), read by RowLoader and written by RowWriter; an
// update or delete touches the row only while every column still holds what was read;
// otherwise it changes nothing, re-reads the statement and raises AppError.
class DataSet : public QObject, public FieldLayoutTarget
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2, Anywhere = 0x4 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    // A remembered row. It names the row by its rowid (by its snapshot position when the
    // statement has no key), so it survives filter changes and refresh while the row exists.
    struct Bookmark
    {
        qint64 rowid = -1;
        int rowIndex = -1;
        bool isValid() const { return rowIndex >= 0; }
    };

    // While one lives, moves tell the followers (afterScroll) nothing; when the last one
    // ends they are told once where the data set then stands, if it moved. A walk over many
    // rows (a printout) so costs the windows following the set one update, not one a row.
    class ScrollBatch
    {
    public:
        explicit ScrollBatch(DataSet *rows);
        ~ScrollBatch();
        ScrollBatch(const ScrollBatch &) = delete;
        ScrollBatch &operator=(const ScrollBatch &) = delete;

    private:
        QPointer<DataSet> m_rows;
    };

    // Runs before a row is written; may throw AppError or SilentAbort to refuse the save.
    using BeforePostHook = std::function<void(DataSet &)>;
    using RowPredicate = std::function<bool(const DataSet &, const QVariantList &rowValues)>;

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    // Statement. Changing it, the key table or the sort field closes an open data set.
    QStringList statement() const;
    // Any statement; the set is read-only.
    void setStatement(const QStringList &lines);
    // The rows of one table, which the set may write: "SELECT * FROM <table>" followed by
    // the clauses (a condition, an order), each a line of the statement.
    void setTableStatement(const QString &table, const QStringList &clauses = {});
    void clearStatement();
    void addLine(const QString &line);
    QString statementText() const { return statement().join(QLatin1Char('\n')); }
    // Puts the rows, once read, in the order of this field as ORDER BY <field> COLLATE
    // GERMAN gives it (Ä with A, case-insensitive), sorting in memory. Empty: the
    // statement's own order. setStatement(), setTableStatement() and clearStatement() clear it.
    void setSortField(const QString &fieldName);
    QString sortField() const { return m_sortField; }
    // Bound values for ":name" placeholders; kept until clearBindings().
    void bindValue(const QString &name, const QVariant &value);
    void clearBindings();

    // Declares a field before opening: it keeps its settings across close and open, and
    // opening fails when the statement does not deliver it. Declared fields come first, in
    // declaration order.
    DataField &declareField(const QString &name);

    void open(QSqlDatabase db = QSqlDatabase());
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    // Runs the statement as one that returns no rows; returns the rows affected.
    int execute(QSqlDatabase db = QSqlDatabase());
    // Re-reads the statement, keeping the current row (by key) and the filter.
    void refresh();
    // The text raised when a row changed or vanished behind the data set's back.
    static QString staleRowText();

    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool isModified() const { return m_modified; }
    // True when rows can be written back (a key table is declared) and not made read-only.
    bool canModify() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // The table the rows are written to; empty for a read-only statement.
    QString keyTable() const { return m_keyTable; }

    // Fields.
    int fieldCount() const { return int(m_fields.size()); }
    DataField &field(int position) const;
    DataField &fieldByName(const QString &name) const; // raises AppError when missing
    DataField *findField(const QString &name) const;   // case-insensitive; nullptr when missing
    QList<DataField *> fields() const;
    QList<DataField *> visibleFields() const;
    // Puts a field at another position.
    void moveField(DataField &f, int position);

    // Rows of the current view (after the filter).
    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.empty(); }
    int currentRow() const { return m_cur; } // -1 when empty
    bool isBof() const { return m_bof; }
    bool isEof() const { return m_eof; }

    // Moves. Each first ends a pending edit or insert (posting changes, which may throw);
    // the current row changes only when that succeeded.
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    void setCurrentRow(int row);
    bool locate(const QString &fieldName, const QVariant &value, LocateOptions options = {});
    // Searches the view from row `from` on for the first row whose field matches.
    int findRow(const DataField &f, const QString &text, DataSetMatch::MatchType match,
                Qt::CaseSensitivity cs, int from) const;

    // Bookmarks.
    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark &b) const;
    bool gotoBookmark(const Bookmark &b); // false when the row is gone or filtered out

    // Filter: a predicate, criteria (as the filter dialog builds them), or both. A pending
    // change is posted first; when that is refused, the filter stays as it was.
    void setFilter(RowPredicate predicate);
    void setFilterCriteria(const QList<DataSetMatch::FilterCriterion> &criteria);
    QList<DataSetMatch::FilterCriterion> filterCriteria() const { return m_criteria; }
    void clearFilter();
    bool isFiltered() const { return bool(m_predicate) || !m_criteria.isEmpty(); }

    // Editing.
    void insert();
    void edit();
    void post();
    void cancel();
    void remove();

    // Hooks that may throw (they are plain callables, never Qt slots).
    void setBeforePost(BeforePostHook hook) { m_beforePost = std::move(hook); }

    // Row access for the grid model without moving the current row.
    QVariant valueAt(int row, const DataField &f) const;
    QString displayTextAt(int row, const DataField &f) const;

    // FieldLayoutTarget: the prefix is the data set's objectName.
    QString layoutKeyPrefix() const override { return objectName(); }
    QList<FieldLayout> fieldLayouts() const override;
    void applyFieldLayouts(const QList<FieldLayout> &layouts) override;

signals:
    void afterOpen();
    void afterClose();
    void afterScroll();
    void afterInsert();
    void afterPost();
    void afterCancel();
    void afterDelete();
    void stateChanged();

    // For views: the row set or the fields changed as a whole, or one row.
    void dataReset();
    void fieldsChanged();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);

private:
    friend class DataField;

    QSqlDatabase resolve(QSqlDatabase db) const;
    void load(QSqlDatabase db);
    void reload();
    void applyFilter(RowPredicate predicate, QList<DataSetMatch::FilterCriterion> criteria);
    [[noreturn]] void failStale();
    void rebuildView();
    bool rowPasses(int storeRow) const;
    // A cell of the snapshot as the fields give it.
    QVariant cell(int storeRow, int column) const;
    QVariantList rowValues(int storeRow) const;
    QVariant currentCell(int column) const;
    int storeRow(int viewRow) const { return m_view[size_t(viewRow)]; }
    void requireActive() const;
    void requireEditing() const;
    // Raises the reason when rows cannot be written (read-only database or data set).
    void requireModifiable() const;
    void checkBrowseMode();
    void moveTo(int row, bool forceScroll);
    void setState(State s);
    void writeValue(DataField &f, const QVariant &v);
    int bookmarkRow(const Bookmark &b) const;

    QStringList m_statement; // with a key table, the clauses after the table's select
    QString m_keyTable;
    QString m_sortField;
    QVariantMap m_bindings;
    QSqlDatabase m_db;
    std::vector<std::unique_ptr<DataField>> m_fields;
    // Fields by the names they were asked for, as asked.
    mutable QHash<QString, DataField *> m_fieldByName;
    RowStore m_rows;          // the snapshot, as read
    std::vector<int> m_order; // its rows in the sort field's order; empty: as read
    std::vector<int> m_view;  // rows of m_rows that pass the filter, in the order shown
    State m_state = State::Inactive;
    int m_cur = -1;
    int m_scrollBatches = 0;      // ScrollBatch scopes alive
    bool m_scrollPending = false; // moved within them
    QStringList m_columnNames;    // the statement's columns, as the rows hold them
    bool m_bof = true;
    bool m_eof = true;
    bool m_readOnly = false;
    bool m_dbReadOnly = false; // the connection cannot write (read-only file or folder)
    bool m_modified = false;
    QVariantList m_buffer;        // the current row while editing or inserting
    QList<bool> m_changedColumns; // which columns the edit touched
    RowPredicate m_predicate;
    QList<DataSetMatch::FilterCriterion> m_criteria;
    BeforePostHook m_beforePost;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DataSet::LocateOptions)
