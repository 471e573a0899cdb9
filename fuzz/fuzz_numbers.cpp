// Typed numbers: the text converted as a float and as an integer with either separator;
// what converts is formatted as an amount and must read back as the same number.
#include "fuzzsupport.h"

#include "core/text/numbertext.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::startQt();
    if (size < 1)
        return 0;
    NumberText::setDecimalSeparator(data[0] & 1 ? QLatin1Char(',') : QLatin1Char('.'));
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    std::optional<double> real;
    try {
        real = NumberText::toDouble(text);
    } catch (const AppError &) {
    }
    if (real) {
        if (!std::isfinite(*real))
            Fuzz::fail("toDouble gave a value that is not finite");
        const QString shown = NumberText::formatAmount(*real);
        if (shown.size() < 8)
            Fuzz::fail("amount shorter than eight characters");
        const double back = NumberText::toDouble(shown);
        if (std::fabs(back - *real) > 0.0005 + std::fabs(*real) * 1e-15)
            Fuzz::fail("amount reads back as another number");
        NumberText::formatGeneral(*real);
        // As a recipe window computes an amount: share x total / Anteil gesamt.
        const long double amount = (static_cast<long double>(*real) * 1e308L) / 4.9e-324L;
        NumberText::formatAmount(amount);
    }

    std::optional<int> whole;
    try {
        whole = NumberText::toInt32(text);
    } catch (const AppError &) {
    }
    if (whole) {
        // Every integer text is a float text too.
        if (!real || *real != double(*whole))
            Fuzz::fail("an integer that does not read as the same float");
    }
    return 0;
}
