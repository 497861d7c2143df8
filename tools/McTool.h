// The mcell program: its commands, program-level help and version, and dispatch.
#pragma once

#include "McCommand.h"

#include <memory>
#include <vector>

/// Runs one mcell command line: "mcell --help", "mcell --version", "mcell help [COMMAND]" or
/// "mcell COMMAND ARGUMENTS...".
class McTool
{
public:
    McTool();

    /// Runs arguments (without the program name); answers the exit code (McExitCode).
    int run(const QStringList& arguments, McStreams& streams) const;
    QString helpText() const;
    /// "mcell VERSION".
    static QString versionText();

private:
    const McCommand* find(const QString& name) const;
    int usage(McStreams& streams, const QString& message) const;

    std::vector<std::unique_ptr<McCommand>> m_commands;
};
