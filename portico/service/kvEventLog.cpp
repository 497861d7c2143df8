// The service's event log: syslog (journald) when running as a service, standard error in the
// console.
#include "kvEventLog.h"

#include <QByteArray>

#include <cstdio>
#include <utility>
#include <syslog.h>

namespace
{
// openlog keeps the pointer, so the identifier must outlive every entry.
QByteArray s_ident = QByteArrayLiteral("portico");

// Console sink: each entry becomes one line of identifier, type name and text, e.g. "portico:
// error: disk full".
void writeToStandardError(const QString& message, kvEventLog::MessageType type)
{
    const QByteArray line = s_ident + ": " + kvEventLog::typeName(type) + ": " + message.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

// Syslog sink: Success keeps LOG_NOTICE, as does any value outside the enum, since the switch only
// overrides the default.
void writeToSyslog(const QString& message, kvEventLog::MessageType type)
{
    int priority = LOG_NOTICE;
    switch (type)
    {
    case kvEventLog::Success: priority = LOG_NOTICE; break;
    case kvEventLog::Error: priority = LOG_ERR; break;
    case kvEventLog::Warning: priority = LOG_WARNING; break;
    case kvEventLog::Information: priority = LOG_INFO; break;
    }
    // The text goes through "%s" so that a '%' in the message is never read as a format directive.
    syslog(priority, "%s", message.toLocal8Bit().constData());
}

// Starts as the console sink, so entries written before open() still reach standard error.
kvEventLog::Sink s_sink = writeToStandardError;
} // namespace

// The identifier is stored before openlog so that openlog gets the buffer that stays alive; in the
// console the syslog is not opened at all.
void kvEventLog::open(const QString& ident, bool console)
{
    s_ident = ident.toLocal8Bit();
    if (console)
    {
        s_sink = writeToStandardError;
        return;
    }
    openlog(s_ident.constData(), LOG_PID, LOG_DAEMON);
    s_sink = writeToSyslog;
}

void kvEventLog::write(const QString& message, MessageType type)
{
    // A null sink, set through setSink, drops entries without a word.
    if (s_sink)
        s_sink(message, type);
}

kvEventLog::Sink kvEventLog::setSink(Sink sink)
{
    return std::exchange(s_sink, std::move(sink));
}

const char* kvEventLog::typeName(MessageType type)
{
    switch (type)
    {
    case Success: return "success";
    case Error: return "error";
    case Warning: return "warning";
    case Information: return "information";
    }
    // Reached only for a value outside the enum.
    return "entry";
}
