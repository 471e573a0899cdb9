// A settings file as read at start: parsed, every value read as the program reads its
// values, one value written. Writing the content and parsing it again changes nothing, and
// the written value comes back.
#include "fuzzsupport.h"

#include "core/settings/inistore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::startQt();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    IniStore store;
    store.parse(bytes);
    for (const QString &section : store.sectionNames()) {
        for (const QString &key : store.keyNames(section)) {
            const QString path = section + QLatin1Char('\\') + key;
            try {
                store.readInteger(path, 0);
            } catch (const AppError &) {
            }
            store.readBool(path, false);
            store.readString(path);
        }
    }
    // The value: the input's second half as text, so a written value may hold anything a
    // user can type, line breaks included.
    const QString value = QString::fromUtf8(bytes.mid(bytes.size() / 2));
    store.writeString(QStringLiteral("Fuzz\\Wert"), value);
    const QByteArray first = store.toBytes();

    IniStore again;
    again.parse(first);
    if (again.toBytes() != first)
        Fuzz::fail("the written file reads back differently");
    QString expected = value;
    expected.replace(QLatin1String("\r\n"), QLatin1String(" "));
    expected.replace(QLatin1Char('\r'), QLatin1Char(' '));
    expected.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (again.readString(QStringLiteral("Fuzz\\Wert")) != expected)
        Fuzz::fail("the written value reads back differently");
    return 0;
}
