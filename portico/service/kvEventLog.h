// The service's event log: syslog (journald) when running as a service, standard error in the
// console.
#pragma once

#include <QString>

#include <functional>

/// Where log entries go. Tests may replace the destination with setSink().
class kvEventLog
{
public:
    enum MessageType
    {
        Success,
        Error,
        Warning,
        Information
    };
    using Sink = std::function<void(const QString& message, MessageType type)>;

    /// Sends entries to standard error (console) or to syslog under the identifier.
    static void open(const QString& ident, bool console);
    /// Writes one entry.
    static void write(const QString& message, MessageType type);
    /// Replaces the destination; returns the previous one.
    static Sink setSink(Sink sink);
    /// Lower-case name of the entry type, as written in the console.
    static const char* typeName(MessageType type);
};
