/*
 * Keeps the folded keys of a table packed in one byte vector and finds them through an
 * open-addressing table of offsets with linear probing. The constructor prepares a batch query in
 * descending rowid order and sizes the table from the row count. load() then fills it batch by
 * batch, and find() finishes loading before it looks anything up. added() and undo() keep the
 * index in step with an import; undo() clears slots only, so the entry bytes stay in m_keys.
 * reserve() must run before slotOf() whenever a key may be inserted, because growing rehashes and
 * moves every slot.
 */
#include "core/dataset/nameindex.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// A batch shorter than this is the last one, which ends the loading.
constexpr int kBatchRows = 2048;

// An entry of the key store: the rowid, then the length and its flag.
constexpr qsizetype kRowidBytes = sizeof(qint64);
constexpr qsizetype kHeadBytes = kRowidBytes + sizeof(quint32);
// The top bit of the stored length marks UTF-16 characters; the remaining bits count the code
// units.
constexpr quint32 kWide = 0x80000000u;

// The same for a key however it is stored: over its UTF-16 code units.
template <typename Unit> size_t hashUnits(const Unit *units, qsizetype n)
{
    // Each unit is widened to 16 bits first, so a key stored as Latin-1 bytes hashes like its
    // UTF-16 form: ü as byte 0xFC and as unit 0x00FC give the same hash.
    quint64 h = 0xcbf29ce484222325ull;
    for (qsizetype i = 0; i < n; ++i) {
        h ^= quint16(units[i]);
        h *= 0x100000001b3ull;
    }
    // These shifts and the multiply spread high bits into the low ones, which are all the slot
    // mask keeps.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return size_t(h);
}

size_t hashKey(const QString &key)
{
    return hashUnits(reinterpret_cast<const char16_t *>(key.utf16()), key.size());
}

} // namespace

NameIndex::NameIndex(const QSqlDatabase &db, const QString &table, const QString &column)
{
    // Highest rowid first, each row replacing what a later one of its key left: the first
    // stored row of a key is the one kept, at one hash operation per row. Rows are read by
    // rowid ranges, so no statement stays open between batches.
    m_batch = std::make_unique<Sql::Statement>(
        db, QStringLiteral("select rowid, %1 from %2 where %1 is not null and rowid <= ? order by rowid desc "
                           "limit ?")
                .arg(Sql::quoted(column), Sql::quoted(table)));
    // Parameter 1, the batch size, never changes; parameter 0, the rowid bound, is bound again
    // before each batch.
    m_batch->bindInteger(1, kBatchRows);
    Sql::Statement count(db, QStringLiteral("select count(*) from %1").arg(Sql::quoted(table)));
    // The count includes rows with a null key, so the table may start larger than needed, never
    // smaller.
    reserve(count.next() ? qsizetype(count.integer(0)) : 0);
}

NameIndex::~NameIndex() = default;

bool NameIndex::load(const QDeadlineTimer &deadline)
{
    while (m_batch) {
        m_batch->reset();
        m_batch->bindInteger(0, m_next);
        int rows = 0;
        qint64 lowest = 0;
        while (m_batch->next()) {
            // Rows arrive in descending rowid order, so after the loop this holds the batch's
            // lowest rowid, below which the next batch starts.
            lowest = m_batch->integer(0);
            const QString key = fold(m_batch->value(1).toString());
            // Reserving before slotOf matters: growing rehashes the table and would leave a slot
            // found earlier pointing elsewhere.
            reserve(m_count + 1);
            const qsizetype slot = slotOf(key);
            // A key already seen came from a higher rowid, so the lower rowid overwrites it; in
            // the end each key holds its lowest rowid.
            if (m_slots[size_t(slot)] != 0)
                setRowid(m_slots[size_t(slot)] - 1, lowest);
            else
                insertSlot(slot, append(key, lowest));
            ++rows;
        }
        // Stopping at the smallest rowid avoids subtracting 1 from it.
        if (rows < kBatchRows || lowest == std::numeric_limits<qint64>::min())
            m_batch.reset();
        else
            m_next = lowest - 1;
        // The deadline is checked only after a batch, so each call reads at least one.
        if (m_batch && deadline.hasExpired())
            break;
    }
    return isLoaded();
}

std::optional<qint64> NameIndex::find(const QString &name)
{
    // With the default deadline this reads every remaining row.
    load();
    const quint32 entry = m_slots[size_t(slotOf(fold(name)))];
    return entry == 0 ? std::nullopt : std::optional<qint64>(rowidAt(entry - 1));
}

void NameIndex::added(const QString &name, qint64 rowid)
{
    const QString key = fold(name);
    reserve(m_count + 1);
    const qsizetype slot = slotOf(key);
    // An earlier row of the same key stays the one found.
    if (m_slots[size_t(slot)] != 0)
        return;
    const quint32 offset = append(key, rowid);
    insertSlot(slot, offset);
    if (m_marking)
        m_sinceMark.push_back(offset);
}

void NameIndex::undo()
{
    // Only slots are cleared; the entries stay in m_keys as unused bytes, and marking remains on
    // after undo.
    for (auto it = m_sinceMark.crbegin(); it != m_sinceMark.crend(); ++it)
        remove(*it);
    m_sinceMark.clear();
}

qint64 NameIndex::rowidAt(quint32 offset) const
{
    qint64 rowid = 0;
    // Entries are packed without alignment, so their fields are read and written through memcpy.
    std::memcpy(&rowid, m_keys.data() + offset, sizeof rowid);
    return rowid;
}

void NameIndex::setRowid(quint32 offset, qint64 rowid)
{
    std::memcpy(m_keys.data() + offset, &rowid, sizeof rowid);
}

size_t NameIndex::hashAt(quint32 offset) const
{
    quint32 length = 0;
    std::memcpy(&length, m_keys.data() + offset + kRowidBytes, sizeof length);
    const char *chars = m_keys.data() + offset + kHeadBytes;
    if (length & kWide) {
        const qsizetype n = length & ~kWide;
        std::vector<char16_t> units(static_cast<size_t>(n));
        // The characters are copied out because they may not be aligned for char16_t.
        std::memcpy(units.data(), chars, size_t(n) * 2);
        return hashUnits(units.data(), n);
    }
    return hashUnits(reinterpret_cast<const unsigned char *>(chars), length);
}

qsizetype NameIndex::slotOf(const QString &key) const
{
    const size_t mask = m_slots.size() - 1;
    const auto *const units = reinterpret_cast<const char16_t *>(key.utf16());
    const qsizetype n = key.size();
    // The mask works because reserve keeps the size a power of two, at least 16. The loop ends
    // because the table is at most three quarters full, so an empty slot is always reached.
    for (size_t i = hashKey(key) & mask;; i = (i + 1) & mask) {
        const quint32 entry = m_slots[i];
        if (entry == 0)
            return qsizetype(i);
        const char *const at = m_keys.data() + entry - 1;
        quint32 length = 0;
        std::memcpy(&length, at + kRowidBytes, sizeof length);
        if (qsizetype(length & ~kWide) != n)
            continue;
        const char *const chars = at + kHeadBytes;
        bool same = true;
        if (length & kWide) {
            same = std::memcmp(chars, units, size_t(n) * 2) == 0;
        } else {
            // A Latin-1 entry is compared unit by unit, each byte widened first.
            for (qsizetype c = 0; c < n && same; ++c)
                same = units[c] == char16_t(static_cast<unsigned char>(chars[c]));
        }
        if (same)
            return qsizetype(i);
    }
}

quint32 NameIndex::append(const QString &key, qint64 rowid)
{
    const qsizetype n = key.size();
    const auto *const units = reinterpret_cast<const char16_t *>(key.utf16());
    // Only a key with a unit above 0xFF is stored as UTF-16; "grün" takes 12 + 4 = 16 bytes.
    const bool wide = std::any_of(units, units + n, [](char16_t c) { return c > 0xFF; });
    const size_t offset = m_keys.size();
    const size_t bytes = size_t(kHeadBytes) + size_t(n) * (wide ? 2 : 1);
    // Slots hold offsets of 32 bits.
    if (offset + bytes >= std::numeric_limits<quint32>::max() || n >= qsizetype(kWide))
        throw std::bad_alloc();
    m_keys.resize(offset + bytes);
    char *const at = m_keys.data() + offset;
    std::memcpy(at, &rowid, sizeof rowid);
    // The check above keeps n below the top bit, so the flag and the count never overlap.
    const quint32 length = quint32(n) | (wide ? kWide : 0);
    std::memcpy(at + kRowidBytes, &length, sizeof length);
    if (wide)
        std::memcpy(at + kHeadBytes, units, size_t(n) * 2);
    else
        for (qsizetype c = 0; c < n; ++c)
            at[kHeadBytes + c] = char(units[c]);
    return quint32(offset);
}

void NameIndex::insertSlot(qsizetype slot, quint32 offset)
{
    // Stored as offset + 1 so that the entry at offset 0 is told apart from an empty slot.
    m_slots[size_t(slot)] = offset + 1;
    ++m_count;
}

void NameIndex::reserve(qsizetype keys)
{
    // At most three quarters full, so that probing stays short.
    size_t size = 16;
    // For example, with 13 keys: 16 slots allow only 12, so the size becomes 32.
    while (size * 3 / 4 < size_t(keys))
        size *= 2;
    if (size <= m_slots.size())
        return;
    std::vector<quint32> table(size, 0);
    const size_t mask = size - 1;
    for (const quint32 entry : m_slots) {
        if (entry == 0)
            continue;
        // Rehashing reads each key back from m_keys, since no string is kept.
        size_t i = hashAt(entry - 1) & mask;
        while (table[i] != 0)
            i = (i + 1) & mask;
        table[i] = entry;
    }
    m_slots.swap(table);
}

void NameIndex::remove(quint32 offset)
{
    const size_t mask = m_slots.size() - 1;
    size_t i = hashAt(offset) & mask;
    // Probing starts at the key's home slot; reaching an empty slot means the offset is not in the
    // table.
    while (m_slots[i] != offset + 1) {
        if (m_slots[i] == 0)
            return;
        i = (i + 1) & mask;
    }
    // Later keys of the probe run move up into the gap, unless their own slot lies after it.
    m_slots[i] = 0;
    --m_count;
    for (size_t j = (i + 1) & mask; m_slots[j] != 0; j = (j + 1) & mask) {
        const size_t home = hashAt(m_slots[j] - 1) & mask;
        // An entry stays when its home lies cyclically in (i, j], because moving it to i would put
        // it before its home. With mask 15, i = 14 and j = 1, homes 15, 0 and 1 stay.
        const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (stays)
            continue;
        m_slots[i] = m_slots[j];
        m_slots[j] = 0;
        i = j;
    }
}
