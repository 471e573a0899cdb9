#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <string>

// The order German readers expect of names: case-insensitive, umlauts and accents with
// their base letter (Ä with A), ß as ss. Texts equal in that sense are told apart by their
// bytes (UTF-8, that is code point order), so the order is total and repeatable.
namespace GermanCollation {

// Negative, zero or positive as a sorts before, with or after b.
int compare(QByteArrayView utf8a, QByteArrayView utf8b);
int compare(QStringView a, QStringView b);

// Appends to key a byte string whose plain byte order (as std::string compares) is the
// collation's order: the folded text, a 0 byte, then the text's own bytes.
void appendSortKey(QByteArrayView utf8, std::string &key);
// The first part of that key alone, the folded text: where two of them are equal, or one
// begins the other, the rest of the keys decides.
void appendFoldedKey(QByteArrayView utf8, std::string &key);

// The comparison in the form SQLite registers for a collation.
int sqliteCompare(void *, int lengthA, const void *a, int lengthB, const void *b);

} // namespace GermanCollation
