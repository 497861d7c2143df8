// The base of mcell's commands: name, help text, declared options, and the exit codes and error
// messages every command shares.
#pragma once

#include "McArguments.h"

#include <QTextStream>

/// Exit codes of the program.
enum McExitCode
{
    kMcSuccess = 0, ///< done
    kMcFailure = 1, ///< a file could not be read, parsed or written
    kMcUsage = 2    ///< the command line is wrong
};

/// Where a command writes: results to out, errors and notes to err.
struct McStreams
{
    QTextStream& out;
    QTextStream& err;
};

/// One subcommand of mcell. run() parses the arguments against options() (adding --help), prints
/// the help on --help, and otherwise calls execute().
class McCommand
{
public:
    virtual ~McCommand() = default;

    /// The word that selects the command ("info").
    virtual QString name() const = 0;
    /// One line for the program's command list.
    virtual QString summary() const = 0;
    /// The arguments after the command name, for the usage line ("[--json] FILE").
    virtual QString synopsis() const = 0;
    /// Paragraphs after the usage line: what the command does, its output, its exit codes.
    virtual QString description() const = 0;
    /// The options besides --help.
    virtual QVector<McOptionSpec> options() const { return {}; }

    /// Runs the command with the arguments that follow its name; answers the exit code.
    int run(const QStringList& arguments, McStreams& streams) const;
    /// The full help text.
    QString helpText() const;

protected:
    /// Runs the parsed command. Positional argument counts are the command's to check (usage()).
    virtual int execute(const McArguments& arguments, McStreams& streams) const = 0;

    /// Prints "mcell NAME: message" and the hint to --help; answers kMcUsage.
    int usage(McStreams& streams, const QString& message) const;
    /// Prints "mcell: message" (messages name the file and, for parse errors, the line); answers
    /// kMcFailure.
    static int failure(McStreams& streams, const QString& message);
    /// Prints "mcell: message" as a note that does not stop the command.
    static void note(McStreams& streams, const QString& message);
};
