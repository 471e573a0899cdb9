/*
 * Implements the text rules shared by import files and the base importer's plumbing. A line is
 * split and handed to the subclass's writeFields only when it has enough fields. Key lookups go
 * through a NameIndex created at first need, by prepare() or by findRow(). While batching is on,
 * batch() creates a BatchWriter on its first call. mark() and discard() forward to whichever of
 * the two exists, so that a rolled-back slice leaves no held rows and no added names behind.
 */
#include "core/import/lineimporter.h"

#include "core/dataset/nameindex.h"
#include "core/import/importfile.h"
#include "core/sql/batchwriter.h"
#include "core/sql/sql.h"
#include "core/text/helpers.h"
#include "core/text/numbertext.h"

namespace ImportText {

QStringList splitFields(const QString &line)
{
    return SplitText(line, QStringLiteral(";"));
}

QString trimField(const QString &field)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    // Codes up to 32 cover space, tab, CR and the other control characters: " \tRot\r" gives
    // "Rot".
    while (begin < end && field.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && field.at(end - 1).unicode() <= 32)
        --end;
    // When nothing was stripped, the field is returned as it is, without building a substring.
    return (begin == 0 && end == field.size()) ? field : field.mid(begin, end - begin);
}

double toNumber(const QString &trimmedField)
{
    QString text = trimmedField;
    // With "." in force, "12,5" becomes "12.5" before the strict conversion.
    text.replace(QLatin1Char(','), NumberText::decimalSeparator());
    return NumberText::toDouble(text);
}

} // namespace ImportText

LineImporter::LineImporter(const QSqlDatabase &db, const QString &keyTable, const QString &keyColumn)
    : m_db(db), m_keyTable(keyTable), m_keyColumn(keyColumn)
{
}

LineImporter::~LineImporter() = default;

LineResult LineImporter::importLine(const QString &line)
{
    return importFields(ImportText::splitFields(line));
}

LineResult LineImporter::importFields(const QStringList &fields)
{
    // A line with too few fields, such as an empty line that splits into none, is skipped before
    // writeFields sees it.
    if (fields.size() < minimumFields())
        return LineResult::Skipped;
    return writeFields(fields);
}

bool LineImporter::prepare(const QDeadlineTimer &deadline)
{
    // The index is created only once; each later call passes its new deadline to the same index.
    if (!m_index)
        m_index = std::make_unique<NameIndex>(m_db, m_keyTable, m_keyColumn);
    return m_index->load(deadline);
}

std::optional<qint64> LineImporter::findRow(const QString &name)
{
    if (!m_index)
        m_index = std::make_unique<NameIndex>(m_db, m_keyTable, m_keyColumn);
    return m_index->find(name);
}

void LineImporter::rowAdded(const QString &name, qint64 rowid)
{
    if (m_index)
        m_index->added(name, rowid);
}

void LineImporter::setBatching(bool on)
{
    // Batching stays off wherever a refused statement leaves the transaction usable, so there
    // setBatching(true) has no effect and batch() returns nullptr.
    m_batching = on && Sql::refusalEndsTransaction(m_db);
}

BatchWriter *LineImporter::batch(const QStringList &insertColumns, const QStringList &updateColumns)
{
    if (!m_batching)
        return nullptr;
    // The columns of the first call fix the writer's columns; the arguments of later calls are
    // ignored.
    if (!m_batch)
        m_batch = std::make_unique<BatchWriter>(m_db, m_keyTable, insertColumns, updateColumns);
    return m_batch.get();
}

void LineImporter::sendSome()
{
    if (m_batch)
        m_batch->sendSome();
}

void LineImporter::flush()
{
    if (m_batch)
        m_batch->flush();
}

void LineImporter::discard()
{
    // Both guards let discard() run before any batch or lookup exists.
    if (m_batch)
        m_batch->discard();
    if (m_index)
        m_index->undo();
}

void LineImporter::mark()
{
    if (m_index)
        m_index->mark();
}
