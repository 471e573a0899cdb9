// A consumption file, read and imported into a table that holds two meshes already.
#include "fuzzsupport.h"

#include "core/import/consumptionlineimporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QSqlDatabase db = Fuzz::importDatabase();
    Sql::exec(db, QStringLiteral("delete from T_Farbverbrauch"));
    Sql::exec(db, QStringLiteral("insert into T_Farbverbrauch values (?, ?, ?), (?, ?, ?)"),
              {QStringLiteral("77-55 W"), 10.0, 0.5, QStringLiteral("Gewebe Ä"), QVariant(), QVariant()});
    Fuzz::runImport<ConsumptionLineImporter>(data, size, "T_Farbverbrauch", 2);
    return 0;
}
