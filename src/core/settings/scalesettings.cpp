/*
 * Holds the scale section's four values as raw strings and turns each into a typed value only when
 * asked; each getter throws an AppError naming the key when the text cannot be used. kFields binds
 * each setting key to a member, so read and write loop over the same table and leave defaults and
 * write rules to SettingKeys. endpoint parses Anschluss with the parsed baud rate, so a bad
 * Baudrate makes endpoint throw even for a TCP address.
 */
#include "core/settings/scalesettings.h"

#include "core/settings/inistore.h"
#include "core/settings/settingkeys.h"
#include "core/text/apperror.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace {

// A pointer to member, so that one loop reads or writes all four strings.
struct Field
{
    SettingKeys::Key key;
    QString ScaleSettings::*member;
};
constexpr Field kFields[] = {
    {SettingKeys::Anschluss, &ScaleSettings::Anschluss},
    {SettingKeys::Baudrate, &ScaleSettings::Baudrate},
    {SettingKeys::Protokoll, &ScaleSettings::Protokoll},
    {SettingKeys::Toleranz, &ScaleSettings::Toleranz},
};

QString tr(const char *text)
{
    return QCoreApplication::translate("ScaleSettings", text);
}

} // namespace

QString ScaleSettings::section()
{
    return QString::fromUtf8(SettingKeys::Section::Scale);
}

ScaleEndpoint ScaleSettings::endpoint() const
{
    return parseEndpoint(Anschluss, baudRate());
}

int ScaleSettings::baudRate() const
{
    // Blank gives 9600; "0", "-5" or "9600 baud" throw.
    const QString text = Baudrate.trimmed();
    if (text.isEmpty())
        return defaultBaudRate();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0)
        throw AppError(tr("Die Baudrate \"%1\" in den Einstellungen (Abschnitt [Waage], Schlüssel Baudrate) "
                          "ist keine Zahl über 0.")
                           .arg(text));
    return value;
}

ScaleProtocol ScaleSettings::protocol() const
{
    if (Protokoll.trimmed().isEmpty())
        return ScaleProtocol::Sics;
    // The parse error is replaced by one that names the section and the key, with the trimmed
    // value.
    try {
        return parseProtocol(Protokoll);
    } catch (const AppError &) {
        throw AppError(tr("Das Protokoll \"%1\" in den Einstellungen (Abschnitt [Waage], Schlüssel "
                          "Protokoll) ist unbekannt; möglich sind SICS und Kontinuierlich.")
                           .arg(Protokoll.trimmed()));
    }
}

double ScaleSettings::tolerance() const
{
    QString text = Toleranz.trimmed();
    if (text.isEmpty())
        return defaultTolerance();
    // After the comma becomes a point, grammar takes digits with an optional fraction, or a
    // leading point: "0,5", "1." and ".25" pass, while "1e3" and "-1" do not. A text that fails
    // leaves value at 0, and so does a number too large for a double, so the check below throws.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression grammar(QStringLiteral("^\\d+(\\.\\d*)?$|^\\.\\d+$"));
    double value = 0;
    if (grammar.match(text).hasMatch()) {
        const QByteArray bytes = text.toLatin1();
        // from_chars always reads a point, whatever the system locale; grammar has matched only
        // digits and a point, so the Latin-1 bytes hold the whole text.
        std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    }
    if (!(value > 0) || !std::isfinite(value))
        throw AppError(tr("Die Toleranz \"%1\" in den Einstellungen (Abschnitt [Waage], Schlüssel Toleranz) "
                          "ist keine Grammzahl über 0.")
                           .arg(Toleranz.trimmed()));
    return value;
}

ScaleEndpoint ScaleSettings::parseEndpoint(const QString &given, int baudRate)
{
    const QString text = given.trimmed();
    ScaleEndpoint out;
    out.baudRate = baudRate;
    // A device path may hold a colon (/dev/serial/by-id/usb-…:1.0-port0); a host never
    // starts with a slash.
    static const QRegularExpression hostPort(
        QStringLiteral("^(?:\\[([^\\]]+)\\]|([^/\\[\\]:\\s][^:\\s]*)):(\\d+)$"));
    if (const QRegularExpressionMatch m = hostPort.match(text); m.hasMatch()) {
        // Digits too many for an int convert to 0, so they fail the range check too.
        const int port = m.captured(3).toInt();
        if (port < 1 || port > 65535)
            throw AppError(tr("Der Port in \"%1\" liegt nicht zwischen 1 und 65535.").arg(text));
        out.kind = ScaleEndpoint::Kind::Tcp;
        out.host = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        out.port = quint16(port);
        return out;
    }
    // What is left must be non-empty with no spaces, and may hold a colon only when it starts with
    // a slash: "localhost:abc" throws, while "COM3" and "/dev/ttyUSB0" become the device.
    if (text.isEmpty() || (!text.startsWith(QLatin1Char('/')) && text.contains(QLatin1Char(':'))) ||
        text.contains(QLatin1Char(' ')))
        throw AppError(tr("\"%1\" ist weder ein Anschluss (etwa /dev/ttyUSB0) noch RECHNER:PORT "
                          "(etwa 192.168.0.20:4001).")
                           .arg(text));
    out.kind = ScaleEndpoint::Kind::Serial;
    out.device = text;
    return out;
}

ScaleProtocol ScaleSettings::parseProtocol(const QString &given)
{
    const QString text = given.trimmed();
    if (text.compare(QLatin1String("SICS"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("MT-SICS"), Qt::CaseInsensitive) == 0)
        return ScaleProtocol::Sics;
    if (text.compare(QLatin1String("Kontinuierlich"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("continuous"), Qt::CaseInsensitive) == 0)
        return ScaleProtocol::Continuous;
    throw AppError(tr("Unbekanntes Protokoll \"%1\"; möglich sind SICS und Kontinuierlich.").arg(text));
}

QString ScaleSettings::protocolName(ScaleProtocol protocol)
{
    // Every value other than Sics is named Kontinuierlich.
    return protocol == ScaleProtocol::Sics ? QStringLiteral("SICS") : QStringLiteral("Kontinuierlich");
}

QString ScaleSettings::toleranceText(double grams)
{
    char buffer[64];
    // With no format given, to_chars writes the shortest text that reads back as the same double,
    // with a point: 0.5 gives "0.5" and 2.0 gives "2".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, grams);
    return ec == std::errc() ? QString::fromLatin1(buffer, int(end - buffer)) : QString();
}

void ScaleSettings::read(const IniStore &store)
{
    for (const Field &f : kFields)
        this->*f.member = SettingKeys::read(store, f.key).toString();
}

void ScaleSettings::write(IniStore &store) const
{
    for (const Field &f : kFields)
        SettingKeys::write(store, f.key, this->*f.member);
}
