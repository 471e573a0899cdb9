#include "core/dataset/rowloader.h"

#include "core/sql/sql.h"

namespace RowLoader {

namespace {

// The type names Qt's driver knows; any other declared type is text to it.
QMetaType declaredMetaType(const QByteArray &declared)
{
    const QByteArray t = declared.toLower();
    if (t == "integer" || t == "int")
        return QMetaType(QMetaType::Int);
    if (t == "double" || t == "float" || t == "real" || t.startsWith("numeric"))
        return QMetaType(QMetaType::Double);
    if (t == "blob")
        return QMetaType(QMetaType::QByteArray);
    if (t == "boolean" || t == "bool")
        return QMetaType(QMetaType::Bool);
    return QMetaType(QMetaType::QString);
}

QMetaType valueMetaType(Sql::Statement::Type type)
{
    switch (type) {
    case Sql::Statement::Type::Integer:
        return QMetaType(QMetaType::Int);
    case Sql::Statement::Type::Real:
        return QMetaType(QMetaType::Double);
    case Sql::Statement::Type::Text:
        return QMetaType(QMetaType::QString);
    case Sql::Statement::Type::Blob:
        return QMetaType(QMetaType::QByteArray);
    case Sql::Statement::Type::Null:
        break;
    }
    return QMetaType();
}

RowStore::CellType cellTypeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::Bool:
        return RowStore::CellType::Integer;
    case QMetaType::Double:
        return RowStore::CellType::Real;
    case QMetaType::QString:
        return RowStore::CellType::Text;
    case QMetaType::QByteArray:
        return RowStore::CellType::Blob;
    default:
        return RowStore::CellType::Null;
    }
}

} // namespace

void readRow(const Sql::Statement &st, int first, RowStore &rows, int row)
{
    for (int c = 0; c < rows.columnCount(); ++c) {
        const Sql::Statement::Cell cell = st.cell(c + first);
        switch (cell.type) {
        case Sql::Statement::Type::Null:
            rows.setNull(row, c);
            break;
        case Sql::Statement::Type::Integer:
            rows.setInteger(row, c, cell.integer);
            break;
        case Sql::Statement::Type::Real:
            rows.setReal(row, c, cell.real);
            break;
        case Sql::Statement::Type::Text:
            rows.setText(row, c, cell.bytes);
            break;
        case Sql::Statement::Type::Blob:
            rows.setBlob(row, c, cell.bytes);
            break;
        }
    }
}

Result load(const QSqlDatabase &db, const QString &sql, const QVariantMap &named, bool keyed)
{
    Sql::Statement st(db, sql, {}, named);
    const int first = keyed ? 1 : 0;
    const int columns = qMax(0, st.columnCount() - first);

    Result out;
    out.rows = RowStore(columns);
    QList<bool> declared;
    for (int c = 0; c < columns; ++c) {
        out.columnNames << st.columnName(c + first);
        const QByteArray type = st.declaredType(c + first);
        declared << !type.isEmpty();
        out.columnTypes << (type.isEmpty() ? QMetaType() : declaredMetaType(type));
        out.rows.setColumnHint(c, cellTypeOf(out.columnTypes.last()));
    }
    while (st.next()) {
        const int row = out.rows.appendRow(keyed ? st.integer(0) : -1);
        if (row == 0)
            for (int c = 0; c < columns; ++c)
                if (!declared[c])
                    out.columnTypes[c] = valueMetaType(st.type(c + first));
        readRow(st, first, out.rows, row);
    }
    return out;
}

} // namespace RowLoader
