// Command-line arguments of one mcell command: options (with or without a value) and positional
// arguments, checked against the options the command declares.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

/// An option a command accepts.
struct McOptionSpec
{
    QString longName;  ///< without the leading "--"
    QChar shortName;   ///< without the leading "-"; null when there is none
    QString valueName; ///< empty for a switch
    QString help;

    bool takesValue() const { return !valueName.isEmpty(); }
};

/// Parsed arguments. "--name value", "--name=value", "-n value" and "-nvalue" give a value; "--"
/// ends the options (what follows is positional); a lone "-" is positional.
class McArguments
{
public:
    /// Parses arguments against specs; answers false with error set on an unknown option or a
    /// missing value.
    bool parse(const QStringList& arguments, const QVector<McOptionSpec>& specs, QString& error);

    bool isSet(const QString& longName) const { return m_values.contains(longName); }
    /// The value of an option (the last one given), or fallback when it is not set.
    QString value(const QString& longName, const QString& fallback = QString()) const;
    /// Every value of an option that may be repeated, in the order given (empty when not set).
    QStringList values(const QString& longName) const { return m_allValues.value(longName); }
    const QStringList& positional() const { return m_positional; }

private:
    QMap<QString, QString> m_values;
    QMap<QString, QStringList> m_allValues;
    QStringList m_positional;
};
