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

QString fromCp1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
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

    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromCp1252(bytes);
}

QStringList ImportFile::splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

ImportFile ImportFile::fromBytes(const QByteArray &bytes, const QString &name)
{
    ImportFile file;
    const QString text = decode(bytes);
    // Text files hold no NUL; pictures, archives and databases nearly always do.
    if (text.contains(QChar(0)))
        throw AppError(QCoreApplication::translate(
                           "ImportFile", "Die Datei %1 ist keine Textdatei und wird nicht eingelesen.")
                           .arg(name));
    file.m_lines = splitLines(text);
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
