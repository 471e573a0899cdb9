/*
 * Parses and formats numbers using a decimal separator held as process-wide state, '.' until
 * setDecimalSeparator or initFromSystemLocale changes it. Parsing first rewrites the text into C
 * form with a hand-written grammar check, then hands it to std::from_chars. Formatting runs
 * std::to_chars and then swaps '.' for the separator. Every parse failure, and a failed
 * fixed-point format, throws AppError with a translated message that quotes the text.
 */
#include "core/text/numbertext.h"

#include "core/text/apperror.h"

#include <QCoreApplication>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace NumberText {

namespace {
// Parsing and formatting both read this, so a number written under one separator can fail to parse
// under another.
QChar g_separator = QLatin1Char('.');

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Checks the float grammar and returns the text in C form ('.' as separator), or an
// empty string when the text does not match.
std::string normalisedFloat(const QString &text)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    // Only spaces and tabs count as blanks and are trimmed from both ends; other white space makes
    // the text invalid.
    while (i < end && isBlank(text.at(i)))
        ++i;
    while (end > i && isBlank(text.at(end - 1)))
        --end;
    std::string out;
    // A leading '+' is accepted and dropped; '-' is kept.
    if (i < end && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        if (text.at(i) == QLatin1Char('-'))
            out += '-';
        ++i;
    }
    int digits = 0;
    bool seenSeparator = false;
    for (; i < end; ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            out += char(c.unicode());
            ++digits;
        } else if (c == g_separator && !seenSeparator) {
            out += '.';
            seenSeparator = true;
        } else {
            break;
        }
    }
    // A mantissa without a digit, such as "" or ",", is rejected; "1," and ",5" both pass this
    // check.
    if (digits == 0)
        return {};
    if (i < end && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        out += 'e';
        ++i;
        if (i < end && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
            out += char(text.at(i).unicode());
            ++i;
        }
        int expDigits = 0;
        for (; i < end && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
            out += char(text.at(i).unicode());
            ++expDigits;
        }
        // An 'e' must be followed by at least one digit after its optional sign.
        if (expDigits == 0)
            return {};
    }
    if (i != end)
        return {};
    return out;
}

template <typename T> T parseFloat(const QString &text)
{
    const std::string s = normalisedFloat(text);
    if (s.empty())
        throw AppError(floatErrorText(text));
    const char *first = s.data();
    T value{};
    const auto res = std::from_chars(first, s.data() + s.size(), value, std::chars_format::general);
    // from_chars reports a value too large for T as an error, and the isfinite test also requires
    // a finite result.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(value))
        throw AppError(floatErrorText(text));
    return value;
}

QString withSeparator(std::string s)
{
    QString out = QString::fromLatin1(s.data(), qsizetype(s.size()));
    if (g_separator != QLatin1Char('.'))
        out.replace(QLatin1Char('.'), g_separator);
    return out;
}
} // namespace

QChar decimalSeparator()
{
    return g_separator;
}

void setDecimalSeparator(QChar separator)
{
    g_separator = separator.isNull() ? QLatin1Char('.') : separator;
}

void initFromSystemLocale()
{
    const QString dp = QLocale::system().decimalPoint();
    // Only the first character of the locale's decimal point is kept; an empty one falls back to
    // '.'.
    setDecimalSeparator(dp.isEmpty() ? QLatin1Char('.') : dp.at(0));
}

double toDouble(const QString &text)
{
    return parseFloat<double>(text);
}

int toInt32(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    std::string s;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        if (text.at(i) == QLatin1Char('-'))
            s += '-';
        ++i;
    }
    const qsizetype digitsStart = i;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i)
        s += char(text.at(i).unicode());
    // Leading blanks are skipped, but nothing may follow the digits, not even blanks. A text that
    // is empty, blank or only a sign also throws.
    if (i == digitsStart || i != text.size())
        throw AppError(integerErrorText(text));
    int value = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    // Values outside int's range fail here in from_chars.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        throw AppError(integerErrorText(text));
    return value;
}

QString formatAmount(long double value)
{
    // Room for every finite long double in fixed notation (up to about 4933 digits before
    // the point): an amount is never dropped for being long.
    std::vector<char> buf(5000);
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 3);
    if (res.ec != std::errc())
        throw AppError(floatErrorText(QString::fromLatin1("%1").arg(double(value))));
    const std::string_view digits(buf.data(), size_t(res.ptr - buf.data()));
    QString out = withSeparator(std::string(digits));
    // Right-aligns to at least eight characters: 1.5 becomes "1.500", five characters, so three
    // spaces go in front. Longer results are left as they are.
    if (out.size() < 8)
        out = QString(8 - out.size(), QLatin1Char(' ')) + out;
    return out;
}

QString formatMoney(long double value)
{
    std::vector<char> buf(5000);
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 2);
    if (res.ec != std::errc())
        throw AppError(floatErrorText(QString::fromLatin1("%1").arg(double(value))));
    std::string digits(buf.data(), size_t(res.ptr - buf.data()));
    // Turns a negative value that rounds to zero into plain zero: -0.004 formats as "-0.00", which
    // contains only '-', '0' and '.', so the sign is removed.
    if (digits.find_first_not_of("-0.") == std::string::npos && digits.front() == '-')
        digits.erase(0, 1);
    return withSeparator(digits);
}

QString formatGeneral(long double value)
{
    char buf[128];
    // Fifteen significant digits after conversion to double; if to_chars fails, an empty string is
    // returned.
    const auto res =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 15);
    if (res.ec != std::errc())
        return QString();
    std::string s(buf, res.ptr);
    // C writes 1e+20 / 1e-05; the conventional display is 1E20 / 1E-5.
    const auto e = s.find('e');
    if (e != std::string::npos) {
        std::string mantissa = s.substr(0, e);
        std::string exp = s.substr(e + 1);
        std::string sign;
        if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
            if (exp[0] == '-')
                sign = "-";
            exp.erase(0, 1);
        }
        // Leading zeros of the exponent are dropped, but one digit always stays: "+20" gives "E20"
        // and "-05" gives "E-5".
        while (exp.size() > 1 && exp[0] == '0')
            exp.erase(0, 1);
        s = mantissa + "E" + sign + exp;
    }
    return withSeparator(s);
}

QString floatErrorText(const QString &text)
{
    return QCoreApplication::translate("NumberText", "'%1' ist kein gültiger Gleitkommawert").arg(text);
}

QString integerErrorText(const QString &text)
{
    return QCoreApplication::translate("NumberText", "''%1'' ist kein gültiger Integer-Wert").arg(text);
}

} // namespace NumberText
