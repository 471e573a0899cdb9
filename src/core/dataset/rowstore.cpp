#include "core/dataset/rowstore.h"

#include "core/sql/sql.h"
#include "core/text/apperror.h"
#include "core/text/germancollation.h"

#include <QCoreApplication>
#include <QHashFunctions>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace {

// Storage grows in fixed pieces, never by copying what is there: reading 100,000 rows
// then touches each byte once. A column's row count is kept by the column; this only
// holds room for that many values.
constexpr int kChunkShift = 12;
constexpr size_t kChunkRows = size_t(1) << kChunkShift;

template <typename T> class Chunked
{
public:
    T &operator[](size_t i) { return m_chunks[i >> kChunkShift][i & (kChunkRows - 1)]; }
    const T &operator[](size_t i) const { return m_chunks[i >> kChunkShift][i & (kChunkRows - 1)]; }

    // Room for n values; a slot not yet written holds zero.
    void reserveFor(size_t n)
    {
        while ((m_chunks.size() << kChunkShift) < n)
            m_chunks.emplace_back(new T[kChunkRows]());
    }

private:
    std::vector<std::unique_ptr<T[]>> m_chunks;
};

[[noreturn]] void tooLarge()
{
    throw AppError(
        QCoreApplication::translate("RowStore", "Die Datenmenge ist zu groß, um sie im Speicher zu halten."));
}

// Texts longer than this rarely repeat; they are not worth a look-up.
constexpr qsizetype kInternMaxLength = 64;
// After this many look-ups a column whose texts hardly repeat (names, descriptions)
// stops looking.
constexpr quint32 kInternTrial = 512;

// Texts of one column, each stored as its length (7 bits a byte) and its bytes, in blocks
// of 64 KiB; a reference is the block's number and the position in it. Texts too long for
// a block are kept apart, their reference marked by the top bit.
class TextArena
{
public:
    static constexpr int kBlockShift = 16;
    static constexpr quint32 kBlockSize = quint32(1) << kBlockShift;
    static constexpr quint32 kLarge = quint32(1) << 31;
    static constexpr qsizetype kLargeText = 16 * 1024;

    QByteArrayView at(quint32 ref) const
    {
        if (ref & kLarge) {
            const std::string &s = m_large[ref & ~kLarge];
            return QByteArrayView(s.data(), qsizetype(s.size()));
        }
        const auto *p = reinterpret_cast<const unsigned char *>(m_blocks[ref >> kBlockShift].get()) +
                        (ref & (kBlockSize - 1));
        quint64 n = 0;
        for (int shift = 0;; shift += 7) {
            const unsigned char b = *p++;
            n |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80))
                break;
        }
        return QByteArrayView(reinterpret_cast<const char *>(p), qsizetype(n));
    }

    quint32 append(QByteArrayView bytes)
    {
        if (bytes.size() > kLargeText) {
            if (m_large.size() >= kLarge)
                tooLarge();
            m_large.emplace_back(bytes.data(), size_t(bytes.size()));
            return quint32(m_large.size() - 1) | kLarge;
        }
        unsigned char length[3];
        int lengthBytes = 0;
        for (quint64 n = quint64(bytes.size());;) {
            const unsigned char low = n & 0x7F;
            n >>= 7;
            length[lengthBytes++] = n ? (low | 0x80) : low;
            if (!n)
                break;
        }
        const quint32 needed = quint32(lengthBytes + bytes.size());
        if (m_blocks.empty() || m_used + needed > kBlockSize) {
            if (m_blocks.size() >= (kLarge >> kBlockShift))
                tooLarge();
            m_blocks.emplace_back(new char[kBlockSize]);
            m_used = 0;
        }
        char *p = m_blocks.back().get() + m_used;
        std::memcpy(p, length, size_t(lengthBytes));
        if (!bytes.isEmpty())
            std::memcpy(p + lengthBytes, bytes.data(), size_t(bytes.size()));
        const quint32 ref = (quint32(m_blocks.size() - 1) << kBlockShift) | m_used;
        m_used += needed;
        return ref;
    }

    // The same text stored once, while the column's texts repeat often enough to pay for
    // the look-up.
    quint32 store(QByteArrayView bytes)
    {
        if (!m_interning || bytes.size() > kInternMaxLength)
            return append(bytes);
        if (++m_tries == kInternTrial && m_hits * 4 < m_tries) {
            m_interning = false;
            m_slots = {};
            return append(bytes);
        }
        const size_t mask = m_slots.size() - 1;
        size_t i = qHash(bytes) & mask;
        while (const quint32 s = m_slots[i]) {
            if (at(s - 1) == bytes) {
                ++m_hits;
                return s - 1;
            }
            i = (i + 1) & mask;
        }
        const quint32 ref = append(bytes);
        m_slots[i] = ref + 1;
        if (++m_slotsUsed * 2 > m_slots.size())
            growSlots();
        return ref;
    }

    // Takes other's texts after these; remap() then turns one of other's references into
    // the reference of the same text here. Texts stored later are matched only with the
    // ones stored here before: a text may be held twice, which costs room, not meaning.
    struct Shift
    {
        quint32 blocks = 0;
        quint32 large = 0;
    };
    Shift adopt(TextArena &&other)
    {
        const Shift shift{quint32(m_blocks.size()), quint32(m_large.size())};
        if (m_blocks.size() + other.m_blocks.size() > (kLarge >> kBlockShift) ||
            m_large.size() + other.m_large.size() > kLarge)
            tooLarge();
        if (!other.m_blocks.empty()) {
            for (auto &block : other.m_blocks)
                m_blocks.push_back(std::move(block));
            m_used = other.m_used; // the last block, with room left, is other's now
        }
        for (auto &text : other.m_large)
            m_large.push_back(std::move(text));
        other = TextArena();
        return shift;
    }
    static quint32 remap(quint32 ref, Shift shift)
    {
        return (ref & kLarge) ? (((ref & ~kLarge) + shift.large) | kLarge)
                              : ref + (shift.blocks << kBlockShift);
    }

private:
    void growSlots()
    {
        std::vector<quint32> grown(m_slots.size() * 2, 0);
        const size_t mask = grown.size() - 1;
        for (const quint32 s : m_slots) {
            if (!s)
                continue;
            size_t i = qHash(at(s - 1)) & mask;
            while (grown[i])
                i = (i + 1) & mask;
            grown[i] = s;
        }
        m_slots = std::move(grown);
    }

    std::vector<std::unique_ptr<char[]>> m_blocks;
    quint32 m_used = 0;
    std::vector<std::string> m_large;

    // Open addressing over references (reference + 1; 0 marks a free slot).
    std::vector<quint32> m_slots = std::vector<quint32>(64, 0);
    quint32 m_slotsUsed = 0;
    quint32 m_tries = 0;
    quint32 m_hits = 0;
    bool m_interning = true;
};

// A double as 8 bytes whose byte order is the numbers' order.
void appendOrderedNumber(std::string &key, double d)
{
    if (d == 0)
        d = 0; // -0 sorts with 0
    quint64 bits = std::bit_cast<quint64>(d);
    bits = (bits & (quint64(1) << 63)) ? ~bits : (bits | (quint64(1) << 63));
    for (int shift = 56; shift >= 0; shift -= 8)
        key += char((bits >> shift) & 0xFF);
}

} // namespace

struct RowStore::Column
{
    // Cells of another type than the column's own, which are rare: a text in a number
    // column, a byte string anywhere.
    struct Odd
    {
        CellType type = CellType::Null;
        qint64 integer = 0;
        double real = 0;
        std::string bytes;
    };

    CellType kind = CellType::Null; // the column's own type; Null until the first value
    size_t rows = 0;
    std::vector<quint64> nulls; // one bit a row, set for null
    Chunked<qint64> integers;   // kind Integer
    Chunked<double> reals;      // kind Real
    Chunked<quint32> texts;     // kind Text or Blob: references into the arena
    TextArena arena;
    std::unordered_map<int, Odd> odd;

    bool isNull(size_t row) const { return (nulls[row >> 6] >> (row & 63)) & 1; }
    void setNullBit(size_t row, bool null)
    {
        const quint64 bit = quint64(1) << (row & 63);
        if (null)
            nulls[row >> 6] |= bit;
        else
            nulls[row >> 6] &= ~bit;
    }

    void growActive()
    {
        switch (kind) {
        case CellType::Integer:
            integers.reserveFor(rows);
            break;
        case CellType::Real:
            reals.reserveFor(rows);
            break;
        case CellType::Text:
        case CellType::Blob:
            texts.reserveFor(rows);
            break;
        case CellType::Null:
            break;
        }
    }

    // Once for every cell of every row read: kept inline where rows are appended.
    Q_ALWAYS_INLINE void appendNull()
    {
        if ((rows & 63) == 0 && (rows >> 6) == nulls.size())
            nulls.push_back(0);
        setNullBit(rows, true);
        // A new piece of storage only when the row starts one.
        if ((rows++ & (kChunkRows - 1)) == 0)
            growActive();
    }

    // The last row's value stays in its slot; the row is null again once appended anew.
    void removeLast()
    {
        --rows;
        if (!odd.empty())
            odd.erase(int(rows));
    }

    // Whether a value of type t takes the column's compact form; the first value decides
    // a column's type.
    bool takes(CellType t)
    {
        if (kind == CellType::Null) {
            kind = t;
            growActive();
        }
        return kind == t;
    }

    void setPlain(int row)
    {
        setNullBit(size_t(row), false);
        if (!odd.empty())
            odd.erase(row);
    }

    void setOdd(int row, Odd cell)
    {
        setNullBit(size_t(row), false);
        odd[row] = std::move(cell);
    }

    // Other's cells after these, when both columns keep the same type (or either has no
    // value yet): the compact values are copied, texts move with their blocks.
    bool appendSameKind(Column &&other)
    {
        if (other.kind != CellType::Null && kind != other.kind) {
            if (kind != CellType::Null)
                return false;
            takes(other.kind);
        }
        const size_t base = rows;
        const TextArena::Shift shift = (kind == CellType::Text || kind == CellType::Blob)
                                           ? arena.adopt(std::move(other.arena))
                                           : TextArena::Shift();
        for (size_t r = 0; r < other.rows; ++r) {
            appendNull();
            if (other.isNull(r))
                continue;
            setNullBit(base + r, false);
            switch (other.kind) {
            case CellType::Integer:
                integers[base + r] = other.integers[r];
                break;
            case CellType::Real:
                reals[base + r] = other.reals[r];
                break;
            case CellType::Text:
            case CellType::Blob:
                texts[base + r] = TextArena::remap(other.texts[r], shift);
                break;
            case CellType::Null:
                break;
            }
        }
        for (auto &[row, cell] : other.odd)
            odd[int(base) + row] = std::move(cell);
        other = Column();
        return true;
    }
};

RowStore::RowStore(int columnCount)
{
    m_columns.reserve(size_t(columnCount));
    for (int c = 0; c < columnCount; ++c)
        m_columns.push_back(std::make_unique<Column>());
}

RowStore::~RowStore() = default;
RowStore::RowStore(RowStore &&) noexcept = default;
RowStore &RowStore::operator=(RowStore &&) noexcept = default;

void RowStore::setColumnHint(int c, CellType type)
{
    Column &col = column(c);
    if (col.kind == CellType::Null && type != CellType::Null)
        col.takes(type);
}

int RowStore::appendRow(qint64 rowid)
{
    m_rowids.push_back(rowid);
    m_deleted.push_back(false);
    for (auto &col : m_columns)
        col->appendNull();
    return rowCount() - 1;
}

void RowStore::removeLastRow()
{
    if (m_rowids.empty())
        return;
    m_rowids.pop_back();
    m_deleted.pop_back();
    for (auto &col : m_columns)
        col->removeLast();
}

void RowStore::append(RowStore &&other)
{
    Q_ASSERT(other.columnCount() == columnCount());
    const int base = rowCount();
    const int added = other.rowCount();
    m_rowids.insert(m_rowids.end(), other.m_rowids.begin(), other.m_rowids.end());
    m_deleted.insert(m_deleted.end(), other.m_deleted.begin(), other.m_deleted.end());
    for (int c = 0; c < columnCount(); ++c) {
        if (column(c).appendSameKind(std::move(other.column(c))))
            continue;
        // The columns took different types (a column without a declared type): cell by
        // cell, as the rows would have been read.
        Column &col = column(c);
        for (int r = 0; r < added; ++r) {
            col.appendNull();
            switch (other.type(r, c)) {
            case CellType::Null:
                break;
            case CellType::Integer:
                setInteger(base + r, c, other.integer(r, c));
                break;
            case CellType::Real:
                setReal(base + r, c, other.real(r, c));
                break;
            case CellType::Text:
                setText(base + r, c, other.text(r, c));
                break;
            case CellType::Blob:
                setBlob(base + r, c, other.text(r, c));
                break;
            }
        }
    }
    other = RowStore(columnCount());
}

void RowStore::setDeleted(int row)
{
    m_deleted[size_t(row)] = true;
    for (int c = 0; c < columnCount(); ++c)
        setNull(row, c);
}

void RowStore::setNull(int row, int c)
{
    Column &col = column(c);
    col.setNullBit(size_t(row), true);
    if (!col.odd.empty())
        col.odd.erase(row);
}

void RowStore::setInteger(int row, int c, qint64 value)
{
    Column &col = column(c);
    if (col.takes(CellType::Integer)) {
        col.integers[size_t(row)] = value;
        col.setPlain(row);
    } else {
        col.setOdd(row, {CellType::Integer, value, 0, {}});
    }
}

void RowStore::setReal(int row, int c, double value)
{
    Column &col = column(c);
    if (col.takes(CellType::Real)) {
        col.reals[size_t(row)] = value;
        col.setPlain(row);
    } else {
        col.setOdd(row, {CellType::Real, 0, value, {}});
    }
}

void RowStore::setText(int row, int c, QByteArrayView utf8)
{
    Column &col = column(c);
    if (col.takes(CellType::Text)) {
        col.texts[size_t(row)] = col.arena.store(utf8);
        col.setPlain(row);
    } else {
        col.setOdd(row, {CellType::Text, 0, 0, std::string(utf8.data(), size_t(utf8.size()))});
    }
}

void RowStore::setBlob(int row, int c, QByteArrayView bytes)
{
    Column &col = column(c);
    if (col.takes(CellType::Blob)) {
        col.texts[size_t(row)] = col.arena.store(bytes);
        col.setPlain(row);
    } else {
        col.setOdd(row, {CellType::Blob, 0, 0, std::string(bytes.data(), size_t(bytes.size()))});
    }
}

// Stores what binding the value writes, so the row read back later compares equal.
void RowStore::setValue(int row, int c, const QVariant &value)
{
    using Type = Sql::Statement::Type;
    switch (Sql::storageClass(value)) {
    case Type::Null:
        setNull(row, c);
        return;
    case Type::Integer:
        setInteger(row, c, value.toLongLong());
        return;
    case Type::Real:
        setReal(row, c, value.toDouble());
        return;
    case Type::Blob:
        setBlob(row, c, value.toByteArray());
        return;
    case Type::Text:
        setText(row, c, Sql::storedText(value));
        return;
    }
}

RowStore::CellType RowStore::type(int row, int c) const
{
    const Column &col = column(c);
    if (col.isNull(size_t(row)))
        return CellType::Null;
    if (!col.odd.empty())
        if (const auto it = col.odd.find(row); it != col.odd.end())
            return it->second.type;
    return col.kind;
}

// A cell of the column's own type is in the compact form; any other type is an odd one.
qint64 RowStore::integer(int row, int c) const
{
    const Column &col = column(c);
    switch (type(row, c)) {
    case CellType::Integer:
        return col.kind == CellType::Integer ? col.integers[size_t(row)] : col.odd.at(row).integer;
    case CellType::Real:
        return qint64(real(row, c));
    default:
        return 0;
    }
}

double RowStore::real(int row, int c) const
{
    const Column &col = column(c);
    switch (type(row, c)) {
    case CellType::Real:
        return col.kind == CellType::Real ? col.reals[size_t(row)] : col.odd.at(row).real;
    case CellType::Integer:
        return double(integer(row, c));
    default:
        return 0;
    }
}

QByteArrayView RowStore::text(int row, int c) const
{
    const Column &col = column(c);
    const CellType t = type(row, c);
    if (t != CellType::Text && t != CellType::Blob)
        return {};
    if (t == col.kind)
        return col.arena.at(col.texts[size_t(row)]);
    const std::string &bytes = col.odd.at(row).bytes;
    return QByteArrayView(bytes.data(), qsizetype(bytes.size()));
}

QVariant RowStore::value(int row, int c) const
{
    switch (type(row, c)) {
    case CellType::Null:
        return QVariant(QMetaType::fromType<QString>());
    case CellType::Integer:
        return QVariant(qlonglong(integer(row, c)));
    case CellType::Real:
        return QVariant(real(row, c));
    case CellType::Text: {
        // An empty text is not null: it must bind back as '' and not as NULL.
        const QByteArrayView t = text(row, c);
        return QVariant(t.isEmpty() ? QStringLiteral("") : QString::fromUtf8(t));
    }
    case CellType::Blob:
        return QVariant(text(row, c).toByteArray());
    }
    return QVariant();
}

// The sort keys of a run of rows, and those rows in the keys' order.
struct RowStore::SortedRun
{
    int first = 0;
    std::string keys;
    std::vector<quint32> starts; // where each row's key begins, and the end of the last
    std::vector<int> order;

    std::string_view keyOf(int row) const
    {
        const size_t i = size_t(row - first);
        return std::string_view(keys.data() + starts[i], starts[i + 1] - starts[i]);
    }
};

// The order of two rows' keys as if each text's key were whole: its folded text, a 0
// byte, then the text's own bytes (GermanCollation::appendSortKey). Most pairs differ
// within the shorter key; the rest goes to keyTie().
inline bool RowStore::keyLess(int c, std::string_view ka, int a, std::string_view kb, int b) const
{
    const size_t n = std::min(ka.size(), kb.size());
    if (const int d = std::char_traits<char>::compare(ka.data(), kb.data(), n))
        return d < 0;
    return keyTie(c, ka, a, kb, b);
}

// Keys equal as far as the shorter one goes.
bool RowStore::keyTie(int c, std::string_view ka, int a, std::string_view kb, int b) const
{
    if (ka.empty() || ka.front() != '\2')
        return ka.size() < kb.size(); // nulls, numbers and byte strings have whole keys
    if (ka.size() == kb.size()) {
        // The same folded text: the texts' own bytes decide.
        const QByteArrayView ta = text(a, c), tb = text(b, c);
        return std::string_view(ta.data(), size_t(ta.size())) <
               std::string_view(tb.data(), size_t(tb.size()));
    }
    // One folded text begins the other: the shorter key goes on with its 0 byte, which
    // comes first unless the longer one goes on with a 0 byte too.
    const size_t n = std::min(ka.size(), kb.size());
    const std::string_view longer = ka.size() < kb.size() ? kb : ka;
    if (longer[n] != '\0')
        return ka.size() < kb.size();
    const auto whole = [&](int row) {
        std::string key(1, '\2');
        GermanCollation::appendSortKey(text(row, c), key);
        return key;
    };
    return whole(a) < whole(b);
}

RowStore::SortedRun RowStore::sortedRun(int c, int first, int end) const
{
    // One key per row, compared as plain bytes: the class of the value (null, number,
    // text, byte string), then the value in its class's order. Their size is known
    // closely beforehand, so the keys are not copied while they grow.
    SortedRun run;
    run.first = first;
    size_t expected = 0;
    for (int row = first; row < end; ++row) {
        const CellType t = type(row, c);
        expected += t == CellType::Text   ? size_t(text(row, c).size()) + 2
                    : t == CellType::Blob ? size_t(text(row, c).size()) + 1
                                          : 9;
    }
    run.keys.reserve(expected);
    run.starts.resize(size_t(end - first) + 1);
    std::string &keys = run.keys;
    // Positions of 32 bits halve what they take beside the keys; keys of 4 GiB would be
    // texts of over 2 GiB in one column, which the store does not hold either.
    const auto position = [&keys] {
        if (keys.size() > std::numeric_limits<quint32>::max())
            tooLarge();
        return quint32(keys.size());
    };
    for (int row = first; row < end; ++row) {
        run.starts[size_t(row - first)] = position();
        switch (type(row, c)) {
        case CellType::Null:
            keys += '\0';
            break;
        case CellType::Integer:
        case CellType::Real:
            keys += '\1';
            appendOrderedNumber(keys, real(row, c));
            break;
        case CellType::Text:
            // The folded text alone, half the key: keyLess() looks at the rest of the
            // full key only where the folded texts leave the order open.
            keys += '\2';
            GermanCollation::appendFoldedKey(text(row, c), keys);
            break;
        case CellType::Blob: {
            keys += '\3';
            const QByteArrayView b = text(row, c);
            keys.append(b.data(), size_t(b.size()));
            break;
        }
        }
    }
    run.starts.back() = position();
    run.order.resize(size_t(end - first));
    for (int row = first; row < end; ++row)
        run.order[size_t(row - first)] = row;
    // Equal keys keep the order they were read in, as SQLite's sort does.
    std::stable_sort(run.order.begin(), run.order.end(),
                     [&](int a, int b) { return keyLess(c, run.keyOf(a), a, run.keyOf(b), b); });
    return run;
}

std::vector<int> RowStore::germanOrder(int c) const
{
    const int n = rowCount();
    // A large set (a window over every recipe) is sorted in two halves at once, one on a
    // second thread, and the halves merged; a tie takes the first half's row first, so the
    // order is the one sort would give.
    constexpr int kTwoThreadsFrom = 20000;
    if (n < kTwoThreadsFrom)
        return sortedRun(c, 0, n).order;
    const int half = n / 2;
    SortedRun upper;
    std::exception_ptr failed;
    std::thread helper([&] {
        try {
            upper = sortedRun(c, half, n);
        } catch (...) {
            failed = std::current_exception();
        }
    });
    SortedRun lower;
    try {
        lower = sortedRun(c, 0, half);
    } catch (...) {
        helper.join();
        throw;
    }
    helper.join();
    if (failed)
        std::rethrow_exception(failed);
    const auto keyOf = [&](int row) { return row < half ? lower.keyOf(row) : upper.keyOf(row); };
    std::vector<int> order(static_cast<size_t>(n));
    std::merge(lower.order.begin(), lower.order.end(), upper.order.begin(), upper.order.end(), order.begin(),
               [&](int a, int b) { return keyLess(c, keyOf(a), a, keyOf(b), b); });
    return order;
}
