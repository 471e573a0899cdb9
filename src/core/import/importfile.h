#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class QIODevice;

// One import file: the data lines after the header, read as a stream. Opening checks the
// whole file in one pass over its bytes (whether it is text, how long its lines are, how many
// there are) and holds nothing of it; the lines are read and decoded only as they are asked
// for. Reading is separate from importing, so a window can show "record i of n" and stop
// between lines.
class ImportFile
{
public:
    ImportFile();
    ~ImportFile();
    // A copy reads the same file from its own place in it.
    ImportFile(const ImportFile &other);
    ImportFile &operator=(const ImportFile &other);
    ImportFile(ImportFile &&other) noexcept;
    ImportFile &operator=(ImportFile &&other) noexcept;

    // How much is read from the file at a time. Tests make it tiny, so that lines and
    // characters cross the ends of what was read.
    static constexpr qsizetype DefaultBlockSize = qsizetype(1) << 20;

    // Checks the file. Raises AppError naming the file and the system's reason when it cannot
    // be read, and when it holds no text (a NUL character, or a line longer than
    // MaxLineLength): such a file is refused before anything is imported. A missing file is
    // the caller's to report before calling this.
    static ImportFile read(const QString &path, qsizetype blockSize = DefaultBlockSize);

    // The same from bytes already in memory (decoding and header handling as for a file).
    // name stands for the file in the errors.
    static ImportFile fromBytes(const QByteArray &bytes, const QString &name = QString(),
                                qsizetype blockSize = DefaultBlockSize);

    // A line longer than this is no line of an import file: the file is refused whole.
    static constexpr int MaxLineLength = 65536;

    // Number of data lines (the header is not counted; empty lines are).
    int lineCount() const;

    // Data line index (from 0). The text is UTF-8, UTF-16 LE or BE after their byte-order
    // mark; without a mark, UTF-8 when the whole file is valid UTF-8 and Windows-1252
    // otherwise, the code page such files come in from Windows programs. Lines end at CR LF,
    // LF or CR; a break after the last line adds no line.
    // Reading on is cheap; going back reads again from the place remember() kept, or from
    // the top. The reference holds until the next call. Raises AppError when the file can no
    // longer be read as it was checked.
    const QString &line(int index) const;

    // Keeps the place where line index begins, for going back to it later.
    void remember(int index) const;

private:
    struct Source;
    struct Cursor;
    std::shared_ptr<const Source> m_source;
    // The source of a file or of bytes, checked whole in one pass before any line is read.
    static std::shared_ptr<Source> checkedSource(QIODevice &device, const QString &name, qsizetype blockSize);
    mutable std::unique_ptr<Cursor> m_cursor;

    Cursor &cursor() const;
    void seekTo(qint64 offset, int line) const;
    void fill(qsizetype &scan) const;
    bool nextRawLine(QByteArrayView &raw) const;
    void goTo(int line) const;
};
