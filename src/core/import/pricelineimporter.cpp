/*
 * Writes one price line. The trimmed colour code is the key; the name is trimmed, and the price is
 * converted from decimal-comma text, with empty fields becoming null. A code that findRow knows
 * updates that row's name and price; otherwise a row is inserted and passed to rowAdded, so later
 * lines of the same file find it. When the base class hands out a BatchWriter, rows go through it.
 * Otherwise two statements, each built on first use and reset for every line, write directly.
 */
#include "core/import/pricelineimporter.h"

#include "core/database/database.h"
#include "core/schema/tables.h"
#include "core/sql/batchwriter.h"
#include "core/text/apperror.h"

#include <QCoreApplication>

PriceLineImporter::PriceLineImporter(const QSqlDatabase &db)
    : LineImporter(db, Tables::prices().name, Tables::Prices::colour())
{
    // Checked once in the constructor, so no line is tried against a database without the table.
    if (!Database::hasTable(m_db, Tables::prices().name))
        throw AppError(
            QCoreApplication::translate("ImportFile", "Die Tabelle %1 fehlt.").arg(Tables::prices().name));
}

PriceLineImporter::~PriceLineImporter() = default;

LineResult PriceLineImporter::writeFields(const QStringList &fields)
{
    namespace P = Tables::Prices;
    const QString table = Tables::prices().name;
    const QString colour = ImportText::trimField(fields.at(0));
    // A blank colour code skips the line and writes nothing.
    if (colour.isEmpty())
        return LineResult::Skipped;

    // The price is converted before anything is written.
    const QString nameText = ImportText::trimField(fields.at(1));
    const QString priceText = ImportText::trimField(fields.at(2));
    const QVariant name = nameText.isEmpty() ? QVariant() : QVariant(nameText);
    // toNumber raises here, before any write, so a bad price leaves the table as it was for this
    // line; "3,75" gives 3.75.
    const QVariant price = priceText.isEmpty() ? QVariant() : QVariant(ImportText::toNumber(priceText));

    // The update columns leave out the colour, so an overwrite keeps the stored code's spelling
    // and touches no other column.
    if (BatchWriter *b = batch({P::colour(), P::name(), P::price()}, {P::name(), P::price()})) {
        if (const std::optional<qint64> rowid = findRow(colour)) {
            b->update(*rowid, {name, price});
            return LineResult::Overwritten;
        }
        // The rowid the writer returns for the held row goes into the lookup, so a later line with
        // the same code updates it instead of inserting again.
        rowAdded(colour, b->insert({colour, name, price}));
        return LineResult::Added;
    }
    if (const std::optional<qint64> rowid = findRow(colour)) {
        if (!m_update)
            m_update = std::make_unique<Sql::Statement>(
                m_db, QStringLiteral("update %1 set %2 = ?, %3 = ? where rowid = ?")
                          .arg(Sql::quoted(table), Sql::quoted(P::name()), Sql::quoted(P::price())));
        // The reset clears the previous line's execution before the new values are bound.
        m_update->reset();
        m_update->bind(0, name);
        m_update->bind(1, price);
        m_update->bindInteger(2, *rowid);
        m_update->run();
        return LineResult::Overwritten;
    }
    if (!m_insert)
        m_insert = std::make_unique<Sql::Statement>(
            m_db, QStringLiteral("insert into %1 (%2, %3, %4) values (?, ?, ?)")
                      .arg(Sql::quoted(table), Sql::quoted(P::colour()), Sql::quoted(P::name()),
                           Sql::quoted(P::price())));
    m_insert->reset();
    m_insert->bind(0, colour);
    m_insert->bind(1, name);
    m_insert->bind(2, price);
    m_insert->run();
    // Recording the new rowid means a repeated code later in the file, written in any case,
    // overwrites this row.
    rowAdded(colour, m_insert->lastInsertRowid());
    return LineResult::Added;
}
