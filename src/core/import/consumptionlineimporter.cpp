#include "core/import/consumptionlineimporter.h"

#include "core/data/sql.h"
#include "core/data/tables.h"
#include "core/text/apperror.h"

#include <QCoreApplication>
#include <QSqlRecord>

ConsumptionLineImporter::ConsumptionLineImporter(const QSqlDatabase &db) : LineImporter(db)
{
    const QString table = Tables::consumption().name;
    const QSqlRecord rec = m_db.record(table);
    for (int i = 0; i < rec.count(); ++i)
        m_columns << rec.fieldName(i);
    if (m_columns.isEmpty())
        throw AppError(QCoreApplication::translate("ImportFile", "Die Tabelle %1 fehlt.").arg(table));
}

LineResult ConsumptionLineImporter::writeFields(const QStringList &fields)
{
    namespace C = Tables::Consumption;
    const QString table = Tables::consumption().name;
    const QString mesh = ImportText::trimField(fields.at(0));
    if (mesh.isEmpty())
        return LineResult::Skipped;

    // Both numbers are converted before anything is written.
    const QString areaText = ImportText::trimField(fields.at(1));
    const QString consumptionText = ImportText::trimField(fields.at(2));
    const QVariant area = areaText.isEmpty() ? QVariant() : QVariant(ImportText::toNumber(areaText));
    const QVariant consumption =
        consumptionText.isEmpty() ? QVariant() : QVariant(ImportText::toNumber(consumptionText));

    const QVariant rowid = firstRowid(table, C::mesh(), mesh);
    const bool found = !rowid.isNull();

    if (found) {
        // Every column after the first is emptied; the two the file knows get its values.
        QStringList assignments;
        QVariantList values;
        for (int i = 1; i < m_columns.size(); ++i) {
            const QString &c = m_columns.at(i);
            assignments << Sql::quoted(c) + QStringLiteral(" = ?");
            if (c.compare(C::area(), Qt::CaseInsensitive) == 0)
                values << area;
            else if (c.compare(C::consumption(), Qt::CaseInsensitive) == 0)
                values << consumption;
            else
                values << QVariant();
        }
        values << rowid;
        Sql::exec(m_db,
                  QStringLiteral("update %1 set %2 where rowid = ?")
                      .arg(Sql::quoted(table), assignments.join(QStringLiteral(", "))),
                  values);
    } else {
        Sql::exec(m_db,
                  QStringLiteral("insert into %1 (%2, %3, %4) values (?, ?, ?)")
                      .arg(Sql::quoted(table), Sql::quoted(C::mesh()), Sql::quoted(C::area()),
                           Sql::quoted(C::consumption())),
                  {mesh, area, consumption});
    }
    return found ? LineResult::Overwritten : LineResult::Added;
}
