// A file of one import kind (VELMORA_IMPORT_KIND, its command's name), read and imported
// into the kind's table, which holds the rows of the seed "stored.csv" already, so that
// lines meet stored rows too. Built once for each kind listed in CMakeLists.txt.
#include "fuzzsupport.h"

#include "core/import/importkind.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const ImportKind *kind = ImportKind::byCommand(QStringLiteral(VELMORA_IMPORT_KIND));
    if (!kind)
        Fuzz::fail("no import kind has that command");
    static const QByteArray stored = [] {
        QFile file(QStringLiteral(VELMORA_FUZZ_CORPUS "/stored.csv"));
        if (!file.open(QIODevice::ReadOnly))
            Fuzz::fail("the seed stored.csv cannot be read");
        return file.readAll();
    }();
    const QSqlDatabase db = Fuzz::importDatabase();
    Sql::exec(db, QStringLiteral("delete from \"%1\"").arg(kind->table));
    Fuzz::runImport(kind->importer, reinterpret_cast<const uint8_t *>(stored.constData()),
                    size_t(stored.size()), kind->table, 0);
    const qint64 before = Fuzz::count(db, kind->table.toUtf8().constData());
    Fuzz::runImport(kind->importer, data, size, kind->table, before);
    return 0;
}
