// Shared helpers of the portico tests: waiting on the event loop, temporary trees, files.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <ostream>

/// Readable failure messages: texts and bytes print as strings (C escapes for other bytes).
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);

namespace porticotest
{
/// Runs the event loop until the condition holds or the time is up; returns whether it held.
/// The condition is evaluated until it first holds, never after.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
/// Writes a file, creating its folders; false when it cannot.
bool writeFile(const QString& path, const QByteArray& bytes);
/// Reads a whole file (empty when missing).
QByteArray readFile(const QString& path);
/// A port that was free a moment ago on 127.0.0.1.
quint16 freePort();
/// Folder of the empty configuration tree the test main points XDG_CONFIG_DIRS at.
QString emptyConfigRoot();
} // namespace porticotest
