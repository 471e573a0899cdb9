#pragma once

#include "core/import/lineimporter.h"
#include "core/sql/sql.h"

// Lines of a price file into T_Grundfarben. Columns of a line:
//  1 colour code (the key, "Farbe"), 2 "Bezeichnung", 3 "Preis je kg" with a decimal
//  comma; later fields are ignored.
// A line with the code of a stored row overwrites the first such row's name and price; its
// currency stays, as the file has none. An empty field stores an empty column.
class PriceLineImporter : public LineImporter
{
public:
    // Raises AppError when db has no price table.
    explicit PriceLineImporter(const QSqlDatabase &db);
    ~PriceLineImporter() override;

    int minimumFields() const override { return 3; }

protected:
    LineResult writeFields(const QStringList &fields) override;

private:
    std::unique_ptr<Sql::Statement> m_insert;
    std::unique_ptr<Sql::Statement> m_update;
};
