// Argument handling, help and error reporting shared by the mcell commands.
#include "McCommand.h"

namespace
{
// Appended after each command's own options both when parsing (run) and when listing them
// (helpText), so every command accepts --help and -h without declaring them and they always come
// last in the help.
const McOptionSpec kHelpOption{QStringLiteral("help"), QLatin1Char('h'), QString(), QStringLiteral("show this help and exit")};

// Builds one help line: two spaces, then "-x, " or four spaces when there is no short name so the
// long names line up, then "--name" and the value name. The left part is padded to 28 columns; for
// help, "  -h, --help" (12 characters) gets 16 spaces, then one more before the text.
QString optionLine(const McOptionSpec& spec)
{
    QString left = QStringLiteral("  ");
    left += spec.shortName.isNull() ? QStringLiteral("    ") : QStringLiteral("-%1, ").arg(spec.shortName);
    left += QStringLiteral("--") + spec.longName;
    if (spec.takesValue())
        left += QLatin1Char(' ') + spec.valueName;
    return left.leftJustified(28) + QLatin1Char(' ') + spec.help + QLatin1Char('\n');
}
} // namespace

int McCommand::run(const QStringList& arguments, McStreams& streams) const
{
    QVector<McOptionSpec> specs = options();
    specs.append(kHelpOption);
    McArguments parsed;
    QString error;
    // A parse error ends the command with exit code 2 before --help is looked at, so "--help
    // --bogus" reports the bad option rather than printing help.
    if (!parsed.parse(arguments, specs, error))
        return usage(streams, error);
    // With --help set, the help is printed and execute() never runs, so positional arguments go
    // unchecked.
    if (parsed.isSet(kHelpOption.longName))
    {
        streams.out << helpText();
        return kMcSuccess;
    }
    return execute(parsed, streams);
}

QString McCommand::helpText() const
{
    QString text = QStringLiteral("Usage: mcell %1 %2\n\n%3\n").arg(name(), synopsis(), description().trimmed());
    text += QStringLiteral("\nOptions:\n");
    for (const McOptionSpec& option : options())
        text += optionLine(option);
    text += optionLine(kHelpOption);
    return text;
}

int McCommand::usage(McStreams& streams, const QString& message) const
{
    // Both lines go to err and are flushed at once, before the usage exit code is handed back.
    streams.err << "mcell " << name() << ": " << message << '\n'
                << "Try 'mcell " << name() << " --help' for more information.\n";
    streams.err.flush();
    return kMcUsage;
}

int McCommand::failure(McStreams& streams, const QString& message)
{
    streams.err << "mcell: " << message << '\n';
    streams.err.flush();
    return kMcFailure;
}

void McCommand::note(McStreams& streams, const QString& message)
{
    streams.err << "mcell: " << message << '\n';
    streams.err.flush();
}
