#include "core/dataset/rowloader.h"

#include "core/sql/sql.h"

#include <QRegularExpression>

#include <atomic>
#include <future>
#include <optional>
#include <thread>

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

// Below this many rowids a second reader costs more than it saves.
constexpr qint64 kTwoReadersFrom = 20000;

// The condition of clauses that are a plain WHERE, or none (an empty condition): a read
// of such a statement split by rowid gives the same rows. Nothing for any other clauses.
std::optional<QString> plainCondition(const QStringList &clauses)
{
    if (clauses.isEmpty())
        return QString();
    if (clauses.size() != 1)
        return std::nullopt;
    static const QRegularExpression where(QStringLiteral(R"(^\s*where\s+(.+?)\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression more(
        QStringLiteral(R"(\b(order|group|limit|offset|having|union|intersect|except|window)\b|;)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = where.match(clauses.first());
    if (!m.hasMatch() || more.match(clauses.first()).hasMatch())
        return std::nullopt;
    return m.captured(1);
}

// Whether SQLite reads sql as one pass through table, which gives the rows in rowid order.
bool scansInRowidOrder(const QSqlDatabase &db, const QString &sql, const QString &table,
                       const QVariantMap &named)
{
    Sql::Statement plan(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {}, named);
    const QByteArray name = table.toUtf8();
    int steps = 0;
    bool scan = false;
    while (plan.next()) {
        const QByteArrayView detail = plan.utf8(3);
        scan = detail == "SCAN " + name || detail == "SCAN TABLE " + name;
        ++steps;
    }
    return steps == 1 && scan;
}

// Reads sql on a read-only connection of its own to file, made and closed on the calling
// thread. Nothing when that connection cannot read (another program about to write, say).
std::optional<Result> loadOnSecondConnection(const QString &file, const QString &sql,
                                             const QVariantMap &named)
{
    static std::atomic<int> serial = 0;
    const QString name = QStringLiteral("velmora-second-reader-%1").arg(++serial);
    std::optional<Result> read;
    {
        QSqlDatabase peer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        peer.setDatabaseName(file);
        // No waiting: a writer waiting for the first connection's read would wait for this one.
        peer.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
        try {
            if (peer.open()) {
                // The rows are read once; a large page cache would only add to the peak.
                Sql::exec(peer, QStringLiteral("PRAGMA cache_size=-64"));
                read = load(peer, sql, named, true);
            }
        } catch (...) {
            read.reset();
        }
        peer.close();
    }
    QSqlDatabase::removeDatabase(name);
    return read;
}

// The rows of upper after those of lower.
void joinHalves(Result &lower, Result &&upper)
{
    // A column without a declared type takes the type of the first row's value.
    if (lower.rows.rowCount() == 0)
        lower.columnTypes = upper.columnTypes;
    lower.rows.append(std::move(upper.rows));
}

} // namespace

Result loadTable(const QSqlDatabase &db, const QString &table, const QStringList &clauses,
                 const QVariantMap &named)
{
    const QString select = QStringLiteral("SELECT rowid, * FROM ") + Sql::quoted(table);
    const QString sql = (QStringList{select} + clauses).join(QLatin1Char('\n'));
    const std::optional<QString> condition = plainCondition(clauses);
    if (!condition || Sql::backendOf(db) != Sql::Backend::SQLite || std::thread::hardware_concurrency() < 2 ||
        Sql::inTransaction(db))
        return load(db, sql, named, true);
    // The range only decides where to split: the halves take every rowid whatever it is.
    qint64 low = 0, high = 0;
    {
        // Each on its own: SQLite finds a lone min() or max() of the rowid without a scan.
        Sql::Statement range(db,
                             QStringLiteral("SELECT (SELECT min(rowid) FROM %1), (SELECT max(rowid) FROM %1)")
                                 .arg(Sql::quoted(table)));
        if (range.next() && range.type(0) == Sql::Statement::Type::Integer) {
            low = range.integer(0);
            high = range.integer(1);
        }
    }
    const quint64 span = quint64(high) - quint64(low); // rowids may be negative
    if (span < quint64(kTwoReadersFrom))
        return load(db, sql, named, true);
    const QString file = Sql::fileForSecondReader(db);
    if (file.isEmpty())
        return load(db, sql, named, true);

    // One read transaction around everything: from its first read no writer can commit
    // until it ends, so the second connection, which starts within it, sees the same rows.
    // Nothing is written; ending it by a rollback only lets go of the read.
    Sql::exec(db, QStringLiteral("BEGIN"));
    struct EndRead
    {
        const QSqlDatabase &db;
        ~EndRead() { Sql::rollbackQuietly(db); }
    } endRead{db};
    // A read of the file takes the lock now, before the second connection starts; only
    // preparing or explaining a statement would not.
    Sql::Statement(db, QStringLiteral("SELECT count(*) FROM sqlite_master")).next();
    if (!scansInRowidOrder(db, sql, table, named))
        return load(db, sql, named, true);

    const qint64 middle = qint64(quint64(low) + span / 2);
    // The condition on lines of its own, so that a comment ending it ends there.
    const QString half = select + QStringLiteral("\nWHERE ") +
                         (condition->isEmpty() ? QString() : QStringLiteral("(\n%1\n) AND ").arg(*condition));
    const QString lower = half + QStringLiteral("rowid <= %1").arg(middle);
    const QString upper = half + QStringLiteral("rowid > %1").arg(middle);
    // The second thread also joins the halves: the storage the upper half's numbers free
    // there serves the joined rows, where this thread could not take it up.
    std::promise<Result *> lowerRead;
    std::optional<Result> upperRead;
    bool joined = false;
    std::exception_ptr joinFailed;
    std::thread helper([&, lowerReady = lowerRead.get_future()]() mutable {
        upperRead = loadOnSecondConnection(file, upper, named);
        Result *lowerHalf = lowerReady.get();
        if (!lowerHalf || !upperRead)
            return;
        try {
            joinHalves(*lowerHalf, std::move(*upperRead));
            joined = true;
        } catch (...) {
            joinFailed = std::current_exception();
        }
    });
    Result out;
    try {
        out = load(db, lower, named, true);
    } catch (const Sql::Failure &) {
        // The statement as it was given says what is wrong, if anything is.
        lowerRead.set_value(nullptr);
        helper.join();
        return load(db, sql, named, true);
    } catch (...) {
        lowerRead.set_value(nullptr);
        helper.join();
        throw;
    }
    lowerRead.set_value(&out);
    helper.join();
    if (joinFailed)
        std::rethrow_exception(joinFailed);
    if (joined)
        out.readers = 2;
    else
        joinHalves(out, load(db, upper, named, true));
    return out;
}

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
