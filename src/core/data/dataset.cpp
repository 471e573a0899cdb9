/*
 * DataSet runs a select with named bindings, reads every row into an in-memory snapshot (m_rows)
 * and shows a filtered list of row indices (m_view) with a cursor (m_cur). DataField objects bind
 * column names to positions; they keep their settings and addresses across reloads. Editing goes
 * through a buffer: edit() or insert() copies the row, field setters write into it and mark
 * changed columns, and post() writes only those columns. The UPDATE or DELETE also compares every
 * column with what was read, so a row changed elsewhere is detected. Cursor moves, filtering and
 * refresh first post or drop a pending edit through checkBrowseMode(). Only a single-table "select
 * * from" statement gets a rowid and can be modified.
 */
#include "core/data/dataset.h"

#include "core/calc/numbertext.h"
#include "core/data/database.h"
#include "core/text/apperror.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

// Prefers the database's own message over Qt's combined text.
QString driverText(const QSqlError &e)
{
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}

// Counts the characters after the first dot: "0.00" gives 2, "#,##0" gives 0.
int decimalsOf(const QString &format)
{
    const int dot = format.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(format.size() - dot - 1);
}

} // namespace

// ---------------------------------------------------------------- DataField

int DataField::index() const
{
    // Found by identity with a linear scan; -1 when the field is not among the data set's fields.
    for (int i = 0; i < m_ds->fieldCount(); ++i)
        if (&m_ds->field(i) == this)
            return i;
    return -1;
}

void DataField::setDisplayLabel(const QString &label)
{
    m_label = label;
    emit m_ds->fieldsChanged();
}

void DataField::setDisplayWidth(int characters)
{
    // A negative width becomes 0; m_widthSet keeps load() from replacing it with the default
    // width.
    m_displayWidth = qMax(0, characters);
    m_widthSet = true;
    emit m_ds->fieldsChanged();
}

void DataField::setVisible(bool visible)
{
    // No fieldsChanged() when nothing changes.
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit m_ds->fieldsChanged();
}

void DataField::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    emit m_ds->fieldsChanged();
}

QVariant DataField::value() const
{
    // No value for a field that no column of the result is bound to, or when there is no current
    // row.
    if (m_column < 0 || m_ds->m_cur < 0)
        return QVariant();
    // During editing currentValues() is the buffer, so a field reads what was typed but not yet
    // posted.
    return m_ds->currentValues().value(m_column);
}

bool DataField::isNull() const
{
    return value().isNull();
}

QString DataField::textOf(const QVariant &v) const
{
    if (v.isNull() || !v.isValid())
        return QString();
    // Float fields and double values go through NumberText::formatGeneral rather than QVariant's
    // own conversion.
    if (m_type == Type::Float || v.typeId() == QMetaType::Double)
        return NumberText::formatGeneral(v.toDouble());
    return v.toString();
}

QString DataField::displayTextOf(const QVariant &v) const
{
    if (v.isNull() || !v.isValid())
        return QString();
    // The format only gives the number of decimals. Example: "0.00" and 3.14159 give "3.14", and
    // then the dot becomes NumberText's decimal separator.
    if (!m_displayFormat.isEmpty() && isNumeric()) {
        QString s = QString::number(v.toDouble(), 'f', decimalsOf(m_displayFormat));
        return s.replace(QLatin1Char('.'), NumberText::decimalSeparator());
    }
    return textOf(v);
}

QString DataField::asString() const
{
    return textOf(value());
}

QString DataField::displayText() const
{
    return displayTextOf(value());
}

double DataField::asDouble() const
{
    const QVariant v = value();
    if (v.isNull() || !v.isValid())
        return 0.0;
    // Text is parsed with NumberText; blank text counts as 0.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        return s.trimmed().isEmpty() ? 0.0 : NumberText::toDouble(s);
    }
    return v.toDouble();
}

void DataField::setValue(const QVariant &v)
{
    m_ds->writeValue(*this, v);
}

void DataField::setAsString(const QString &text)
{
    switch (m_type) {
    case Type::Float:
        // Blank text stores null rather than 0; other text is parsed as a number.
        m_ds->writeValue(*this, text.trimmed().isEmpty() ? QVariant() : QVariant(NumberText::toDouble(text)));
        break;
    case Type::Integer:
        m_ds->writeValue(*this, text.trimmed().isEmpty() ? QVariant() : QVariant(NumberText::toInt32(text)));
        break;
    default:
        m_ds->writeValue(*this, text);
    }
}

void DataField::setAsDouble(double v)
{
    // A String field gets the number as formatted text.
    if (m_type == Type::String)
        m_ds->writeValue(*this, NumberText::formatGeneral(v));
    else
        m_ds->writeValue(*this, v);
}

// ---------------------------------------------------------------- DataSet

DataSet::DataSet(QObject *parent) : QObject(parent)
{
}

DataSet::~DataSet() = default;

void DataSet::setStatement(const QStringList &lines)
{
    // A new statement closes the set first, dropping any pending edit unposted.
    close();
    m_statement = lines;
}

void DataSet::clearStatement()
{
    close();
    m_statement.clear();
}

void DataSet::addLine(const QString &line)
{
    close();
    m_statement.append(line);
}

void DataSet::bindValue(const QString &name, const QVariant &value)
{
    // Names are kept with a leading colon, so "id" and ":id" set the same binding.
    m_bindings.insert(name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name, value);
}

void DataSet::clearBindings()
{
    m_bindings.clear();
}

DataField &DataSet::declareField(const QString &name)
{
    // Declaring again returns the same field; a declared field must be found in the result, or
    // load() throws.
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
    // Without a connection it falls back to Database::connection(); it throws when that one is not
    // open either.
    if (!db.isValid())
        db = Database::connection();
    if (!db.isValid() || !db.isOpen())
        throw AppError(tr("Keine Verbindung zur Datenbank."));
    return db;
}

// For a single-table "select * from <table> ..." the rowid is asked for as an extra first
// column; it becomes the row's key and is not a field.
QString DataSet::preparedStatement(QString *keyTable) const
{
    // Example: select * from T_Farben where x = 1 becomes select rowid, * from T_Farben where x =
    // 1, with T_Farben as key table. A rest that starts with a comma or join keyword, or that
    // contains union, intersect, except or join anywhere, keeps the statement as it is.
    static const QRegularExpression single(
        QStringLiteral(R"(^(\s*select\s+)\*(\s+from\s+)("(?:[^"]|"")+"|\[[^\]]+\]|[A-Za-z_][\w]*)(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression multi(
        QStringLiteral(R"(^\s*(,|(natural|inner|left|right|full|cross|join)\b))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression compound(QStringLiteral(R"(\b(union|intersect|except|join)\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QString text = statementText();
    const auto m = single.match(text);
    // Left empty for every statement it does not rewrite, which makes canModify() false.
    keyTable->clear();
    if (!m.hasMatch() || multi.match(m.captured(4)).hasMatch() || compound.match(m.captured(4)).hasMatch())
        return text;
    QString table = m.captured(3);
    // "My ""T""" becomes My "T", and [My T] becomes My T.
    if (table.startsWith(QLatin1Char('"')))
        table = table.mid(1, table.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    else if (table.startsWith(QLatin1Char('[')))
        table = table.mid(1, table.size() - 2);
    *keyTable = table;
    return m.captured(1) + QLatin1String("rowid, *") + m.captured(2) + m.captured(3) + m.captured(4);
}

void DataSet::open(QSqlDatabase db)
{
    // An open set is not read again; refresh() does that.
    if (isActive())
        return;
    db = resolve(db);
    load(db);
    m_db = db;
    // Read from SQLite after the first read, so a read-only file makes the set unmodifiable.
    m_dbReadOnly = Database::isReadOnly(db);
    m_state = State::Browse;
    m_modified = false;
    rebuildView();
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
    QString keyTable;
    const QString sql = preparedStatement(&keyTable);

    QSqlQuery q(db);
    // Rows are read once in order, so the driver need not keep them for going back.
    q.setForwardOnly(true);
    run(q, sql);

    const QSqlRecord rec = q.record();
    // With a key table the extra rowid column comes first and is skipped for the fields.
    const int first = keyTable.isEmpty() ? 0 : 1;
    const int columns = qMax(0, rec.count() - first);

    // Bind the fields: known ones keep their settings, order and address; declared ones
    // must exist; new columns are appended in statement order. Nothing changes until the
    // rows are read, so a failure leaves the data set as it was.
    std::vector<std::pair<DataField *, int>> plan;
    // Each column is bound to at most one field; of two columns with the same name, the first one
    // still free is taken.
    std::vector<bool> taken(size_t(columns), false);
    auto columnOf = [&](const QString &name) {
        for (int c = 0; c < columns; ++c)
            if (!taken[size_t(c)] && rec.fieldName(c + first).compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    // Known fields claim columns in their present order. Undeclared fields with no column are left
    // out of the plan and are gone once m_fields is replaced.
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
    // Columns no field claimed become new fields, in statement order.
    for (int c = 0; c < columns; ++c)
        if (!taken[size_t(c)])
            plan.emplace_back(nullptr, c);

    std::vector<Row> rows;
    while (q.next()) {
        Row r;
        if (first)
            r.rowid = q.value(0).toLongLong();
        r.values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            r.values.append(q.value(c + first));
        rows.push_back(std::move(r));
    }
    // An error while reading throws before anything is replaced, so the set keeps its old rows and
    // fields.
    if (q.lastError().isValid())
        throw AppError(driverText(q.lastError()));

    auto typeOf = [&](int c) {
        switch (rec.field(c + first).metaType().id()) {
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
            // A known field's pointer is moved, not copied, so references to it stay valid; the
            // emptied entries go with the old m_fields.
            for (auto &owned : m_fields)
                if (owned.get() == known)
                    f = std::move(owned);
        } else {
            f.reset(new DataField(this, rec.fieldName(c + first)));
        }
        f->m_column = c;
        f->m_type = typeOf(c);
        // A width that was never set defaults to 10 characters for numbers and 20 otherwise.
        if (!f->m_widthSet)
            f->m_displayWidth = f->isNumeric() ? 10 : 20;
        fields.push_back(std::move(f));
    }
    m_fields = std::move(fields);
    m_columnCount = columns;
    m_columnNames.clear();
    for (int c = 0; c < columns; ++c)
        m_columnNames.append(rec.fieldName(c + first));
    // m_view is not rebuilt here; open() and reload() call rebuildView() right after.
    m_rows = std::move(rows);
    m_keyTable = keyTable;
}

void DataSet::close()
{
    if (!isActive())
        return;
    // Closing drops a pending edit without posting it.
    m_state = State::Inactive;
    m_db = QSqlDatabase();
    m_rows.clear();
    m_view.clear();
    m_buffer.clear();
    m_modified = false;
    m_cur = -1;
    m_bof = m_eof = true;
    emit dataReset();
    emit stateChanged();
    emit afterClose();
}

// Runs the statement without reading rows or changing the set's state, and returns the driver's
// count of rows affected.
int DataSet::execute(QSqlDatabase db)
{
    db = resolve(db);
    QSqlQuery q(db);
    run(q, statementText());
    return q.numRowsAffected();
}

void DataSet::run(QSqlQuery &q, const QString &sql) const
{
    if (!q.prepare(sql))
        throw AppError(driverText(q.lastError()));
    // Only bindings whose name occurs in the statement text are bound.
    for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it)
        if (sql.contains(it.key()))
            q.bindValue(it.key(), it.value());
    if (!q.exec())
        throw AppError(driverText(q.lastError()));
}

void DataSet::refresh()
{
    requireActive();
    // A pending edit is posted or dropped before the rows are read again.
    checkBrowseMode();
    reload();
}

void DataSet::reload()
{
    // The current row is found again by rowid when there is one, else by snapshot index. If it is
    // gone, the old position is clamped: from position 7 with 5 rows left, the cursor goes to 4.
    const Bookmark keep = bookmark();
    const int oldPos = m_cur;
    load(m_db);
    rebuildView();
    m_cur = -1;
    if (keep.isValid()) {
        for (size_t v = 0; v < m_view.size(); ++v) {
            const Row &r = m_rows[size_t(m_view[v])];
            if (keep.rowid >= 0 ? r.rowid == keep.rowid : m_view[v] == keep.rowIndex) {
                m_cur = int(v);
                break;
            }
        }
    }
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
    // Modifiable only when open, not set read-only, backed by one key table and on a writable
    // database.
    return isActive() && !m_readOnly && !m_keyTable.isEmpty() && !m_dbReadOnly;
}

void DataSet::requireModifiable() const
{
    if (canModify())
        return;
    // A read-only database gets its own message.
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
    if (position < 0 || position >= fieldCount())
        throw AppError(
            tr("%1: Feldindex %2 außerhalb des gültigen Bereichs").arg(objectName()).arg(position));
    return *m_fields[size_t(position)];
}

DataField *DataSet::findField(const QString &name) const
{
    for (const auto &f : m_fields)
        if (f->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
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
    const int from = f.index();
    if (from < 0)
        return;
    // The target is clamped: moving to 5 among 3 fields puts the field last, at 2.
    position = std::clamp(position, 0, fieldCount() - 1);
    if (from == position)
        return;
    auto owned = std::move(m_fields[size_t(from)]);
    m_fields.erase(m_fields.begin() + from);
    m_fields.insert(m_fields.begin() + position, std::move(owned));
    emit fieldsChanged();
}

// ---------------------------------------------------------------- rows and filter

bool DataSet::rowPasses(const Row &row) const
{
    // Deleted rows stay in m_rows, so the indices in m_view stay valid, but never show.
    if (row.deleted)
        return false;
    for (const auto &c : m_criteria) {
        const DataField *f = findField(c.field);
        // A criterion naming an unknown or unbound field is ignored; the predicate is asked last.
        if (f && f->m_column >= 0 && !DataSetMatch::criterionMatches(*f, row.values.value(f->m_column), c))
            return false;
    }
    return !m_predicate || m_predicate(*this, row.values);
}

void DataSet::rebuildView()
{
    m_view.clear();
    m_view.reserve(m_rows.size());
    // The view holds indices into m_rows, in snapshot order.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (rowPasses(m_rows[i]))
            m_view.push_back(int(i));
}

const QVariantList &DataSet::currentValues() const
{
    if (isEditing())
        return m_buffer;
    // Needs a current row: m_cur must be a valid view position outside editing.
    return m_rows[size_t(m_view[size_t(m_cur)])].values;
}

QVariant DataSet::valueAt(int row, const DataField &f) const
{
    if (row < 0 || row >= recordCount() || f.m_column < 0)
        return QVariant();
    // The row being edited shows the buffer, not the stored values.
    if (row == m_cur && isEditing())
        return m_buffer.value(f.m_column);
    return m_rows[size_t(m_view[size_t(row)])].values.value(f.m_column);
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
    if (m_view.empty())
        return;
    // The row is clamped into the view; afterScroll() goes out only on a real move unless
    // forceScroll asks for it.
    row = std::clamp(row, 0, int(m_view.size()) - 1);
    const bool moved = row != m_cur;
    m_cur = row;
    if (moved || forceScroll)
        emit afterScroll();
}

void DataSet::first()
{
    checkBrowseMode();
    moveTo(0, true);
    // BOF and EOF are set after moveTo(), since first() and last() pin them whatever moveTo() did.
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
    // long keeps m_cur + distance from overflowing. Example: 5 rows, cursor 3 and distance 4 give
    // target 7, clamped 4, a move of 1 and EOF set.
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
    // The position is taken before checkBrowseMode() removes the untouched row. Example: new row
    // at 2 and row 5 asked for gives row 4.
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
    // A numeric value with an exact match is compared as a double, skipping nulls. Everything else
    // is compared as text, and Anywhere wins over PartialKey.
    const bool numeric = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
                         value.typeId() == QMetaType::LongLong;
    if (numeric && match == DataSetMatch::MatchType::Exact) {
        for (int r = 0; r < recordCount() && found < 0; ++r) {
            const QVariant v = valueAt(r, f);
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
    // No bookmark while inserting, since the new row has no rowid yet.
    if (m_cur < 0 || m_state == State::Insert)
        return {};
    const int index = m_view[size_t(m_cur)];
    return {m_rows[size_t(index)].rowid, index};
}

// Looks the row up by rowid when the bookmark has one (>= 0), otherwise by snapshot index; -1 when
// it is not in the view.
static int bookmarkRow(const std::vector<int> &view, const auto &rows, const DataSet::Bookmark &b)
{
    if (!b.isValid())
        return -1;
    for (size_t v = 0; v < view.size(); ++v) {
        const auto &r = rows[size_t(view[v])];
        if (b.rowid >= 0 ? r.rowid == b.rowid : view[v] == b.rowIndex)
            return int(v);
    }
    return -1;
}

bool DataSet::bookmarkValid(const Bookmark &b) const
{
    return isActive() && bookmarkRow(m_view, m_rows, b) >= 0;
}

bool DataSet::gotoBookmark(const Bookmark &b)
{
    requireActive();
    // The pending edit is settled before the row is looked up.
    checkBrowseMode();
    const int row = bookmarkRow(m_view, m_rows, b);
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
    m_predicate = std::move(predicate);
    m_criteria = std::move(criteria);
    if (!isActive())
        return;
    // The cursor stays on the same row if it still passes the filter, otherwise it goes to the
    // first row, or -1 when none is left.
    const Bookmark keep = bookmark();
    rebuildView();
    m_cur = bookmarkRow(m_view, m_rows, keep);
    if (m_cur < 0)
        m_cur = m_view.empty() ? -1 : 0;
    // m_cur <= 0 also covers an empty view, where m_cur is -1.
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    emit dataReset();
    emit stateChanged();
    emit afterScroll();
}

void DataSet::setFilterCriteria(const QList<DataSetMatch::FilterCriterion> &criteria)
{
    // Empty criteria are dropped before anything is checked or kept.
    QList<DataSetMatch::FilterCriterion> kept;
    for (const auto &c : criteria)
        if (!c.isEmpty())
            kept.append(c);
    // Range bounds on numeric fields are checked before anything changes.
    for (const auto &c : kept) {
        const DataField *f = findField(c.field);
        if (f && f->isNumeric() && c.byRange) {
            // The result is discarded; parsing the bound is the check.
            if (!c.minimum.isEmpty())
                NumberText::toDouble(c.minimum);
            if (!c.maximum.isEmpty())
                NumberText::toDouble(c.maximum);
        }
    }
    // The predicate stays; only the criteria are replaced.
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
    // The new row is appended at the end of m_rows, which cancel() relies on, and shown at the
    // cursor, or at 0 on an empty set.
    const int pos = m_cur < 0 ? 0 : m_cur;
    Row r;
    r.values.resize(m_columnCount);
    emit rowAboutToBeInserted(pos);
    m_rows.push_back(std::move(r));
    m_view.insert(m_view.begin() + pos, int(m_rows.size()) - 1);
    m_cur = pos;
    // The buffer starts as one null value per column; m_changedColumns marks which of them post()
    // will write.
    m_buffer = m_rows.back().values;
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
    // Editing an empty set starts a new row instead.
    if (m_view.empty()) {
        insert();
        return;
    }
    m_buffer = m_rows[size_t(m_view[size_t(m_cur)])].values;
    m_changedColumns = QList<bool>(m_buffer.size(), false);
    m_modified = false;
    setState(State::Edit);
}

void DataSet::writeValue(DataField &f, const QVariant &v)
{
    requireActive();
    requireEditing();
    // A field with no column takes no value and marks nothing.
    if (f.m_column < 0)
        return;
    m_buffer[f.m_column] = v;
    m_changedColumns[f.m_column] = true;
    m_modified = true;
    emit rowChanged(m_cur);
}

QString DataSet::quoted(const QString &name) const
{
    QString n = name;
    // Inner double quotes are doubled: a"b becomes "a""b".
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString DataSet::staleRowText()
{
    return tr("Der Datensatz wurde inzwischen von einem anderen Programm geändert oder gelöscht. "
              "Die Daten wurden neu eingelesen.");
}

// Every column is compared with what was read: IS compares NULL with NULL, and BINARY keeps
// the columns' NOCASE from taking a change of case for no change.
QString DataSet::rowMatchCondition() const
{
    // Example: columns A and B give rowid = ? AND "A" IS ? COLLATE BINARY AND "B" IS ? COLLATE
    // BINARY; bindRowMatch() must bind the rowid and then the values in this same order.
    QString where = QStringLiteral("rowid = ?");
    for (const QString &column : m_columnNames)
        where += QLatin1String(" AND ") + quoted(column) + QLatin1String(" IS ? COLLATE BINARY");
    return where;
}

void DataSet::bindRowMatch(QSqlQuery &q, const Row &row) const
{
    q.addBindValue(row.rowid);
    for (int c = 0; c < m_columnNames.size(); ++c)
        q.addBindValue(row.values.value(c));
}

// The row is not the one that was read: the pending edit is dropped, the user gets the
// current data to look at, and then the error.
void DataSet::failStale()
{
    // The state goes back to Browse before reload(), so the reload finds no edit to settle; a
    // failed reload adds its message to the error.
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

// Takes the row as the database stored it (defaults, type affinity), so that the next write
// compares with what is really there. A row gone in the meantime keeps what was written.
void DataSet::readBack(Row &row)
{
    QSqlQuery q(m_db);
    // Values are taken by position and only when the table has as many columns as the statement
    // read.
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoted(m_keyTable)));
    q.addBindValue(row.rowid);
    if (!q.exec() || !q.next() || q.record().count() != m_columnCount)
        return;
    for (int c = 0; c < m_columnCount; ++c)
        row.values[c] = q.value(c);
}

void DataSet::post()
{
    requireActive();
    if (!isEditing())
        return;
    if (m_beforePost)
        m_beforePost(*this); // may refuse; the row stays as it is

    Row &row = m_rows[size_t(m_view[size_t(m_cur)])];
    QSqlQuery q(m_db);
    QStringList columns;
    QVariantList values;
    for (const auto &f : m_fields) {
        const int c = f->m_column;
        // Only changed columns are written, in field order, so columns nobody touched keep what
        // the database holds.
        if (c >= 0 && m_changedColumns.value(c)) {
            columns.append(quoted(f->m_name));
            values.append(m_buffer.value(c));
        }
    }
    bool written = false;
    if (m_state == State::Edit) {
        // An edit with no change sends nothing, but still ends the edit.
        if (!columns.isEmpty()) {
            QStringList sets;
            for (const auto &c : columns)
                sets.append(c + QLatin1String(" = ?"));
            q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                          .arg(quoted(m_keyTable), sets.join(QLatin1String(", ")), rowMatchCondition()));
            for (const auto &v : values)
                q.addBindValue(v);
            bindRowMatch(q, row);
            if (!q.exec())
                throw AppError(driverText(q.lastError()));
            // No row matched the rowid and the values read, so it was changed or deleted
            // elsewhere.
            if (q.numRowsAffected() != 1)
                failStale();
            written = true;
        }
    } else {
        if (columns.isEmpty()) {
            // A new row with nothing typed takes the table's defaults.
            q.prepare(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_keyTable)));
        } else {
            QStringList marks(columns.size(), QStringLiteral("?"));
            q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoted(m_keyTable), columns.join(QLatin1String(", ")),
                               marks.join(QLatin1String(", "))));
            for (const auto &v : values)
                q.addBindValue(v);
        }
        if (!q.exec())
            throw AppError(driverText(q.lastError()));
        // A trigger may swallow the row; the new row stays pending so nothing typed is lost.
        if (q.numRowsAffected() != 1)
            throw AppError(tr("Der neue Datensatz wurde von der Datenbank nicht angenommen."));
        // The new row's key comes from the driver's last insert id.
        row.rowid = q.lastInsertId().toLongLong();
        written = true;
    }
    // The buffer becomes the row, then readBack() replaces it with what was stored.
    row.values = m_buffer;
    if (written)
        readBack(row);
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
        m_rows.pop_back();
        // The cursor stays at the same position, or on the last row if the removed one was last.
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
    // Deleting an unsent new row only drops it.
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
    Row &row = m_rows[size_t(m_view[size_t(m_cur)])];
    QSqlQuery q(m_db);
    // The delete also compares every column, so a row changed elsewhere is not deleted.
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(m_keyTable), rowMatchCondition()));
    bindRowMatch(q, row);
    if (!q.exec())
        throw AppError(driverText(q.lastError()));
    if (q.numRowsAffected() != 1)
        failStale();
    const int pos = m_cur;
    emit rowAboutToBeRemoved(pos);
    // Marked instead of erased, so the indices held by m_view stay valid.
    row.deleted = true;
    row.values.clear();
    m_view.erase(m_view.begin() + pos);
    m_cur = m_view.empty() ? -1 : std::min(pos, int(m_view.size()) - 1);
    // Example: 3 rows and the last one deleted leave 2 rows, with the cursor on 1 and EOF set.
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
        // The position is the field's present index.
        out.append({f.m_name, i, f.m_displayWidth, f.m_visible});
    }
    return out;
}

void DataSet::applyFieldLayouts(const QList<FieldLayout> &layouts)
{
    QList<FieldLayout> sorted;
    for (const auto &l : layouts) {
        // Names of unknown fields are skipped.
        if (DataField *f = findField(l.fieldName)) {
            f->m_displayWidth = qMax(0, l.displayWidth);
            f->m_widthSet = true;
            sorted.append(l);
        }
    }
    // Moves are applied by ascending target position, with signals blocked, and one
    // fieldsChanged() goes out at the end.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FieldLayout &a, const FieldLayout &b) { return a.position < b.position; });
    QSignalBlocker block(this);
    for (const auto &l : sorted)
        moveField(*findField(l.fieldName), l.position);
    block.unblock();
    emit fieldsChanged();
}
