// Shared helpers of the portico tests: waiting on the event loop, temporary trees, files.
#include "PorticoTestSupport.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>

void PrintTo(const QString& text, std::ostream* out)
{
    // Texts are printed as their UTF-8 bytes, so characters outside ASCII show as byte escapes.
    PrintTo(text.toUtf8(), out);
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"';
    for (const char c : bytes)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\')
            *out << '\\' << c;
        else if (byte == '\r')
            *out << "\\r";
        else if (byte == '\n')
            *out << "\\n";
        else if (byte < 0x20 || byte >= 0x7f)
            *out << "\\x" << "0123456789abcdef"[byte >> 4] << "0123456789abcdef"[byte & 0xF];
        else
            *out << c;
    }
    *out << '"';
}

namespace porticotest
{
bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    // A condition that already holds returns at once, without running an event loop.
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool satisfied = false;
    // The condition is polled every 2 ms. The flag stops further checks once it has held, even if
    // the loop has not yet returned.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!satisfied && condition())
        {
            satisfied = true;
            loop.quit();
        }
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(2);
    // When the deadline fires first, the loop quits with satisfied still false.
    deadline.start(timeoutMs);
    loop.exec();
    return satisfied;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate replaces any earlier content instead of overwriting only its beginning.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure.
    return file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened and an empty file both give an empty result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint16 freePort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The probe is destroyed on return, which releases
    // the port for the caller.
    probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.serverPort();
}
} // namespace porticotest
