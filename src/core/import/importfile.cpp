#include "core/import/importfile.h"

#include "core/text/apperror.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

enum class Encoding { Utf8, Windows1252, Utf8Marked, Utf16LE, Utf16BE };

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes keep
// their C1 code as Windows itself maps them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *d++ = (b >= 0x80 && b <= 0x9F) ? kCp1252High[b - 0x80] : char16_t(b);
    }
    return out;
}

AppError cannotOpen(const QString &name, const QString &reason)
{
    return AppError(QCoreApplication::translate("ImportFile", "Datei %1 kann nicht geöffnet werden. %2")
                        .arg(name, reason));
}

AppError cannotRead(const QString &name, const QString &reason)
{
    return AppError(QCoreApplication::translate("ImportFile", "Datei %1 kann nicht gelesen werden. %2")
                        .arg(name, reason));
}

// The file no longer is what was checked: it changed on the disk during the import.
AppError changed(const QString &name)
{
    return cannotRead(name,
                      QCoreApplication::translate("ImportFile", "Sie wurde während des Einlesens geändert."));
}

qint64 readSome(QIODevice &device, char *into, qint64 max, const QString &name)
{
    const qint64 n = device.read(into, max);
    if (n < 0)
        throw cannotRead(name, device.errorString());
    return n;
}

// The lengths of one file's lines as it is read, and the first line too long. A line's length
// is counted in UTF-16 units of its text, as the import holds it; without a byte-order mark
// it is counted both as UTF-8 and as Windows-1252 (one unit a byte), since only the end of
// the file tells which of the two it is.
struct LineCheck
{
    qint64 index = 0; // line being read, the header being 0
    qint64 bytes = 0;
    qint64 units = 0;
    qint64 firstLongBytes = -1;
    qint64 firstLongUnits = -1;
    bool afterCr = false; // an LF right after it ends no further line
    bool nul = false;

    void endLine()
    {
        if (bytes > ImportFile::MaxLineLength && firstLongBytes < 0)
            firstLongBytes = index;
        if (units > ImportFile::MaxLineLength && firstLongUnits < 0)
            firstLongUnits = index;
        ++index;
        bytes = 0;
        units = 0;
    }
    // True when c ended a line or was the LF of a CR LF.
    bool lineBreak(char16_t c)
    {
        if (afterCr) {
            afterCr = false;
            if (c == u'\n')
                return true;
        }
        if (c != u'\r' && c != u'\n')
            return false;
        endLine();
        afterCr = c == u'\r';
        return true;
    }
    void endFile()
    {
        if (bytes > 0)
            endLine();
    }
};

// Bytes of UTF-8 or Windows-1252. Follows UTF-8's sequences to tell whether the file is valid
// UTF-8 and how many UTF-16 units its lines decode to: every byte that is no part of a whole
// sequence becomes one replacement character.
struct ByteCheck : LineCheck
{
    bool invalid = false;
    int need = 0;  // continuation bytes still to come
    int taken = 0; // bytes of the sequence so far
    int seqUnits = 0;
    unsigned char lo = 0x80, hi = 0xBF; // range of the next continuation byte

    void start(int more, unsigned char low, unsigned char high, int unitsOfChar)
    {
        need = more;
        taken = 1;
        lo = low;
        hi = high;
        seqUnits = unitsOfChar;
        ++bytes;
    }

    void byte(unsigned char b)
    {
        if (need > 0) {
            if (b >= lo && b <= hi) {
                ++bytes;
                ++taken;
                lo = 0x80;
                hi = 0xBF;
                if (--need == 0)
                    units += seqUnits;
                return;
            }
            units += taken;
            invalid = true;
            need = 0;
        }
        if (b < 0x80) {
            if (lineBreak(b))
                return;
            if (b == 0)
                nul = true;
            ++bytes;
            ++units;
            return;
        }
        afterCr = false;
        if (b >= 0xC2 && b <= 0xDF)
            start(1, 0x80, 0xBF, 1);
        else if (b == 0xE0)
            start(2, 0xA0, 0xBF, 1);
        else if (b == 0xED)
            start(2, 0x80, 0x9F, 1); // no surrogates
        else if (b >= 0xE1 && b <= 0xEF)
            start(2, 0x80, 0xBF, 1);
        else if (b == 0xF0)
            start(3, 0x90, 0xBF, 2);
        else if (b >= 0xF1 && b <= 0xF3)
            start(3, 0x80, 0xBF, 2);
        else if (b == 0xF4)
            start(3, 0x80, 0x8F, 2);
        else {
            invalid = true;
            ++bytes;
            ++units;
        }
    }

    void block(const unsigned char *p, const unsigned char *end)
    {
        while (p != end) {
            if (need == 0 && !afterCr) {
                // Plain ASCII above the control characters: most of any file.
                const unsigned char *run = p;
                while (p != end && unsigned(*p - 0x0E) < 0x72u)
                    ++p;
                bytes += p - run;
                units += p - run;
                if (p == end)
                    break;
            }
            byte(*p++);
        }
    }

    void endFile()
    {
        if (need > 0) {
            units += taken;
            invalid = true;
            need = 0;
        }
        LineCheck::endFile();
    }
};

struct Check
{
    Encoding encoding = Encoding::Utf8;
    qint64 dataStart = 0;
    int lines = 0;
};

[[noreturn]] void refuseNotText(const QString &name)
{
    throw AppError(QCoreApplication::translate("ImportFile",
                                               "Die Datei %1 ist keine Textdatei und wird nicht eingelesen.")
                       .arg(name));
}

[[noreturn]] void refuseLong(qint64 index, const QString &name)
{
    throw AppError(QCoreApplication::translate("ImportFile",
                                               "Zeile %1 der Datei %2 ist länger als %3 Zeichen; die Datei "
                                               "wird nicht eingelesen.")
                       .arg(index + 1)
                       .arg(name)
                       .arg(ImportFile::MaxLineLength));
}

// One pass over the file's bytes, a block at a time: its encoding, where the text begins and
// how many lines it has. Refuses a file that holds no text, as a whole.
Check check(QIODevice &device, const QString &name, qsizetype blockSize)
{
    QByteArray block(std::max<qsizetype>(blockSize, 3), Qt::Uninitialized);
    char *const data = block.data();
    // The byte-order mark, however few bytes a read gives.
    qint64 have = 0;
    while (have < 3) {
        const qint64 n = readSome(device, data + have, 3 - have, name);
        if (n == 0)
            break;
        have += n;
    }
    const QByteArrayView head(data, have);
    Check result;
    if (head.startsWith("\xEF\xBB\xBF")) {
        result.encoding = Encoding::Utf8Marked;
        result.dataStart = 3;
    } else if (head.startsWith("\xFF\xFE")) {
        result.encoding = Encoding::Utf16LE;
        result.dataStart = 2;
    } else if (head.startsWith("\xFE\xFF")) {
        result.encoding = Encoding::Utf16BE;
        result.dataStart = 2;
    }
    qsizetype first = have - result.dataStart; // bytes after the mark already read
    std::memmove(data, data + result.dataStart, size_t(first));
    const auto nextBlock = [&]() -> qint64 {
        if (first >= 0) {
            const qint64 n = first + readSome(device, data + first, block.size() - first, name);
            first = -1;
            return n;
        }
        return readSome(device, data, block.size(), name);
    };

    qint64 longLine = -1;
    qint64 lines = 0;
    if (result.encoding == Encoding::Utf16LE || result.encoding == Encoding::Utf16BE) {
        const bool le = result.encoding == Encoding::Utf16LE;
        LineCheck c;
        int half = -1; // the first byte of a unit split between blocks
        for (qint64 n; (n = nextBlock()) > 0;) {
            const auto *p = reinterpret_cast<const unsigned char *>(data);
            const auto *const end = p + n;
            while (p != end) {
                if (half < 0 && end - p < 2) {
                    half = *p++;
                    break;
                }
                const unsigned a = half >= 0 ? unsigned(half) : *p++;
                const unsigned b = *p++;
                half = -1;
                const auto unit = char16_t(le ? a | b << 8 : a << 8 | b);
                if (c.lineBreak(unit))
                    continue;
                if (unit == 0)
                    c.nul = true;
                c.bytes += 2;
                ++c.units;
            }
        }
        if (half >= 0) { // an odd last byte becomes a replacement character
            ++c.bytes;
            ++c.units;
        }
        c.endFile();
        if (c.nul)
            refuseNotText(name);
        longLine = c.firstLongUnits;
        lines = c.index;
    } else {
        ByteCheck c;
        for (qint64 n; (n = nextBlock()) > 0;) {
            const auto *p = reinterpret_cast<const unsigned char *>(data);
            c.block(p, p + n);
        }
        c.endFile();
        // Text files hold no NUL; pictures, archives and databases nearly always do.
        if (c.nul)
            refuseNotText(name);
        if (result.encoding == Encoding::Utf8 && c.invalid)
            result.encoding = Encoding::Windows1252;
        longLine = result.encoding == Encoding::Windows1252 ? c.firstLongBytes : c.firstLongUnits;
        lines = c.index;
    }
    if (longLine >= 0)
        refuseLong(longLine, name);
    // Records are counted in an int; a file with more lines cannot be shown or stepped through.
    if (lines - 1 > std::numeric_limits<int>::max())
        throw AppError(QCoreApplication::translate(
                           "ImportFile", "Die Datei %1 hat mehr als %2 Zeilen und wird nicht eingelesen.")
                           .arg(name)
                           .arg(std::numeric_limits<int>::max()));
    // The first line is a header, whatever it holds.
    result.lines = int(std::max<qint64>(lines - 1, 0));
    return result;
}

} // namespace

struct ImportFile::Source
{
    QString path; // empty for bytes in memory
    QByteArray bytes;
    QString name;
    qsizetype blockSize = DefaultBlockSize;
    Check check;
};

struct ImportFile::Cursor
{
    std::unique_ptr<QIODevice> device;
    QByteArray buffer;
    qsizetype pos = 0; // unread bytes are pos..end
    qsizetype end = 0;
    qint64 offset = 0; // of the buffer's first byte in the file
    bool atEnd = false;
    int next = 0; // the line beginning at pos, the header being 0
    int currentIndex = -1;
    QString current;
    int keptIndex = -1;
    qint64 keptOffset = 0;
    QStringDecoder decoder;
};

ImportFile::ImportFile() = default;
ImportFile::~ImportFile() = default;
ImportFile::ImportFile(ImportFile &&other) noexcept = default;
ImportFile &ImportFile::operator=(ImportFile &&other) noexcept = default;

ImportFile::ImportFile(const ImportFile &other) : m_source(other.m_source)
{
}

ImportFile &ImportFile::operator=(const ImportFile &other)
{
    if (this != &other) {
        m_source = other.m_source;
        m_cursor.reset();
    }
    return *this;
}

ImportFile ImportFile::fromBytes(const QByteArray &bytes, const QString &name, qsizetype blockSize)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    auto source = checkedSource(device, name, blockSize);
    source->bytes = bytes;
    ImportFile file;
    file.m_source = std::move(source);
    return file;
}

ImportFile ImportFile::read(const QString &path, qsizetype blockSize)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw cannotOpen(path, f.errorString());
    auto source = checkedSource(f, path, blockSize);
    source->path = path;
    ImportFile file;
    file.m_source = std::move(source);
    return file;
}

std::shared_ptr<ImportFile::Source> ImportFile::checkedSource(QIODevice &device, const QString &name,
                                                              qsizetype blockSize)
{
    auto source = std::make_shared<Source>();
    source->blockSize = std::max<qsizetype>(blockSize, 1);
    source->check = check(device, name, source->blockSize);
    source->name = name;
    return source;
}

int ImportFile::lineCount() const
{
    return m_source ? m_source->check.lines : 0;
}

namespace {

// Bytes per code unit of the file's text.
int unitSize(Encoding encoding)
{
    return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE ? 2 : 1;
}

} // namespace

ImportFile::Cursor &ImportFile::cursor() const
{
    if (m_cursor)
        return *m_cursor;
    Q_ASSERT(m_source);
    const Source &s = *m_source;
    auto c = std::make_unique<Cursor>();
    if (s.path.isEmpty()) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(s.bytes);
        buffer->open(QIODevice::ReadOnly);
        c->device = std::move(buffer);
    } else {
        auto f = std::make_unique<QFile>(s.path);
        if (!f->open(QIODevice::ReadOnly))
            throw cannotOpen(s.name, f->errorString());
        c->device = std::move(f);
    }
    switch (s.check.encoding) {
    case Encoding::Utf8Marked:
        c->decoder = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        break;
    case Encoding::Utf16LE:
        c->decoder = QStringDecoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        break;
    case Encoding::Utf16BE:
        c->decoder = QStringDecoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        break;
    default:
        break;
    }
    c->buffer.resize(s.blockSize);
    m_cursor = std::move(c);
    seekTo(s.check.dataStart, 0);
    return *m_cursor;
}

void ImportFile::seekTo(qint64 offset, int line) const
{
    Cursor &c = *m_cursor;
    if (!c.device->seek(offset))
        throw cannotRead(m_source->name, c.device->errorString());
    c.pos = 0;
    c.end = 0;
    c.offset = offset;
    c.atEnd = false;
    c.next = line;
}

// Reads more after what is still unread, which moves to the front of the buffer first; scan
// is an index into the buffer that moves with it.
void ImportFile::fill(qsizetype &scan) const
{
    Cursor &c = *m_cursor;
    if (c.pos > 0) {
        std::memmove(c.buffer.data(), c.buffer.constData() + c.pos, size_t(c.end - c.pos));
        c.offset += c.pos;
        scan -= c.pos;
        c.end -= c.pos;
        c.pos = 0;
    }
    if (c.end == c.buffer.size()) {
        // A line of the checked file fits many times; a longer one means the file changed.
        if (c.buffer.size() > 4 * qsizetype(MaxLineLength) + 16)
            throw changed(m_source->name);
        c.buffer.resize(c.buffer.size() * 2);
    }
    const qint64 n = readSome(*c.device, c.buffer.data() + c.end,
                              std::min<qint64>(m_source->blockSize, c.buffer.size() - c.end), m_source->name);
    if (n == 0)
        c.atEnd = true;
    c.end += n;
}

bool ImportFile::nextRawLine(QByteArrayView &raw) const
{
    Cursor &c = *m_cursor;
    const Encoding encoding = m_source->check.encoding;
    const int u = unitSize(encoding);
    const bool be = encoding == Encoding::Utf16BE;
    const auto unitAt = [&](qsizetype i) -> char16_t {
        const auto *p = reinterpret_cast<const unsigned char *>(c.buffer.constData()) + i;
        if (u == 1)
            return *p;
        return be ? char16_t(p[0] << 8 | p[1]) : char16_t(p[0] | p[1] << 8);
    };
    qsizetype scan = c.pos;
    for (;;) {
        qsizetype brk = -1;
        if (u == 1) {
            const char *const b = c.buffer.constData();
            for (qsizetype i = scan; i < c.end; ++i) {
                const char ch = b[i];
                if (static_cast<unsigned char>(ch) <= '\r' && (ch == '\r' || ch == '\n')) {
                    brk = i;
                    break;
                }
            }
            if (brk < 0)
                scan = c.end;
        } else {
            for (; scan + 1 < c.end; scan += 2) {
                const char16_t ch = unitAt(scan);
                if (ch == u'\r' || ch == u'\n') {
                    brk = scan;
                    break;
                }
            }
        }
        if (brk >= 0) {
            qsizetype after = brk + u;
            if (unitAt(brk) == u'\r') {
                // Whether an LF follows is known only once it is read.
                if (after + u > c.end && !c.atEnd) {
                    scan = brk;
                    fill(scan);
                    continue;
                }
                if (after + u <= c.end && unitAt(after) == u'\n')
                    after += u;
            }
            raw = QByteArrayView(c.buffer.constData() + c.pos, brk - c.pos);
            c.pos = after;
            ++c.next;
            return true;
        }
        if (c.atEnd) {
            if (c.pos == c.end)
                return false;
            raw = QByteArrayView(c.buffer.constData() + c.pos, c.end - c.pos);
            c.pos = c.end;
            ++c.next;
            return true;
        }
        fill(scan);
    }
}

const QString &ImportFile::line(int index) const
{
    Q_ASSERT(index >= 0 && index < lineCount());
    Cursor &c = cursor();
    if (index == c.currentIndex)
        return c.current;
    goTo(index + 1);
    QByteArrayView raw;
    if (!nextRawLine(raw))
        throw changed(m_source->name);
    switch (m_source->check.encoding) {
    case Encoding::Utf8:
        c.current = QString::fromUtf8(raw);
        break;
    case Encoding::Windows1252:
        c.current = fromCp1252(raw);
        break;
    default:
        c.current = c.decoder.decode(raw);
        break;
    }
    c.currentIndex = index;
    return c.current;
}

void ImportFile::goTo(int line) const
{
    Cursor &c = *m_cursor;
    if (line < c.next) {
        c.currentIndex = -1;
        if (c.keptIndex >= 0 && c.keptIndex + 1 <= line)
            seekTo(c.keptOffset, c.keptIndex + 1);
        else
            seekTo(m_source->check.dataStart, 0);
    }
    QByteArrayView raw;
    while (c.next < line)
        if (!nextRawLine(raw))
            throw changed(m_source->name);
}

void ImportFile::remember(int index) const
{
    Cursor &c = cursor();
    goTo(index + 1);
    c.keptIndex = index;
    c.keptOffset = c.offset + c.pos;
}
