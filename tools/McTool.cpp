// Dispatch of mcell command lines.
#include "McTool.h"

#include "McAuthorCommand.h"
#include "McBlockGraphSummary.h"
#include "McConvertCommand.h"
#include "McDemoCommand.h"
#include "McInfoCommand.h"
#include "McPropsCommand.h"
#include "McRenderCommand.h"
#include "McSetCommand.h"

#include "base/OdError.h"

// Registration runs before any command is built, so each drawing read after it gets the graphs;
// the push order below sets the order of the help listing and of the search in find.
McTool::McTool()
{
    // Drawings read from now on bring the graphs of their customizable blocks as graphs.
    McBlockGraphSummary::registerModuleClasses();
    m_commands.push_back(std::make_unique<McInfoCommand>());
    m_commands.push_back(std::make_unique<McConvertCommand>());
    m_commands.push_back(std::make_unique<McRenderCommand>());
    m_commands.push_back(std::make_unique<McDemoCommand>());
    m_commands.push_back(std::make_unique<McAuthorCommand>());
    m_commands.push_back(std::make_unique<McPropsCommand>());
    m_commands.push_back(std::make_unique<McSetCommand>());
}

// Program options are recognised only as the first argument, so 'mcell info --help' reaches the
// info command; the checks run in order: empty, help options, version, 'help', then a command
// name.
int McTool::run(const QStringList& arguments, McStreams& streams) const
{
    if (arguments.isEmpty())
        return usage(streams, QStringLiteral("missing COMMAND"));
    const QString& first = arguments.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h"))
    {
        streams.out << helpText();
        return kMcSuccess;
    }
    if (first == QLatin1String("--version"))
    {
        streams.out << versionText() << '\n';
        return kMcSuccess;
    }
    if (first == QLatin1String("help"))
    {
        if (arguments.size() == 1)
        {
            streams.out << helpText();
            return kMcSuccess;
        }
        const McCommand* command = find(arguments[1]);
        // With an unknown name the unknown-command message wins over the count: 'help nosuch x'
        // reports the name, while a known command with an extra argument reports too many
        // arguments.
        if (!command || arguments.size() > 2)
            return usage(streams, command ? QStringLiteral("too many arguments")
                                          : QStringLiteral("unknown command '%1'").arg(arguments[1]));
        streams.out << command->helpText();
        return kMcSuccess;
    }
    // Any unmatched first argument starting with '-' is reported as an option: '-v' gives "unknown
    // option '-v'", 'foo' gives "unknown command 'foo'".
    const McCommand* command = find(first);
    if (!command)
        return usage(streams, first.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option '%1'").arg(first)
                                                                 : QStringLiteral("unknown command '%1'").arg(first));
    try
    {
        // mid(1) drops the command name, so the command sees only its own arguments; only OdError
        // is caught here, and any other exception leaves run.
        return command->run(arguments.mid(1), streams);
    }
    catch (const OdError& error)
    {
        // A contract violation inside the SDK while handling a drawing: report it as a failure of
        // this run rather than aborting without a message.
        streams.err << "mcell " << command->name() << ": " << error.what() << '\n';
        streams.err.flush();
        return kMcFailure;
    }
}

QString McTool::helpText() const
{
    QString text = QStringLiteral(
        "Usage: mcell COMMAND [ARGUMENTS]\n"
        "       mcell --help | --version\n"
        "\n"
        "Inspects, converts and renders drawings (ASCII DXF, or the native binary format .mcd).\n"
        "\n"
        "Commands:\n");
    // leftJustified pads each name with spaces to ten characters ('info' plus six) so the
    // summaries start in one column.
    for (const auto& command : m_commands)
        text += QStringLiteral("  ") + command->name().leftJustified(10) + command->summary() + QLatin1Char('\n');
    text += QStringLiteral(
        "\n"
        "'mcell COMMAND --help' or 'mcell help COMMAND' describes a command.\n"
        "\n"
        "Exit status: 0 success, 1 failure (a file cannot be read, parsed or written), 2 usage error.\n"
        "Errors go to standard error and name the file and, for parse errors, the line.\n");
    return text;
}

QString McTool::versionText()
{
    // MCELL_VERSION must expand to a string literal, which joins the prefix at compile time.
    return QStringLiteral("mcell " MCELL_VERSION);
}

const McCommand* McTool::find(const QString& name) const
{
    // Linear search in registration order; the first exact, case-sensitive match wins.
    for (const auto& command : m_commands)
        if (command->name() == name)
            return command.get();
    return nullptr;
}

int McTool::usage(McStreams& streams, const QString& message) const
{
    // Writes only to the error stream and always answers kMcUsage.
    streams.err << "mcell: " << message << '\n' << "Try 'mcell --help' for more information.\n";
    streams.err.flush();
    return kMcUsage;
}
