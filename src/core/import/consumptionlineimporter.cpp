/*
 * Imports the lines of an ink consumption file into the consumption table, one line per
 * writeFields call. The constructor reads the table's column order once. Each line is trimmed and
 * its two numbers converted, then findRow decides whether a stored row is overwritten or a new one
 * is added. When batch() returns a BatchWriter, the write goes through it; otherwise it goes
 * through an insert or update statement built on first use and kept for later lines. Each new
 * row's rowid is passed to rowAdded under its mesh.
 */
#include "core/import/consumptionlineimporter.h"

#include "core/schema/tables.h"
#include "core/sql/batchwriter.h"
#include "core/sql/sql.h"
#include "core/text/apperror.h"

#include <QCoreApplication>

ConsumptionLineImporter::ConsumptionLineImporter(const QSqlDatabase &db)
    : LineImporter(db, Tables::consumption().name, Tables::Consumption::mesh())
{
    const QString table = Tables::consumption().name;
    // The table's columns as the database has them (a file may have gained some), without
    // a server's row key.
    try {
        // With limit 0 the query returns no rows but still names every column, in the table's
        // order.
        Sql::Statement columns(m_db, QStringLiteral("select * from %1 limit 0").arg(Sql::quoted(table)));
        for (int i = 0; i < columns.columnCount(); ++i)
            m_columns << columns.columnName(i);
    } catch (const Sql::Failure &) {
        // A failed query is treated like a table with no columns, so both cases raise the same
        // error below.
        m_columns.clear();
    }
    if (m_columns.isEmpty())
        throw AppError(QCoreApplication::translate("ImportFile", "Die Tabelle %1 fehlt.").arg(table));
}

ConsumptionLineImporter::~ConsumptionLineImporter() = default;

LineResult ConsumptionLineImporter::writeFields(const QStringList &fields)
{
    namespace C = Tables::Consumption;
    const QString table = Tables::consumption().name;
    const QString mesh = ImportText::trimField(fields.at(0));
    // A line without a mesh has no key to match or store, so nothing is written.
    if (mesh.isEmpty())
        return LineResult::Skipped;

    // Both numbers are converted before anything is written.
    const QString areaText = ImportText::trimField(fields.at(1));
    const QString consumptionText = ImportText::trimField(fields.at(2));
    // An empty field is written as a null value, not as a number.
    const QVariant area = areaText.isEmpty() ? QVariant() : QVariant(ImportText::toNumber(areaText));
    const QVariant consumption =
        consumptionText.isEmpty() ? QVariant() : QVariant(ImportText::toNumber(consumptionText));

    const std::optional<qint64> rowid = findRow(mesh);
    // An overwrite empties every column after the first; the two the file knows get its
    // values.
    auto overwritten = [&] {
        QVariantList values;
        // Index 0 is skipped, so the first column keeps its value; for columns (first, area, note,
        // consumption) the list is (area, null, consumption).
        for (int i = 1; i < m_columns.size(); ++i) {
            const QString &c = m_columns.at(i);
            if (c.compare(C::area(), Qt::CaseInsensitive) == 0)
                values << area;
            else if (c.compare(C::consumption(), Qt::CaseInsensitive) == 0)
                values << consumption;
            else
                values << QVariant();
        }
        return values;
    };
    // The two column lists follow the order of insert's three values and of overwritten()'s list.
    if (BatchWriter *b = batch({C::mesh(), C::area(), C::consumption()}, m_columns.mid(1))) {
        if (rowid) {
            b->update(*rowid, overwritten());
            return LineResult::Overwritten;
        }
        rowAdded(mesh, b->insert({mesh, area, consumption}));
        return LineResult::Added;
    }
    if (rowid) {
        if (!m_update) {
            QStringList assignments;
            for (int i = 1; i < m_columns.size(); ++i)
                assignments << Sql::quoted(m_columns.at(i)) + QStringLiteral(" = ?");
            m_update = std::make_unique<Sql::Statement>(
                m_db, QStringLiteral("update %1 set %2 where rowid = ?")
                          .arg(Sql::quoted(table), assignments.join(QStringLiteral(", "))));
        }
        // Reset lets the statement kept from earlier lines be bound and run again.
        m_update->reset();
        const QVariantList values = overwritten();
        for (int i = 0; i < values.size(); ++i)
            m_update->bind(i, values.at(i));
        // The rowid takes the single mark after all the assignments, so its index equals the
        // number of values.
        m_update->bindInteger(int(values.size()), *rowid);
        m_update->run();
        return LineResult::Overwritten;
    }
    if (!m_insert)
        m_insert = std::make_unique<Sql::Statement>(
            m_db, QStringLiteral("insert into %1 (%2, %3, %4) values (?, ?, ?)")
                      .arg(Sql::quoted(table), Sql::quoted(C::mesh()), Sql::quoted(C::area()),
                           Sql::quoted(C::consumption())));
    m_insert->reset();
    m_insert->bind(0, mesh);
    m_insert->bind(1, area);
    m_insert->bind(2, consumption);
    m_insert->run();
    rowAdded(mesh, m_insert->lastInsertRowid());
    return LineResult::Added;
}
