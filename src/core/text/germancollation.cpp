#include "core/text/germancollation.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstring>

namespace GermanCollation {

namespace {

// Folds a code point for ordering: base letter without accents, lower case.
// Returns the number of output units (ß gives two).
int foldSlow(char32_t cp, char32_t out[2])
{
    if (cp == 0x00DF) { // ß
        out[0] = 's';
        out[1] = 's';
        return 2;
    }
    const QString decomposed = QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_D);
    const QString base = decomposed.isEmpty() ? QString::fromUcs4(&cp, 1) : decomposed.left(1);
    const QString folded = base.toCaseFolded();
    out[0] = folded.isEmpty() ? cp : char32_t(folded.at(0).unicode());
    return 1;
}

// The Latin letters of German and its neighbours are looked up, not normalised.
constexpr char32_t tableSize = 0x250;

int foldCodePoint(char32_t cp, char32_t out[2])
{
    if (cp < 0x80) {
        out[0] = (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
        return 1;
    }
    if (cp == 0x00DF)
        return foldSlow(cp, out);
    if (cp < tableSize) {
        static const std::array<char32_t, tableSize> table = [] {
            std::array<char32_t, tableSize> t{};
            char32_t tmp[2];
            for (char32_t c = 0; c < tableSize; ++c) {
                foldSlow(c, tmp);
                t[c] = tmp[0];
            }
            return t;
        }();
        out[0] = table[cp];
        return 1;
    }
    return foldSlow(cp, out);
}

// Decodes UTF-8 as SQLite hands it over; a stray byte stands for itself.
class Utf8Decoder
{
public:
    Utf8Decoder(const unsigned char *p, qsizetype length) : m_p(p), m_end(p + length) {}

    bool next(char32_t &cp)
    {
        if (m_p == m_end)
            return false;
        const unsigned char c = *m_p++;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : extra == 1 ? (c & 0x1F) : c;
        for (; extra > 0 && m_p != m_end && (*m_p & 0xC0) == 0x80; --extra)
            cp = (cp << 6) | (*m_p++ & 0x3F);
        if (cp == 0)
            cp = 0xFFFD; // keeps 0 free as the end mark
        return true;
    }

private:
    const unsigned char *m_p;
    const unsigned char *m_end;
};

// Walks a text folded unit by folded unit.
class FoldedReader
{
public:
    explicit FoldedReader(QByteArrayView utf8)
        : m_decoder(reinterpret_cast<const unsigned char *>(utf8.data()), utf8.size())
    {
    }
    // The next folded unit, or 0 at the end.
    char32_t next()
    {
        if (m_pos == m_count) {
            char32_t cp;
            if (!m_decoder.next(cp))
                return 0;
            m_count = foldCodePoint(cp, m_units);
            m_pos = 0;
        }
        return m_units[m_pos++];
    }

private:
    Utf8Decoder m_decoder;
    char32_t m_units[2] = {0, 0};
    int m_count = 0;
    int m_pos = 0;
};

// Folded units are below 0x200000, so this form of UTF-8 keeps their order byte by byte,
// and it never writes a 0 byte for them.
void appendUnit(char32_t u, std::string &out)
{
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xF0 | (u >> 18));
        out += char(0x80 | ((u >> 12) & 0x3F));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

} // namespace

int compare(QByteArrayView a, QByteArrayView b)
{
    FoldedReader ra(a);
    FoldedReader rb(b);
    for (;;) {
        const char32_t x = ra.next();
        const char32_t y = rb.next();
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            break;
    }
    // Equal when folded: byte order of UTF-8 is code point order, deterministic.
    const qsizetype common = std::min(a.size(), b.size());
    if (common > 0)
        if (const int exact = std::memcmp(a.data(), b.data(), size_t(common)))
            return exact < 0 ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compare(QStringView a, QStringView b)
{
    return compare(QByteArrayView(a.toUtf8()), QByteArrayView(b.toUtf8()));
}

void appendFoldedKey(QByteArrayView utf8, std::string &key)
{
    // Plain ASCII, the common case, folds byte by byte.
    qsizetype ascii = 0;
    while (ascii < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[ascii]);
        if (c == 0 || c >= 0x80)
            break;
        key += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
        ++ascii;
    }
    FoldedReader reader(utf8.sliced(ascii));
    while (const char32_t u = reader.next())
        appendUnit(u, key);
}

void appendSortKey(QByteArrayView utf8, std::string &key)
{
    key.reserve(key.size() + 2 * size_t(utf8.size()) + 1);
    appendFoldedKey(utf8, key);
    key += '\0';
    key.append(utf8.data(), size_t(utf8.size()));
}

int sqliteCompare(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return compare(QByteArrayView(static_cast<const char *>(a), lengthA),
                   QByteArrayView(static_cast<const char *>(b), lengthB));
}

} // namespace GermanCollation
