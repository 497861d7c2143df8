// Reading a block description's JSON with the path of every item: typed access that names the
// offending item ("$.actions[2].selection[0].frame") when a value is missing, of the wrong type,
// out of range or not known.
#pragma once

#include "ge/OdGePoint3d.h"

#include <QJsonValue>
#include <QString>

#include <initializer_list>
#include <vector>

/// What is wrong with a description, and where: the JSON path of the item ("$" the whole file).
struct McDescriptionError
{
    QString path;
    QString message;

    /// "PATH: MESSAGE".
    QString text() const { return path + QStringLiteral(": ") + message; }
};

/// One value of the description with its path. Access of the wrong kind throws McDescriptionError
/// naming this item (or the member asked for); the reader catches it once, at its top.
class McJsonItem
{
public:
    McJsonItem(const QJsonValue& value, const QString& path, const QString& key = QString())
        : m_value(value), m_path(path), m_key(key)
    {
    }

    const QString& path() const { return m_path; }
    /// The member name of an item got from members().
    const QString& key() const { return m_key; }
    /// Whether the item is present (a member that is missing is not).
    bool exists() const { return !m_value.isUndefined(); }

    /// An object whose members are all among allowed; any other member is reported at its path.
    void requireKeys(std::initializer_list<const char*> allowed) const;
    /// The member key (missing: exists() is false).
    McJsonItem member(const char* key) const;
    /// The member key, which must be present.
    McJsonItem required(const char* key) const;
    /// The elements of an array.
    std::vector<McJsonItem> elements() const;
    /// The members of an object whose names are the description's own (ids, value names).
    std::vector<McJsonItem> members() const;

    /// A finite number.
    double number() const;
    /// A finite number, fallback when the item is missing.
    double number(double fallback) const;
    /// A whole number in [minimum, maximum].
    int integer(int minimum, int maximum) const;
    bool boolean(bool fallback) const;
    /// A non-empty string.
    QString string() const;
    /// A string, fallback when missing.
    QString string(const QString& fallback) const;
    /// One of choices (its index); the error lists them.
    int choice(std::initializer_list<const char*> choices, int fallback) const;
    /// [x, y] or [x, y, z] of finite numbers.
    OdGePoint3d point() const;
    /// An array of points.
    std::vector<OdGePoint3d> points() const;

    /// Throws the error "message" at this item.
    [[noreturn]] void fail(const QString& message) const;

private:
    QJsonValue m_value;
    QString m_path;
    QString m_key;
};
