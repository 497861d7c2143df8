// Formatting and parsing of customizable block property values.
#include "McPropertyValue.h"

#include "McText.h"

#include "base/OdNumberText.h"
#include "ge/OdGePoint3d.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;

bool isReal(int type)
{
    // These three result types hold a real; kindName tells angle, distance or plain number apart
    // by units type.
    return type == OdResBuf::kRtDouble || type == OdResBuf::kRtAngle || type == OdResBuf::kRtOrient;
}

bool isInteger(int type)
{
    return type == OdResBuf::kRtInt16 || type == OdResBuf::kRtInt32;
}

bool isPoint(int type)
{
    return type == OdResBuf::kRtPoint || type == OdResBuf::kRt3dPoint;
}

/// A real in its shortest exact form, without the ".0" that marks an integral real in files.
QString realText(double value)
{
    QString text = QString::fromStdString(OdNumberText::doubleToText(value));
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    // E.g. a text of "3.0" becomes "3", and negative zero is shown as "0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString numberText(double value, OdInt32 unitsType)
{
    // Angles are converted to degrees by shown before formatting.
    return realText(McPropertyValue::shown(value, unitsType));
}

bool sameNumber(double a, double b)
{
    // A relative tolerance of 1e-9 × |b|, with a floor of 1e-9 for magnitudes below 1. E.g. 1000
    // and 1000.0000005 match, their limit being 1e-6.
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

/// A number and an optional unit word; false when text is neither.
bool splitNumber(const QString& text, double& number, QString& unit)
{
    // Captures a signed decimal with an optional exponent, then an optional unit that does not
    // start with a digit, point, sign or space; spaces around are allowed. E.g. "12.5 mm" gives
    // 12.5 and "mm"; "3ft" gives 3 and "ft".
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([-+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*([^\s0-9.+-][^\s]*)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    // Text that matches the pattern is still refused when the parse fails or the number is not
    // finite.
    if (!match.hasMatch() || !OdNumberText::parseDouble(match.captured(1).toStdString(), number) || !std::isfinite(number))
        return false;
    unit = match.captured(2);
    return true;
}

/// A distance in drawing units; error names what is wrong with text.
bool parseDistance(const QString& text, const QString& drawingUnit, double& value, QString& error)
{
    QString unit;
    if (!splitNumber(text, value, unit))
    {
        error = QStringLiteral("'%1' is not a distance").arg(text);
        return false;
    }
    // A bare number is taken to be in drawing units already.
    if (unit.isEmpty())
        return true;
    double unitLength = 0.0, drawingLength = 0.0;
    if (!McPropertyValue::unitLength(unit, unitLength))
    {
        error = QStringLiteral("'%1': unknown unit '%2' (use mm, cm, m, km, in, ft, yd or mi)").arg(text, unit);
        return false;
    }
    // A value with a unit is refused unless the drawing's own unit is given and known.
    if (drawingUnit.isEmpty() || !McPropertyValue::unitLength(drawingUnit, drawingLength))
    {
        error = QStringLiteral("'%1': a value with a unit needs the drawing's unit (--units UNIT)").arg(text);
        return false;
    }
    // Conversion goes through millimetres. E.g. "2 ft" in a drawing in inches gives 2 × 304.8 /
    // 25.4 = 24.
    value = value * unitLength / drawingLength;
    return true;
}

/// An angle in radians from degrees, or a number with "deg", "°" or "rad".
bool parseAngle(const QString& text, double& value, QString& error)
{
    QString unit;
    if (!splitNumber(text, value, unit) ||
        !(unit.isEmpty() || unit == QLatin1String("deg") || unit == QStringLiteral("\u00b0") || unit == QLatin1String("rad")))
    {
        error = QStringLiteral("'%1' is not an angle (degrees, or a number with deg or rad)").arg(text);
        return false;
    }
    // Anything but "rad", a bare number included, is read as degrees.
    if (unit != QLatin1String("rad"))
        value = value * kPi / 180.0;
    return true;
}

/// A real of the property (distance, angle or plain number) from text.
bool parseReal(const CFxDbBlkElementPropertyDescriptor& descriptor, const QString& text, const QString& drawingUnit,
               double& value, QString& error)
{
    // Units type 1 parses as an angle and 2 as a distance, as in kindName; any other type takes
    // only a bare number.
    if (descriptor.m_unitsType == 1)
        return parseAngle(text, value, error);
    if (descriptor.m_unitsType == 2)
        return parseDistance(text, drawingUnit, value, error);
    QString unit;
    if (splitNumber(text, value, unit) && unit.isEmpty())
        return true;
    error = QStringLiteral("'%1' is not a number").arg(text);
    return false;
}

/// Whether value lies in the property's list or range; error says why not.
bool withinValueSet(const CFxDbBlkElementPropertyDescriptor& descriptor, double value, const QString& text, QString& error)
{
    // A non-empty list takes precedence over the range: only a real list member within sameNumber
    // tolerance accepts; an empty list falls through to the bounds.
    if (descriptor.m_listFlag && !descriptor.m_allowedValues.isEmpty())
    {
        for (const OdResBufPtr& allowed : descriptor.m_allowedValues)
            if (!allowed.isNull() && allowed->kind() == OdResBuf::Kind::kDouble && sameNumber(value, allowed->getDouble()))
                return true;
        error = QStringLiteral("'%1' is not in the list").arg(text);
        return false;
    }
    // Bounds are inclusive with the same tolerance, so a value within rounding error past a bound
    // still passes.
    if ((descriptor.m_hasMinimum && value < descriptor.m_minimum && !sameNumber(value, descriptor.m_minimum)) ||
        (descriptor.m_hasMaximum && value > descriptor.m_maximum && !sameNumber(value, descriptor.m_maximum)))
    {
        error = QStringLiteral("'%1' is out of range").arg(text);
        return false;
    }
    return true;
}
} // namespace

double McPropertyValue::shown(double value, OdInt32 unitsType)
{
    // Units type 1 is an angle stored in radians and shown in degrees rounded to nine decimals,
    // e.g. pi/2 shows as 90; other values are unchanged.
    return unitsType == 1 ? std::round(value * 180.0 / kPi * 1e9) / 1e9 : value;
}

QString McPropertyValue::text(const OdResBuf* value, OdInt32 unitsType)
{
    // A null value gives empty text.
    if (!value)
        return QString();
    switch (value->kind())
    {
    case OdResBuf::Kind::kDouble:
        return numberText(value->getDouble(), unitsType);
    case OdResBuf::Kind::kInt8:
        return QString::fromStdString(OdNumberText::intToText(value->getInt8()));
    case OdResBuf::Kind::kInt16:
        return QString::fromStdString(OdNumberText::intToText(value->getInt16()));
    case OdResBuf::Kind::kInt32:
        return QString::fromStdString(OdNumberText::intToText(value->getInt32()));
    case OdResBuf::Kind::kInt64:
        return QString::fromStdString(OdNumberText::intToText(value->getInt64()));
    case OdResBuf::Kind::kBool:
        return value->getBool() ? QStringLiteral("true") : QStringLiteral("false");
    case OdResBuf::Kind::kString:
        return mcQString(value->getString());
    case OdResBuf::Kind::kPoint3d:
    {
        const OdGePoint3d& p = value->getPoint3d();
        // Point components are joined by commas without spaces, the form parse reads back.
        return realText(p.x) + QLatin1Char(',') + realText(p.y) + QLatin1Char(',') + realText(p.z);
    }
    default:
        return QString();
    }
}

QString McPropertyValue::kindName(const CFxDbBlkElementPropertyDescriptor& descriptor)
{
    const int type = descriptor.m_propertyType;
    // A string property with a list is a state; without one it is free text.
    if (type == OdResBuf::kRtString)
        return descriptor.m_listFlag ? QStringLiteral("state") : QStringLiteral("text");
    if (isReal(type))
        return descriptor.m_unitsType == 1 ? QStringLiteral("angle")
               : descriptor.m_unitsType == 2 ? QStringLiteral("distance")
                                             : QStringLiteral("number");
    if (isInteger(type))
        return QStringLiteral("integer");
    if (isPoint(type))
        return QStringLiteral("point");
    return QStringLiteral("none");
}

QString McPropertyValue::allowedText(const CFxDbBlkElementPropertyDescriptor& descriptor)
{
    if (descriptor.m_listFlag)
    {
        QStringList values;
        for (const OdResBufPtr& allowed : descriptor.m_allowedValues)
            values.append(text(allowed.get(), descriptor.m_unitsType));
        // A list with no entries is reported as "no value".
        return values.isEmpty() ? QStringLiteral("no value") : QStringLiteral("one of ") + values.join(QStringLiteral(", "));
    }
    const QString kind = kindName(descriptor);
    if (kind == QLatin1String("none"))
        return QStringLiteral("no value");
    QString result;
    if (descriptor.m_hasMinimum && descriptor.m_hasMaximum)
        result = QStringLiteral("from %1 to %2").arg(numberText(descriptor.m_minimum, descriptor.m_unitsType),
                                                    numberText(descriptor.m_maximum, descriptor.m_unitsType));
    else if (descriptor.m_hasMinimum)
        result = QStringLiteral("at least %1").arg(numberText(descriptor.m_minimum, descriptor.m_unitsType));
    else if (descriptor.m_hasMaximum)
        result = QStringLiteral("at most %1").arg(numberText(descriptor.m_maximum, descriptor.m_unitsType));
    else
        result = QStringLiteral("any ") + kind;
    // The increment is appended to any range wording, shown in the same units as the bounds.
    if (descriptor.m_increment > 0.0)
        result += QStringLiteral(" in steps of %1").arg(numberText(descriptor.m_increment, descriptor.m_unitsType));
    return result;
}

bool McPropertyValue::unitLength(const QString& unit, double& millimetres)
{
    static const struct
    {
        const char* name;
        // Besides names, the table gives the inch and foot marks the same lengths as "in" and
        // "ft".
        double millimetres;
    } kUnits[] = {{"mm", 1.0},     {"cm", 10.0},     {"m", 1000.0},     {"km", 1e6},
                  {"in", 25.4},    {"\"", 25.4},     {"ft", 304.8},     {"'", 304.8},
                  {"yd", 914.4},   {"mi", 1609344.0}};
    // Units must match a table entry exactly, case included.
    for (const auto& known : kUnits)
        if (unit == QLatin1String(known.name))
        {
            millimetres = known.millimetres;
            return true;
        }
    return false;
}

bool McPropertyValue::parse(const CFxDbBlkElementPropertyDescriptor& descriptor, const QString& text,
                            const QString& drawingUnit, OdResBufPtr& value, QString& error)
{
    const QString name = mcQString(descriptor.m_name);
    const int type = descriptor.m_propertyType;
    QString why;
    // A read-only property or one with no type refuses every text.
    if (descriptor.m_readOnly || type == OdResBuf::kRtNone)
        why = QStringLiteral("it cannot be changed");
    else if (type == OdResBuf::kRtString)
    {
        // A string property without allowed values accepts any text.
        if (descriptor.m_allowedValues.isEmpty())
        {
            value = OdResBuf::newRb(OdResBuf::kRtString, mcOdString(text));
            return true;
        }
        // States match case-insensitively, but the stored value is the list's own string, so its
        // spelling is kept.
        for (const OdResBufPtr& allowed : descriptor.m_allowedValues)
            if (!allowed.isNull() && McPropertyValue::text(allowed.get(), 0).compare(text, Qt::CaseInsensitive) == 0)
            {
                value = OdResBuf::newRb(OdResBuf::kRtString, allowed->getString());
                return true;
            }
        why = QStringLiteral("'%1' is not a state").arg(text);
    }
    else if (isPoint(type))
    {
        const QStringList parts = text.split(QLatin1Char(','));
        OdGePoint3d point;
        double* coordinates[] = {&point.x, &point.y, &point.z};
        // A point needs two or three comma-separated parts, each a distance that may carry its own
        // unit.
        bool good = parts.size() == 2 || parts.size() == 3;
        for (int i = 0; good && i < parts.size(); ++i)
            good = parseDistance(parts[i], drawingUnit, *coordinates[i], why);
        if (good)
        {
            value = OdResBuf::newRb(type, point);
            return true;
        }
        why = QStringLiteral("'%1' is not a point (x,y or x,y,z)").arg(text);
    }
    else
    {
        double number = 0.0;
        // The list or range check runs on the parsed value in stored units (radians or drawing
        // units) before the integer test.
        if (parseReal(descriptor, text, drawingUnit, number, why) && withinValueSet(descriptor, number, text, why))
        {
            if (isInteger(type))
            {
                // An integer must be whole and fit in 32 bits; e.g. "3.5" is refused and "4"
                // becomes 4.
                if (number == std::trunc(number) && std::fabs(number) <= 2147483647.0)
                {
                    value = OdResBuf::newRb(type, static_cast<OdInt32>(number));
                    return true;
                }
                why = QStringLiteral("'%1' is not a whole number").arg(text);
            }
            else
            {
                value = OdResBuf::newRb(type, number);
                return true;
            }
        }
    }
    // Every refusal has the same form: the reason, then the property's name and what allowedText
    // says it takes.
    error = QStringLiteral("%1; %2 takes %3").arg(why, name, allowedText(descriptor));
    return false;
}

bool McPropertyValue::matches(const OdResBuf* value, const CFxDbBlkElementPropertyDescriptor& descriptor,
                              const QString& text, const QString& drawingUnit)
{
    if (!value)
        return false;
    // String values compare with the text case-insensitively.
    if (value->kind() == OdResBuf::Kind::kString)
        return McPropertyValue::text(value, 0).compare(text, Qt::CaseInsensitive) == 0;
    double wanted = 0.0;
    QString ignored;
    // Reals compare after the text is parsed in the property's units, within sameNumber tolerance;
    // e.g. "90" matches a stored angle of pi/2.
    if (value->kind() == OdResBuf::Kind::kDouble && parseReal(descriptor, text, drawingUnit, wanted, ignored))
        return sameNumber(value->getDouble(), wanted);
    // Any other kind compares its shown text exactly with the trimmed input.
    return McPropertyValue::text(value, descriptor.m_unitsType) == text.trimmed();
}
