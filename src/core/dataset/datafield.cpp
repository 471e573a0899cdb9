/*
 * Implements the per-column accessor of a data set. Every read goes through the owning DataSet's
 * current cell, which is the edit buffer while editing, and every write goes through
 * DataSet::writeValue. Each setting change emits the set's fieldsChanged so that views redraw.
 * Values stored as text are shown as they are, floats appear in the general form, and numeric
 * fields with a display format use that format's count of decimals.
 */
#include "core/dataset/dataset.h"

#include "core/text/numbertext.h"

namespace {

// Counts the characters after the first dot as decimals: "0.000" gives 3, while "0" or an empty
// format gives 0.
int decimalsOf(const QString &format)
{
    const int dot = format.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(format.size() - dot - 1);
}

// A number column another tool wrote text into holds that text: it is shown as stored, so
// that the user sees what the calculation refuses instead of a 0 of the program's making.
bool storedAsText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

} // namespace

int DataField::index() const
{
    // The position is found by address in a linear scan, so it follows moveField without a stored
    // index.
    for (int i = 0; i < m_ds->fieldCount(); ++i)
        if (&m_ds->field(i) == this)
            return i;
    return -1;
}

void DataField::setDisplayLabel(const QString &label)
{
    m_label = label;
    emit m_ds->fieldsChanged();
}

void DataField::setDisplayWidth(int characters)
{
    m_displayWidth = qMax(0, characters);
    m_widthSet = true;
    emit m_ds->fieldsChanged();
}

void DataField::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit m_ds->fieldsChanged();
}

void DataField::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    emit m_ds->fieldsChanged();
}

QVariant DataField::value() const
{
    // With no bound column (never opened) or no current row (empty view), the result is an invalid
    // QVariant, which the text accessors turn into an empty string.
    if (m_column < 0 || m_ds->m_cur < 0)
        return QVariant();
    return m_ds->currentCell(m_column);
}

bool DataField::isNull() const
{
    return value().isNull();
}

QString DataField::textOf(const QVariant &v) const
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (storedAsText(v))
        return v.toString();
    if (m_type == Type::Float || v.typeId() == QMetaType::Double)
        return NumberText::formatGeneral(v.toDouble());
    return v.toString();
}

QString DataField::displayTextOf(const QVariant &v) const
{
    if (v.isNull() || !v.isValid())
        return QString();
    // The format applies only to numeric fields whose value is not text: 2.5 with "0.00" becomes
    // "2.50", and then the dot is swapped for the separator in force.
    if (!m_displayFormat.isEmpty() && isNumeric() && !storedAsText(v)) {
        QString s = QString::number(v.toDouble(), 'f', decimalsOf(m_displayFormat));
        return s.replace(QLatin1Char('.'), NumberText::decimalSeparator());
    }
    return textOf(v);
}

QString DataField::asString() const
{
    return textOf(value());
}

QString DataField::displayText() const
{
    return displayTextOf(value());
}

double DataField::asDouble() const
{
    const QVariant v = value();
    if (v.isNull() || !v.isValid())
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        return s.trimmed().isEmpty() ? 0.0 : NumberText::toDouble(s);
    }
    return v.toDouble();
}

void DataField::setValue(const QVariant &v)
{
    m_ds->writeValue(*this, v);
}

void DataField::setAsString(const QString &text)
{
    switch (m_type) {
    case Type::Float:
        // Blank input stores null rather than 0, and any other text goes through the strict number
        // conversion.
        m_ds->writeValue(*this, text.trimmed().isEmpty() ? QVariant() : QVariant(NumberText::toDouble(text)));
        break;
    case Type::Integer:
        m_ds->writeValue(*this, text.trimmed().isEmpty() ? QVariant() : QVariant(NumberText::toInt32(text)));
        break;
    default:
        m_ds->writeValue(*this, text);
    }
}

void DataField::setAsDouble(double v)
{
    // A string field gets the number as text in the general form, the same form textOf shows for
    // floats.
    if (m_type == Type::String)
        m_ds->writeValue(*this, NumberText::formatGeneral(v));
    else
        m_ds->writeValue(*this, v);
}
