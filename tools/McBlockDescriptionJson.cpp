// Path-aware access to the JSON of a block description.
#include "McBlockDescriptionJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

namespace
{
// Names the JSON type of a value for error messages. Undefined is what Qt gives for a member that
// is absent, so it leaves the switch and is reported as "missing".
QString kindOf(const QJsonValue& value)
{
    switch (value.type())
    {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("missing");
}
} // namespace

// Every access error goes through here as a thrown McDescriptionError carrying this item's path.
// Because fail never returns, a caller such as choice() needs no return statement after calling
// it.
void McJsonItem::fail(const QString& message) const
{
    throw McDescriptionError{m_path, message};
}

// Checks each member name against the whole allowed list and throws at the first name that is not
// in it. The error is raised at that member's own path, such as "$.actions[2].colour", and lists
// every allowed name.
void McJsonItem::requireKeys(std::initializer_list<const char*> allowed) const
{
    if (!m_value.isObject())
        fail(QStringLiteral("expected an object, found %1").arg(kindOf(m_value)));
    const QJsonObject object = m_value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
    {
        bool known = false;
        for (const char* key : allowed)
            known = known || it.key() == QLatin1String(key);
        if (!known)
        {
            QStringList names;
            for (const char* key : allowed)
                names.append(QLatin1String(key));
            // A temporary item is built at the child's path so that the message points at the
            // unknown key rather than at the object that holds it.
            McJsonItem(it.value(), m_path + QLatin1Char('.') + it.key())
                .fail(QStringLiteral("unknown key (expected one of: %1)")
                          .arg(names.join(QStringLiteral(", "))));
        }
    }
}

// An absent key gives an item whose value is Undefined, so exists() is false. Its path is still
// extended ("$.block" becomes "$.block.name"), so a later error on it names the member that was
// asked for.
McJsonItem McJsonItem::member(const char* key) const
{
    if (!m_value.isObject())
        fail(QStringLiteral("expected an object, found %1").arg(kindOf(m_value)));
    return McJsonItem(m_value.toObject().value(QLatin1String(key)),
                      m_path + QLatin1Char('.') + QLatin1String(key));
}

// The "missing" error is reported at the member's path, not at the parent object's path.
McJsonItem McJsonItem::required(const char* key) const
{
    McJsonItem item = member(key);
    if (!item.exists())
        item.fail(QStringLiteral("missing"));
    return item;
}

// Each element's path gets its index appended, so "$.points" becomes "$.points[0]", "$.points[1]"
// and so on. An empty array yields an empty vector.
std::vector<McJsonItem> McJsonItem::elements() const
{
    if (!m_value.isArray())
        fail(QStringLiteral("expected an array, found %1").arg(kindOf(m_value)));
    std::vector<McJsonItem> items;
    const QJsonArray array = m_value.toArray();
    for (int i = 0; i < array.size(); ++i)
        items.emplace_back(array.at(i), m_path + QStringLiteral("[%1]").arg(i));
    return items;
}

std::vector<McJsonItem> McJsonItem::members() const
{
    if (!m_value.isObject())
        fail(QStringLiteral("expected an object, found %1").arg(kindOf(m_value)));
    std::vector<McJsonItem> items;
    const QJsonObject object = m_value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        items.emplace_back(it.value(), m_path + QLatin1Char('.') + it.key(), it.key());
    return items;
}

double McJsonItem::number() const
{
    // Qt reads numbers beyond the range of a double as infinite.
    if (!m_value.isDouble() || !std::isfinite(m_value.toDouble()))
        fail(QStringLiteral("expected a finite number, found %1").arg(kindOf(m_value)));
    return m_value.toDouble();
}

// The fallback is used only when the item is absent. A present null or string still fails, because
// null is not Undefined.
double McJsonItem::number(double fallback) const
{
    return exists() ? number() : fallback;
}

// Both bounds are inclusive. For example, 2.5 fails the floor test, and 7 with the range [0, 5]
// fails the range test. A value that passes lies within the int range, so the cast is exact.
int McJsonItem::integer(int minimum, int maximum) const
{
    const double value = number();
    if (value != std::floor(value) || value < minimum || value > maximum)
        fail(QStringLiteral("expected a whole number from %1 to %2").arg(minimum).arg(maximum));
    return static_cast<int>(value);
}

// A present value that is not a boolean, including null, is an error rather than a reason to use
// the fallback.
bool McJsonItem::boolean(bool fallback) const
{
    if (!exists())
        return fallback;
    if (!m_value.isBool())
        fail(QStringLiteral("expected a boolean, found %1").arg(kindOf(m_value)));
    return m_value.toBool();
}

QString McJsonItem::string() const
{
    // An empty string is rejected as well; its message then reads "found a string".
    if (!m_value.isString() || m_value.toString().isEmpty())
        fail(QStringLiteral("expected a non-empty string, found %1").arg(kindOf(m_value)));
    return m_value.toString();
}

QString McJsonItem::string(const QString& fallback) const
{
    return exists() ? string() : fallback;
}

// Returns the position of the matching name. With the choices {"none", "increment", "list"} and
// the value "list", names holds two entries when the match is found, so the result is 2. Only when
// nothing matches is the full list collected for the error.
int McJsonItem::choice(std::initializer_list<const char*> choices, int fallback) const
{
    if (!exists())
        return fallback;
    const QString value = string();
    QStringList names;
    for (const char* choice : choices)
    {
        if (value == QLatin1String(choice))
            return names.size();
        names.append(QLatin1String(choice));
    }
    fail(QStringLiteral("unknown value '%1' (expected one of: %2)")
             .arg(value, names.join(QStringLiteral(", "))));
}

OdGePoint3d McJsonItem::point() const
{
    const std::vector<McJsonItem> coordinates = elements();
    // Only two or three elements are accepted. A missing z becomes 0.0, and a bad coordinate fails
    // at its own path, such as "$.p[1]".
    if (coordinates.size() < 2 || coordinates.size() > 3)
        fail(QStringLiteral("expected a point [x, y] or [x, y, z]"));
    return OdGePoint3d(coordinates[0].number(), coordinates[1].number(),
                       coordinates.size() == 3 ? coordinates[2].number() : 0.0);
}

std::vector<OdGePoint3d> McJsonItem::points() const
{
    std::vector<OdGePoint3d> result;
    // Each element is read as a point, so a bad entry is reported at its index, such as
    // "$.points[3]".
    for (const McJsonItem& item : elements())
        result.push_back(item.point());
    return result;
}
