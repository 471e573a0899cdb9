// A recipe file, read and imported into a table that holds two recipes already.
#include "fuzzsupport.h"

#include "core/import/recipelineimporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QSqlDatabase db = Fuzz::importDatabase();
    Sql::exec(db, QStringLiteral("delete from T_Farben"));
    Sql::exec(db,
              QStringLiteral(
                  "insert into T_Farben (Rezeptname, \"Farbe-1\", \"Anteil-1\") values (?, ?, ?), (?, ?, ?)"),
              {QStringLiteral("HKS 13 K"), QStringLiteral("010"), 100.0, QStringLiteral("Größe"), QString(),
               QVariant()});
    Fuzz::runImport<RecipeLineImporter>(data, size, "T_Farben", 2);
    return 0;
}
