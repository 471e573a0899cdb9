/*
 * Runs the data set. open resolves a connection, and load reads the statement into a RowStore
 * snapshot, rebinds the fields to its columns and computes an optional sort order. rebuildView
 * then lists the store rows that pass the criteria and predicate, and m_cur indexes that view.
 * Moves, filters and refresh first settle a pending edit through checkBrowseMode. Editing copies a
 * row into m_buffer; post sends only the changed columns through RowWriter before copying them
 * into the snapshot, and remove deletes through RowWriter and then marks the store row deleted.
 */
#include "core/dataset/dataset.h"

#include "core/database/database.h"
#include "core/dataset/rowloader.h"
#include "core/dataset/rowwriter.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"

#include <algorithm>

DataSet::DataSet(QObject *parent) : QObject(parent)
{
}

DataSet::~DataSet() = default;

void DataSet::setStatement(const QStringList &lines)
{
    // Closing drops the snapshot of the old statement; the fields stay and are rebound by the next
    // open.
    close();
    m_statement = lines;
    // Without a key table canModify is false, so a set given a plain statement is read-only.
    m_keyTable.clear();
    m_sortField.clear();
}

void DataSet::setTableStatement(const QString &table, const QStringList &clauses)
{
    close();
    m_statement = clauses;
    m_keyTable = table;
    m_sortField.clear();
}

void DataSet::clearStatement()
{
    close();
    m_statement.clear();
    m_keyTable.clear();
    m_sortField.clear();
}

void DataSet::addLine(const QString &line)
{
    close();
    m_statement.append(line);
}

QStringList DataSet::statement() const
{
    if (m_keyTable.isEmpty())
        return m_statement;
    // With a key table the stored lines are only clauses, so the table's select is put in front of
    // them.
    return QStringList{QStringLiteral("SELECT * FROM ") + Sql::quoted(m_keyTable)} + m_statement;
}

void DataSet::setSortField(const QString &fieldName)
{
    close();
    m_sortField = fieldName;
}

void DataSet::bindValue(const QString &name, const QVariant &value)
{
    // Names are kept with a leading colon, so bindValue("id", 3) and bindValue(":id", 3) set the
    // same entry, and the later call replaces the earlier one.
    m_bindings.insert(name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name, value);
}

void DataSet::clearBindings()
{
    m_bindings.clear();
}

DataField &DataSet::declareField(const QString &name)
{
    // Declaring an existing field again only marks it declared; it keeps its settings and its
    // position.
    if (DataField *f = findField(name)) {
        f->m_declared = true;
        return *f;
    }
    m_fields.push_back(std::unique_ptr<DataField>(new DataField(this, name)));
    m_fields.back()->m_declared = true;
    return *m_fields.back();
}

QSqlDatabase DataSet::resolve(QSqlDatabase db) const
{
    // An invalid handle means the connection that Database::ensureOpen supplies.
    if (!db.isValid())
        db = Database::ensureOpen();
    Sql::requireOpen(db);
    return db;
}

void DataSet::open(QSqlDatabase db)
{
    // An open set is not read again; a statement change, or close, must come first.
    if (isActive())
        return;
    try {
        db = resolve(db);
        load(db);
    } catch (...) {
        // Still closed: views offer what a closed set allows, reading it again.
        emit stateChanged();
        throw;
    }
    // The set becomes active only after load succeeded, so every failure above leaves it inactive.
    m_db = db;
    m_dbReadOnly = Database::isReadOnly(db);
    m_state = State::Browse;
    m_modified = false;
    rebuildView();
    // The cursor starts on the first row, or at -1 with both bof and eof set when nothing passes
    // the filter.
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    emit dataReset();
    emit fieldsChanged();
    emit stateChanged();
    emit afterOpen();
    emit afterScroll();
}

void DataSet::load(QSqlDatabase db)
{
    // With a key table the rowid is asked for as an extra first column; it becomes the
    // row's key and is not a field.
    RowLoader::Result read =
        !m_keyTable.isEmpty() ? RowLoader::loadTable(db, m_keyTable, m_statement, m_bindings)
                              : RowLoader::load(db, m_statement.join(QLatin1Char('\n')), m_bindings, false);
    const int columns = int(read.columnNames.size());

    // Bind the fields: known ones keep their settings, order and address; declared ones
    // must exist; new columns are appended in statement order. Nothing changes until the
    // rows are read, so a failure leaves the data set as it was.
    std::vector<std::pair<DataField *, int>> plan;
    // taken keeps one column from binding two fields: with two columns named "a", the first field
    // "a" takes the first column and a second field "a" takes the next.
    std::vector<bool> taken(size_t(columns), false);
    auto columnOf = [&](const QString &name) {
        for (int c = 0; c < columns; ++c)
            if (!taken[size_t(c)] && read.columnNames[c].compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    // Each existing field, in its current order, takes the first free column of its name, ignoring
    // case. An undeclared field with no column gets no plan entry, so it is freed when m_fields is
    // replaced.
    for (auto &f : m_fields) {
        const int c = columnOf(f->m_name);
        if (c < 0) {
            if (f->m_declared)
                throw AppError(tr("%1: Feld '%2' nicht gefunden").arg(objectName(), f->m_name));
            continue;
        }
        taken[size_t(c)] = true;
        plan.emplace_back(f.get(), c);
    }
    for (int c = 0; c < columns; ++c)
        if (!taken[size_t(c)])
            plan.emplace_back(nullptr, c);

    // The sorted order is kept beside the rows, which stay as read: sorting them in place
    // would hold the whole snapshot twice for a moment.
    std::vector<int> order;
    if (!m_sortField.isEmpty()) {
        int sortColumn = -1;
        for (int c = 0; c < columns && sortColumn < 0; ++c)
            if (read.columnNames[c].compare(m_sortField, Qt::CaseInsensitive) == 0)
                sortColumn = c;
        if (sortColumn < 0)
            throw AppError(tr("%1: Feld '%2' nicht gefunden").arg(objectName(), m_sortField));
        // m_order receives store row indices ordered by the sort column.
        order = read.rows.germanOrder(sortColumn);
    }

    // The column's reported type decides the field type: a LongLong column becomes Integer, and
    // any type not listed becomes Other.
    auto typeOf = [&](int c) {
        switch (read.columnTypes[c].id()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return DataField::Type::Float;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return DataField::Type::Integer;
        case QMetaType::QString:
            return DataField::Type::String;
        default:
            return DataField::Type::Other;
        }
    };
    std::vector<std::unique_ptr<DataField>> fields;
    for (auto [known, c] : plan) {
        std::unique_ptr<DataField> f;
        if (known) {
            // The field's ownership moves out of m_fields, so the same DataField object, and its
            // address, carries on.
            for (auto &owned : m_fields)
                if (owned.get() == known)
                    f = std::move(owned);
        } else {
            f.reset(new DataField(this, read.columnNames[c]));
        }
        f->m_column = c;
        f->m_type = typeOf(c);
        // Without an explicit width, numeric fields get 10 characters and others 20, decided anew
        // on each open because the type can change.
        if (!f->m_widthSet)
            f->m_displayWidth = f->isNumeric() ? 10 : 20;
        fields.push_back(std::move(f));
    }
    m_fields = std::move(fields);
    // The name cache may point at fields just freed, so it is emptied here; findField refills it.
    m_fieldByName.clear(); // fields of columns gone are freed
    m_columnNames = std::move(read.columnNames);
    m_rows = std::move(read.rows);
    m_order = std::move(order);
}

void DataSet::close()
{
    if (!isActive())
        return;
    m_state = State::Inactive;
    // Fields are kept across close. The connection handle is released, so refresh on a closed set
    // opens on the connection resolve supplies.
    m_db = QSqlDatabase();
    m_rows = RowStore();
    m_order.clear();
    m_view.clear();
    m_buffer.clear();
    m_modified = false;
    m_cur = -1;
    m_bof = m_eof = true;
    emit dataReset();
    emit stateChanged();
    emit afterClose();
}

int DataSet::execute(QSqlDatabase db)
{
    db = resolve(db);
    // Runs the text from statement() with the stored bindings; no rows are read and the set's
    // state does not change.
    return Sql::exec(db, statementText(), {}, m_bindings);
}

void DataSet::refresh()
{
    // Rows that could not be read when the set was opened (the database could not be had
    // then) are read now.
    if (!isActive()) {
        open(m_db);
        return;
    }
    // A refused post throws here, before anything is re-read.
    checkBrowseMode();
    reload();
}

void DataSet::reload()
{
    // The row is remembered by rowid, or by snapshot index, before load replaces the snapshot.
    const Bookmark keep = bookmark();
    const int oldPos = m_cur;
    load(m_db);
    rebuildView();
    m_cur = bookmarkRow(keep);
    // If that row is gone, the cursor keeps its old position, clamped to the new view: at 7 with 5
    // rows left, it goes to 4.
    if (m_cur < 0 && !m_view.empty())
        m_cur = std::clamp(oldPos, 0, int(m_view.size()) - 1);
    m_bof = m_view.empty() || m_cur == 0;
    m_eof = m_view.empty();
    emit dataReset();
    emit fieldsChanged();
    emit stateChanged();
    emit afterScroll();
}

bool DataSet::canModify() const
{
    // All four conditions must hold: an open set, not marked read-only, a key table to write to,
    // and a connection that can write.
    return isActive() && !m_readOnly && !m_keyTable.isEmpty() && !m_dbReadOnly;
}

void DataSet::requireModifiable() const
{
    if (canModify())
        return;
    // A read-only connection gets its own message; every other cause gets the general one.
    if (isActive() && m_dbReadOnly)
        throw AppError(tr("Die Datenbank ist schreibgeschützt. Änderungen können nicht gespeichert werden."));
    throw AppError(tr("%1: Die Datenmenge kann nicht verändert werden").arg(objectName()));
}

void DataSet::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    emit stateChanged();
}

DataField &DataSet::field(int position) const
{
    // Out-of-range positions raise AppError rather than returning a null reference.
    if (position < 0 || position >= fieldCount())
        throw AppError(
            tr("%1: Feldindex %2 außerhalb des gültigen Bereichs").arg(objectName()).arg(position));
    return *m_fields[size_t(position)];
}

DataField *DataSet::findField(const QString &name) const
{
    // Bound controls, calculations and reports ask for the same few names on every row.
    if (const auto known = m_fieldByName.constFind(name); known != m_fieldByName.cend())
        return *known;
    for (const auto &f : m_fields)
        if (f->m_name.compare(name, Qt::CaseInsensitive) == 0) {
            m_fieldByName.insert(name, f.get());
            return f.get();
        }
    return nullptr;
}

DataField &DataSet::fieldByName(const QString &name) const
{
    if (DataField *f = findField(name))
        return *f;
    throw AppError(tr("%1: Feld '%2' nicht gefunden").arg(objectName(), name));
}

QList<DataField *> DataSet::fields() const
{
    QList<DataField *> out;
    for (const auto &f : m_fields)
        out.append(f.get());
    return out;
}

QList<DataField *> DataSet::visibleFields() const
{
    QList<DataField *> out;
    for (const auto &f : m_fields)
        if (f->m_visible)
            out.append(f.get());
    return out;
}

void DataSet::moveField(DataField &f, int position)
{
    // A field not found in this set (index -1) is ignored, and the position is clamped: 99 with 5
    // fields means the last place.
    const int from = f.index();
    if (from < 0)
        return;
    position = std::clamp(position, 0, fieldCount() - 1);
    if (from == position)
        return;
    auto owned = std::move(m_fields[size_t(from)]);
    m_fields.erase(m_fields.begin() + from);
    m_fields.insert(m_fields.begin() + position, std::move(owned));
    emit fieldsChanged();
}

// ---------------------------------------------------------------- rows and filter

bool DataSet::rowPasses(int storeRow) const
{
    // Deleted rows stay in the store, marked, and never pass.
    if (m_rows.isDeleted(storeRow))
        return false;
    // A criterion naming an unknown or unbound field is skipped. Every other criterion must match,
    // and then the predicate, if one is set, must accept the row.
    for (const auto &c : m_criteria) {
        const DataField *f = findField(c.field);
        if (f && f->m_column >= 0 && !DataSetMatch::criterionMatches(*f, cell(storeRow, f->m_column), c))
            return false;
    }
    return !m_predicate || m_predicate(*this, rowValues(storeRow));
}

void DataSet::rebuildView()
{
    m_view.clear();
    m_view.reserve(size_t(m_rows.rowCount()));
    // m_order covers only the rows read at load. The second loop appends rows added later by
    // insert, or all rows when no sort field is set.
    for (const int i : m_order)
        if (rowPasses(i))
            m_view.push_back(i);
    // Rows added since the rows were read (or all of them, unsorted) in the order they came.
    for (int i = int(m_order.size()); i < m_rows.rowCount(); ++i)
        if (rowPasses(i))
            m_view.push_back(i);
}

QVariant DataSet::cell(int storeRow, int column) const
{
    return m_rows.value(storeRow, column);
}

QVariantList DataSet::rowValues(int storeRow) const
{
    QVariantList values;
    values.reserve(m_columnNames.size());
    for (int c = 0; c < m_columnNames.size(); ++c)
        values.append(cell(storeRow, c));
    return values;
}

QVariant DataSet::currentCell(int column) const
{
    // While editing, the buffer stands in for the current row, so the fields read back what was
    // typed before post.
    if (isEditing())
        return m_buffer.value(column);
    return cell(storeRow(m_cur), column);
}

QVariant DataSet::valueAt(int row, const DataField &f) const
{
    if (row < 0 || row >= recordCount() || f.m_column < 0)
        return QVariant();
    // The grid sees the same buffered values for the current row, and stored values for every
    // other row.
    if (row == m_cur && isEditing())
        return m_buffer.value(f.m_column);
    return cell(storeRow(row), f.m_column);
}

QString DataSet::displayTextAt(int row, const DataField &f) const
{
    return f.displayTextOf(valueAt(row, f));
}

void DataSet::requireActive() const
{
    if (!isActive())
        throw AppError(tr("%1: Operation bei geschlossener Datenmenge nicht möglich").arg(objectName()));
}

void DataSet::requireEditing() const
{
    if (!isEditing())
        throw AppError(
            tr("%1: Datenmenge befindet sich nicht im Bearbeitungs- oder Einfügemodus").arg(objectName()));
}

void DataSet::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

// A pending edit or insert is posted when changed and dropped when not, before the cursor
// moves; a refused post stops here with its exception.
void DataSet::checkBrowseMode()
{
    requireActive();
    if (!isEditing())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void DataSet::moveTo(int row, bool forceScroll)
{
    // On an empty view the cursor is left unchanged and no scroll notice is sent.
    if (m_view.empty())
        return;
    row = std::clamp(row, 0, int(m_view.size()) - 1);
    const bool moved = row != m_cur;
    m_cur = row;
    if (!moved && !forceScroll)
        return;
    // Inside a ScrollBatch the notice is deferred, and the last batch's destructor emits it once.
    if (m_scrollBatches > 0)
        m_scrollPending = true;
    else
        emit afterScroll();
}

DataSet::ScrollBatch::ScrollBatch(DataSet *rows) : m_rows(rows)
{
    if (m_rows)
        ++m_rows->m_scrollBatches;
}

DataSet::ScrollBatch::~ScrollBatch()
{
    // Only the outermost batch emits, and only when a move happened; the QPointer check skips a
    // data set that was already destroyed.
    if (!m_rows || --m_rows->m_scrollBatches > 0 || !m_rows->m_scrollPending)
        return;
    m_rows->m_scrollPending = false;
    // A set closed in the meantime is not told about a move.
    if (m_rows->isActive())
        emit m_rows->afterScroll();
}

void DataSet::first()
{
    checkBrowseMode();
    moveTo(0, true);
    // forceScroll makes first always send afterScroll, even when the cursor was already on row 0.
    m_bof = true;
    m_eof = m_view.empty();
}

void DataSet::last()
{
    checkBrowseMode();
    moveTo(int(m_view.size()) - 1, true);
    m_eof = true;
    m_bof = m_view.empty();
}

void DataSet::next()
{
    moveBy(1);
}

void DataSet::prior()
{
    moveBy(-1);
}

int DataSet::moveBy(int distance)
{
    checkBrowseMode();
    if (m_view.empty()) {
        m_bof = m_eof = true;
        return 0;
    }
    if (distance == 0)
        return 0;
    const int last = int(m_view.size()) - 1;
    // The flags show whether the move ran past an end. From row 3 of 5, moveBy(10) stops at row 4,
    // sets eof and returns 1.
    const long target = long(m_cur) + distance;
    const int clamped = int(std::clamp<long>(target, 0, last));
    const int moved = clamped - m_cur;
    m_bof = target < 0;
    m_eof = target > last;
    moveTo(clamped, false);
    return moved;
}

void DataSet::setCurrentRow(int row)
{
    // Dropping an untouched new row shifts the rows after it up by one.
    const bool droppingInsert = m_state == State::Insert && !m_modified;
    const int insertPos = m_cur;
    checkBrowseMode();
    if (droppingInsert && row > insertPos)
        --row;
    if (m_view.empty())
        return;
    m_bof = m_eof = false;
    moveTo(row, false);
}

int DataSet::findRow(const DataField &f, const QString &text, DataSetMatch::MatchType match,
                     Qt::CaseSensitivity cs, int from) const
{
    for (int r = qMax(0, from); r < recordCount(); ++r)
        if (DataSetMatch::textMatches(f.textOf(valueAt(r, f)), text, match, cs))
            return r;
    return -1;
}

bool DataSet::locate(const QString &fieldName, const QVariant &value, LocateOptions options)
{
    requireActive();
    const DataField &f = fieldByName(fieldName);
    const Qt::CaseSensitivity cs =
        options.testFlag(CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const DataSetMatch::MatchType match = options.testFlag(Anywhere)     ? DataSetMatch::MatchType::Anywhere
                                          : options.testFlag(PartialKey) ? DataSetMatch::MatchType::Beginning
                                                                         : DataSetMatch::MatchType::Exact;
    int found = -1;
    const bool numeric = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
                         value.typeId() == QMetaType::LongLong;
    // An exact search for a number compares as doubles, so 3 finds 3.0. All other searches compare
    // the text that textOf gives.
    if (numeric && match == DataSetMatch::MatchType::Exact) {
        for (int r = 0; r < recordCount() && found < 0; ++r) {
            const QVariant v = valueAt(r, f);
            // Null cells never match a number.
            if (!v.isNull() && v.toDouble() == value.toDouble())
                found = r;
        }
    } else {
        found = findRow(f, value.isNull() ? QString() : f.textOf(value), match, cs, 0);
    }
    if (found < 0)
        return false;
    setCurrentRow(found);
    return true;
}

DataSet::Bookmark DataSet::bookmark() const
{
    // A pending insert has no stored row yet, so it gets an invalid bookmark.
    if (m_cur < 0 || m_state == State::Insert)
        return {};
    const int index = storeRow(m_cur);
    return {m_rows.rowid(index), index};
}

int DataSet::bookmarkRow(const Bookmark &b) const
{
    if (!b.isValid())
        return -1;
    for (size_t v = 0; v < m_view.size(); ++v) {
        const int r = m_view[v];
        // A bookmark with a rowid matches by rowid; one without matches by snapshot index.
        if (b.rowid >= 0 ? m_rows.rowid(r) == b.rowid : r == b.rowIndex)
            return int(v);
    }
    return -1;
}

bool DataSet::bookmarkValid(const Bookmark &b) const
{
    return isActive() && bookmarkRow(b) >= 0;
}

bool DataSet::gotoBookmark(const Bookmark &b)
{
    requireActive();
    checkBrowseMode();
    const int row = bookmarkRow(b);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

void DataSet::setFilter(RowPredicate predicate)
{
    applyFilter(std::move(predicate), m_criteria);
}

// The pending change is posted before anything of the filter changes, so a refused save
// leaves filter, rows and state as they were.
void DataSet::applyFilter(RowPredicate predicate, QList<DataSetMatch::FilterCriterion> criteria)
{
    if (isActive())
        checkBrowseMode();
    // The predicate and criteria are stored even on a closed set, and they take effect in open's
    // rebuildView.
    m_predicate = std::move(predicate);
    m_criteria = std::move(criteria);
    if (!isActive())
        return;
    const Bookmark keep = bookmark();
    rebuildView();
    m_cur = bookmarkRow(keep);
    if (m_cur < 0)
        m_cur = m_view.empty() ? -1 : 0;
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    emit dataReset();
    emit stateChanged();
    emit afterScroll();
}

void DataSet::setFilterCriteria(const QList<DataSetMatch::FilterCriterion> &criteria)
{
    // Empty criteria are dropped before being stored.
    QList<DataSetMatch::FilterCriterion> kept;
    for (const auto &c : criteria)
        if (!c.isEmpty())
            kept.append(c);
    // Range bounds on numeric fields are checked before anything changes.
    for (const auto &c : kept) {
        const DataField *f = findField(c.field);
        if (f && f->isNumeric() && c.byRange) {
            // The converted values are discarded; the calls serve only to check each bound as a
            // number.
            if (!c.minimum.isEmpty())
                NumberText::toDouble(c.minimum);
            if (!c.maximum.isEmpty())
                NumberText::toDouble(c.maximum);
        }
    }
    applyFilter(m_predicate, kept);
}

void DataSet::clearFilter()
{
    applyFilter(nullptr, {});
}

// ---------------------------------------------------------------- editing

void DataSet::insert()
{
    requireActive();
    requireModifiable();
    checkBrowseMode();
    // The new row enters the view at the cursor's place (0 when the view is empty) but at the end
    // of the store. With the cursor at 3 it becomes view row 3, and the rows from 3 on move down
    // one.
    const int pos = m_cur < 0 ? 0 : m_cur;
    emit rowAboutToBeInserted(pos);
    const int added = m_rows.appendRow();
    m_view.insert(m_view.begin() + pos, added);
    m_cur = pos;
    // The buffer starts all null, with no column marked, so checkBrowseMode drops an untouched
    // insert.
    m_buffer = QVariantList(m_columnNames.size());
    m_changedColumns = QList<bool>(m_buffer.size(), false);
    m_modified = false;
    m_bof = m_eof = false;
    m_state = State::Insert;
    emit rowInserted(pos);
    emit stateChanged();
    emit afterInsert();
    emit afterScroll();
}

void DataSet::edit()
{
    requireActive();
    if (isEditing())
        return;
    requireModifiable();
    // Editing an empty set starts an insert instead.
    if (m_view.empty()) {
        insert();
        return;
    }
    m_buffer = rowValues(storeRow(m_cur));
    m_changedColumns = QList<bool>(m_buffer.size(), false);
    m_modified = false;
    setState(State::Edit);
}

void DataSet::writeValue(DataField &f, const QVariant &v)
{
    requireActive();
    requireEditing();
    if (f.m_column < 0)
        return;
    // Only this column is marked. post sends marked columns alone, so columns nobody wrote keep
    // their stored values.
    m_buffer[f.m_column] = v;
    m_changedColumns[f.m_column] = true;
    m_modified = true;
    emit rowChanged(m_cur);
}

QString DataSet::staleRowText()
{
    return tr("Der Datensatz wurde inzwischen von einem anderen Programm geändert oder gelöscht. "
              "Die Daten wurden neu eingelesen.");
}

// The row is not the one that was read: the pending edit is dropped, the user gets the
// current data to look at, and then the error.
void DataSet::failStale()
{
    // The edit is dropped before reload, so the re-read row is shown without the buffer laid over
    // it.
    m_buffer.clear();
    m_modified = false;
    m_state = State::Browse;
    QString text = staleRowText();
    try {
        reload();
    } catch (const AppError &e) {
        text += QLatin1Char('\n') + e.text();
    }
    throw AppError(text);
}

void DataSet::post()
{
    requireActive();
    if (!isEditing())
        return;
    // A throwing hook leaves the state, the buffer and the marks untouched.
    if (m_beforePost)
        m_beforePost(*this); // may refuse; the row stays as it is

    const int row = storeRow(m_cur);
    QList<RowWriter::Change> changes;
    // Changes are gathered by field name, in field order, only for the columns the edit marked.
    for (const auto &f : m_fields) {
        const int c = f->m_column;
        if (c >= 0 && m_changedColumns.value(c))
            changes.append({f->m_name, m_buffer.value(c)});
    }
    const RowWriter writer(m_db, m_keyTable, m_columnNames);
    bool written = false;
    if (m_state == State::Edit) {
        if (!changes.isEmpty()) {
            // update returns false when the stored row no longer holds what was read, and
            // failStale then raises.
            if (!writer.update(m_rows, row, changes))
                failStale();
            written = true;
        }
    } else {
        // A refusal leaves the new row pending, so nothing typed is lost.
        m_rows.setRowid(row, writer.insert(changes));
        written = true;
    }
    // The snapshot takes the typed values only after the database write has returned.
    for (int c = 0; c < m_buffer.size(); ++c)
        if (m_changedColumns.value(c))
            m_rows.setValue(row, c, m_buffer.at(c));
    // Only a row that was written is read back, so an edit with no changes skips it.
    if (written)
        writer.readBack(m_rows, row);
    m_buffer.clear();
    m_modified = false;
    m_state = State::Browse;
    emit rowChanged(m_cur);
    emit stateChanged();
    emit afterPost();
}

void DataSet::cancel()
{
    requireActive();
    if (!isEditing())
        return;
    const bool wasInsert = m_state == State::Insert;
    m_buffer.clear();
    m_modified = false;
    m_state = State::Browse;
    if (wasInsert) {
        // The pending new row is always the last one appended to the snapshot.
        const int pos = m_cur;
        emit rowAboutToBeRemoved(pos);
        m_view.erase(m_view.begin() + pos);
        m_rows.removeLastRow();
        // The cursor keeps its position, or moves to the new last row when the dropped row was
        // last.
        m_cur = m_view.empty() ? -1 : std::min(pos, int(m_view.size()) - 1);
        m_bof = m_eof = m_view.empty();
        emit rowRemoved(pos);
        emit stateChanged();
        emit afterCancel();
        emit afterScroll();
    } else {
        emit rowChanged(m_cur);
        emit stateChanged();
        emit afterCancel();
    }
}

void DataSet::remove()
{
    requireActive();
    // A pending insert has nothing stored, so removing it means cancelling it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_view.empty())
        throw AppError(tr("%1: Operation bei leerer Datenmenge nicht möglich").arg(objectName()));
    requireModifiable();
    // A pending edit is dropped, not posted, before the row is deleted.
    if (m_state == State::Edit)
        cancel();
    const int row = storeRow(m_cur);
    if (!RowWriter(m_db, m_keyTable, m_columnNames).remove(m_rows, row))
        failStale();
    const int pos = m_cur;
    emit rowAboutToBeRemoved(pos);
    // The store row is marked deleted instead of erased, so other store indices, m_order and index
    // bookmarks stay valid.
    m_rows.setDeleted(row);
    m_view.erase(m_view.begin() + pos);
    m_cur = m_view.empty() ? -1 : std::min(pos, int(m_view.size()) - 1);
    m_bof = m_view.empty() || m_cur == 0;
    // Removing the last row ends a walk through the rows.
    m_eof = m_view.empty() || pos == int(m_view.size());
    emit rowRemoved(pos);
    emit stateChanged();
    emit afterDelete();
    emit afterScroll();
}

// ---------------------------------------------------------------- layouts

QList<FieldLayout> DataSet::fieldLayouts() const
{
    QList<FieldLayout> out;
    for (int i = 0; i < fieldCount(); ++i) {
        const DataField &f = *m_fields[size_t(i)];
        out.append({f.m_name, i, f.m_displayWidth, f.m_visible});
    }
    return out;
}

void DataSet::applyFieldLayouts(const QList<FieldLayout> &layouts)
{
    QList<FieldLayout> sorted;
    for (const auto &l : layouts) {
        // Layouts for fields this set does not have are ignored, and widths are set without a
        // signal.
        if (DataField *f = findField(l.fieldName)) {
            f->m_displayWidth = qMax(0, l.displayWidth);
            f->m_widthSet = true;
            sorted.append(l);
        }
    }
    // The moves run in ascending target position, and stable_sort keeps the given order among
    // equal positions.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FieldLayout &a, const FieldLayout &b) { return a.position < b.position; });
    // Blocking signals during the moves gives views one fieldsChanged at the end instead of one
    // per move.
    QSignalBlocker block(this);
    for (const auto &l : sorted)
        moveField(*findField(l.fieldName), l.position);
    block.unblock();
    emit fieldsChanged();
}
