#pragma once

#include "core/text/apperror.h"

#include <QString>

#include <optional>

// The total a recipe sheet prints its amounts for, read once where it was typed and handed
// to the sheet as it is: none (no amounts), a number, or a text that is not one. The
// heading shows it as typed; a text that is not a number raises its error only where a
// number is needed, so the print goes as far as it always went before it says so.
class SheetTotal
{
public:
    enum class Kind { None, Number, NotANumber };

    SheetTotal() = default;
    // Reads typed with the decimal separator in force; empty is no total. Raises nothing.
    static SheetTotal read(const QString &typed);

    Kind kind() const { return m_kind; }
    bool isNone() const { return m_kind == Kind::None; }
    const QString &typed() const { return m_typed; }
    // The number; raises the reading's AppError when the text is not one.
    double value() const;

private:
    Kind m_kind = Kind::None;
    QString m_typed;
    double m_value = 0.0;
    std::optional<AppError> m_error;
};
