#pragma once

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class BatchWriter;
class ImportFile;
class NameIndex;

// What one line of an import file did to the table.
enum class LineResult { Skipped, Added, Overwritten };

// The text rules shared by the import file formats.
namespace ImportText {

// Cuts a line at every ";": an empty line gives no fields, otherwise one field more than
// there are semicolons (adjacent or trailing semicolons give empty fields). No quoting.
QStringList splitFields(const QString &line);

// Strips characters with a code of 32 or less (blanks, tabs, control characters) from
// both ends.
QString trimField(const QString &field);

// A number written with a decimal comma: every "," becomes the separator in force, then
// the strict conversion applies. Raises the conversion error naming the converted text.
double toNumber(const QString &trimmedField);

} // namespace ImportText

// Writes the lines of one kind of import file into its table on db. A failing line raises
// AppError (conversion error or the database's text) and leaves the table as it was
// before that line; lines written earlier stay written.
class LineImporter
{
public:
    // keyTable and keyColumn name the rows a line's first field finds.
    LineImporter(const QSqlDatabase &db, const QString &keyTable, const QString &keyColumn);
    virtual ~LineImporter();

    const QSqlDatabase &database() const { return m_db; }
    // The table the lines go into.
    const QString &table() const { return m_keyTable; }

    // Fewer fields than this and the line is skipped without a message.
    virtual int minimumFields() const = 0;

    // One line as read from the file (not yet split).
    LineResult importLine(const QString &line);

    // One line already split (fields as cut, untrimmed).
    LineResult importFields(const QStringList &fields);

    // Reads what finding stored rows needs (their keys) until deadline has passed, at least
    // a part of it; true once all is read. A line imported before reads the rest at once.
    bool prepare(const QDeadlineTimer &deadline);

    // On a server, lines may be held and sent together (see BatchWriter) instead of each on
    // its own: on turns that on where the backend gains from it; off sends nothing, see
    // flush(). A run turns it on for a slice inside its transaction.
    void setBatching(bool on);
    bool batching() const { return m_batching; }
    // Hands the held lines to the database once there are enough of them to be worth it,
    // returning while it writes them (see BatchWriter::send()); raises AppError when it
    // refused lines sent before.
    void sendSome();
    // Sends the held lines and waits until all are written; raises AppError when the
    // database refuses them.
    void flush();
    // Forgets the held lines and the rows they added to the name lookup since the last
    // mark(), after their transaction was rolled back.
    void discard();
    void mark();

protected:
    // Called with at least minimumFields() fields.
    virtual LineResult writeFields(const QStringList &fields) = 0;

    // The rowid of the first row whose key equals name without regard to case (umlauts
    // included); none when there is none. The keys are read once, by prepare() or at the
    // first lookup.
    std::optional<qint64> findRow(const QString &name);
    // To be called for every row a line adds, so that later lines find it.
    void rowAdded(const QString &name, qint64 rowid);

    // While batching, the writer that holds the lines' rows (created with these columns at
    // the first call); nullptr when lines are written at once.
    BatchWriter *batch(const QStringList &insertColumns, const QStringList &updateColumns);

    QSqlDatabase m_db;

private:
    QString m_keyTable;
    QString m_keyColumn;
    std::unique_ptr<NameIndex> m_index;
    std::unique_ptr<BatchWriter> m_batch;
    bool m_batching = false;
};

// Called before data line number (1-based) of total; returning false stops the run there.
using ImportProgress = std::function<bool(int number, int total)>;
