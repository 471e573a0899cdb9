#include "core/import/importfile.h"

#include "core/text/apperror.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

namespace {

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

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

QString ImportFile::decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));

    // Checked before decoding, so that a Windows-1252 file is not decoded twice.
    if (QByteArrayView(bytes).isValidUtf8())
        return QString::fromUtf8(bytes);
    return fromCp1252(bytes);
}

QStringList ImportFile::splitLines(const QString &text)
{
    QStringList lines;
    const auto *const begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = begin + text.size();
    const char16_t *start = begin;
    for (const char16_t *p = begin; p != end; ++p) {
        if (*p != u'\r' && *p != u'\n')
            continue;
        lines.append(QString(reinterpret_cast<const QChar *>(start), p - start));
        if (*p == u'\r' && p + 1 != end && p[1] == u'\n')
            ++p;
        start = p + 1;
    }
    if (start != end)
        lines.append(QString(reinterpret_cast<const QChar *>(start), end - start));
    return lines;
}

namespace {

[[noreturn]] void refuseNotText(const QString &name)
{
    throw AppError(QCoreApplication::translate("ImportFile",
                                               "Die Datei %1 ist keine Textdatei und wird nicht eingelesen.")
                       .arg(name));
}

// A file without a byte-order mark, split into lines before decoding: CR and LF are single
// bytes in UTF-8 and Windows-1252 and never part of a UTF-8 sequence. The file is then never
// held whole as text beside its lines.
QStringList unmarkedLines(const QByteArray &bytes, const QString &name)
{
    // Text files hold no NUL; pictures, archives and databases nearly always do.
    if (bytes.contains('\0'))
        refuseNotText(name);
    const bool utf8 = QByteArrayView(bytes).isValidUtf8();
    const auto decodeLine = [utf8](QByteArrayView line) {
        return utf8 ? QString::fromUtf8(line) : fromCp1252(line);
    };
    QStringList lines;
    const char *const begin = bytes.constData();
    const char *const end = begin + bytes.size();
    const char *start = begin;
    for (const char *p = begin; p != end; ++p) {
        if (*p != '\r' && *p != '\n')
            continue;
        lines.append(decodeLine(QByteArrayView(start, p - start)));
        if (*p == '\r' && p + 1 != end && p[1] == '\n')
            ++p;
        start = p + 1;
    }
    if (start != end)
        lines.append(decodeLine(QByteArrayView(start, end - start)));
    return lines;
}

bool hasByteOrderMark(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

} // namespace

ImportFile ImportFile::fromBytes(const QByteArray &bytes, const QString &name)
{
    ImportFile file;
    if (hasByteOrderMark(bytes)) {
        const QString text = decode(bytes);
        if (text.contains(QChar(0)))
            refuseNotText(name);
        file.m_lines = splitLines(text);
    } else {
        file.m_lines = unmarkedLines(bytes, name);
    }
    for (qsizetype i = 0; i < file.m_lines.size(); ++i)
        if (file.m_lines.at(i).size() > MaxLineLength)
            throw AppError(QCoreApplication::translate(
                               "ImportFile", "Zeile %1 der Datei %2 ist länger als %3 Zeichen; die Datei "
                                             "wird nicht eingelesen.")
                               .arg(i + 1)
                               .arg(name)
                               .arg(MaxLineLength));
    // The first line is a header, whatever it holds.
    if (!file.m_lines.isEmpty())
        file.m_lines.removeFirst();
    return file;
}

ImportFile ImportFile::read(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(QCoreApplication::translate("ImportFile", "Datei %1 kann nicht geöffnet werden. %2")
                           .arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw AppError(QCoreApplication::translate("ImportFile", "Datei %1 kann nicht gelesen werden. %2")
                           .arg(path, f.errorString()));
    return fromBytes(bytes, path);
}
