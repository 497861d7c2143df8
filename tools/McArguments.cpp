// Parsing of one command's arguments.
#include "McArguments.h"

namespace
{
// Linear search over the declared specs; the first spec whose long name matches wins, and nullptr
// means the command does not declare the option.
const McOptionSpec* findLong(const QVector<McOptionSpec>& specs, const QString& name)
{
    for (const McOptionSpec& spec : specs)
        if (spec.longName == name)
            return &spec;
    return nullptr;
}

// Specs without a short name hold a null QChar and are skipped, so that they never match.
const McOptionSpec* findShort(const QVector<McOptionSpec>& specs, QChar name)
{
    for (const McOptionSpec& spec : specs)
        if (!spec.shortName.isNull() && spec.shortName == name)
            return &spec;
    return nullptr;
}
} // namespace

bool McArguments::parse(const QStringList& arguments, const QVector<McOptionSpec>& specs, QString& error)
{
    // All three containers are cleared first, so a second parse replaces the earlier results
    // instead of adding to them.
    m_values.clear();
    m_allValues.clear();
    m_positional.clear();
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i)
    {
        const QString& argument = arguments[i];
        // The positional test runs before the "--" test, but "--" is not "-" and starts with '-',
        // so it still reaches the check below.
        if (optionsEnded || argument == QLatin1String("-") || !argument.startsWith(QLatin1Char('-')))
        {
            m_positional.append(argument);
            continue;
        }
        if (argument == QLatin1String("--"))
        {
            optionsEnded = true;
            continue;
        }
        const McOptionSpec* spec = nullptr;
        QString inlineValue;
        bool hasInlineValue = false;
        if (argument.startsWith(QLatin1String("--")))
        {
            const int equals = argument.indexOf(QLatin1Char('='));
            // For "--output=a.dxf" the '=' is at 8, so mid(2, 6) gives "output"; without '=' the
            // length -1 takes the rest of the argument.
            const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
            spec = findLong(specs, name);
            if (equals >= 0)
            {
                inlineValue = argument.mid(equals + 1);
                hasInlineValue = true;
            }
        }
        else
        {
            // A short option is one letter: "-oa.dxf" looks up 'o' and takes "a.dxf" as its inline
            // value.
            spec = findShort(specs, argument[1]);
            if (argument.size() > 2)
            {
                inlineValue = argument.mid(2);
                hasInlineValue = true;
            }
        }
        if (!spec)
        {
            // For "-xfoo" the report names "-x"; for "--foo=1" it names "--foo"; otherwise it
            // names the whole argument.
            error = QStringLiteral("unknown option '%1'").arg(hasInlineValue && !argument.startsWith(QLatin1String("--"))
                                                                  ? argument.left(2)
                                                                  : argument.section(QLatin1Char('='), 0, 0));
            return false;
        }
        if (!spec->takesValue())
        {
            if (hasInlineValue)
            {
                error = QStringLiteral("option '--%1' takes no value").arg(spec->longName);
                return false;
            }
            // A switch is recorded only in m_values, with an empty value, so isSet answers true
            // while values() stays empty for it.
            m_values.insert(spec->longName, QString());
            continue;
        }
        if (!hasInlineValue)
        {
            if (i + 1 >= arguments.size())
            {
                error = QStringLiteral("option '--%1' needs a value (%2)").arg(spec->longName, spec->valueName);
                return false;
            }
            // The next argument becomes the value even when it starts with '-', so "-o --" takes
            // "--" as the value.
            inlineValue = arguments[++i];
        }
        // m_values keeps only the last value given; m_allValues keeps every value in order.
        m_values.insert(spec->longName, inlineValue);
        m_allValues[spec->longName].append(inlineValue);
    }
    return true;
}

QString McArguments::value(const QString& longName, const QString& fallback) const
{
    return m_values.value(longName, fallback);
}
