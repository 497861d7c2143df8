// Fuzzes portico's reading of browser requests: incremental framing against framing the whole
// buffer, header reading, the origin and Host checks, static path lookup and JSON error bodies.
#include "kvHttpRequest.h"
#include "kvHttpResponse.h"
#include "kvRequestFramer.h"
#include "kvServiceSettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace
{
struct Fixture
{
    Fixture()
        : settings(QStringLiteral("/fuzz/Quillane/bin/portico"))
    {
        // Lookups stay inside an empty folder; nothing outside it may ever be read.
        settings.rootDirectory = folder.path();
        settings.libraryDirectory = folder.path() + QStringLiteral("/library");
        settings.linkedDirectories.insert(QStringLiteral("apps"), folder.path() + QStringLiteral("/apps"));
    }

    QTemporaryDir folder;
    kvServiceSettings settings;
};

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArray withoutLeadingWhiteSpace(const QByteArray& bytes)
{
    int start = 0;
    while (start < bytes.size() && isWhiteSpace(bytes.at(start)))
        ++start;
    return bytes.mid(start);
}

// The framing rule on a whole buffer that starts with a request: where that request ends, or -1
// while it is incomplete.
int requestEndAtOnce(const QByteArray& bytes)
{
    const int headerEnd = kvHttpRequest::headerEnd(bytes);
    if (headerEnd < 0)
        return -1;
    const kvHttpRequest::Method method = kvHttpRequest::methodOf(bytes);
    if (method == kvHttpRequest::Method::Get)
        return headerEnd;
    const bool isPost = method == kvHttpRequest::Method::Post;
    int object = headerEnd;
    while (object < bytes.size() && isWhiteSpace(bytes.at(object)))
        ++object;
    if (object < bytes.size() && bytes.at(object) == '{')
    {
        int depth = 0;
        for (int at = object; at < bytes.size(); ++at)
        {
            if (bytes.at(at) == '{')
                ++depth;
            else if (bytes.at(at) == '}' && --depth == 0)
                return at + 1;
        }
        return isPost ? -1 : bytes.size();
    }
    if (!isPost)
        return headerEnd;
    return object < bytes.size() && kvHttpRequest::isBalanced(bytes.mid(headerEnd)) ? bytes.size() : -1;
}

// Incremental framing in pieces hands out the requests the whole-buffer rule finds, and holds
// exactly the bytes after them.
void checkFraming(const QByteArray& bytes, int piece)
{
    kvRequestFramer framer;
    QByteArray unframed;
    for (int at = 0; at < bytes.size(); at += piece)
    {
        unframed = withoutLeadingWhiteSpace(unframed + bytes.mid(at, piece));
        bool complete = framer.append(bytes.mid(at, piece));
        for (int end = requestEndAtOnce(unframed);; end = requestEndAtOnce(unframed))
        {
            if (complete != (end >= 0))
                std::abort();
            if (!complete)
                break;
            if (framer.take() != unframed.left(end))
                std::abort();
            unframed = withoutLeadingWhiteSpace(unframed.mid(end));
            complete = framer.isComplete();
        }
        if (framer.bytes() != unframed)
            std::abort();
    }
    if (framer.take() != unframed || !framer.isEmpty())
        std::abort();
}

void checkErrorBody(const QString& text)
{
    const QByteArray body = kvHttpResponse::errorBody(QStringLiteral("kvHTTPDataError"), text);
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    if (object.size() != 2 || object.value(QStringLiteral("message")).toString() != text + QLatin1Char('\n'))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    if (size < 1)
        return 0;
    const int piece = data[0] % 16 + 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    checkFraming(bytes, piece);

    const kvHttpRequest request(bytes);
    const QString requested = request.requestedHeaders();
    kvHttpResponse::json(request.body(), request.keepAlive(), request.isPreflight(), &requested);
    request.namesThisHost(7776, fixture.settings.httpHost);
    QString origin = request.origin();
    fixture.settings.isTrustedSite(origin);
    checkErrorBody(QStringLiteral("Accessed from untrusted Site: ") + origin);
    if (const std::optional<QString> path = request.getPath())
    {
        // The folder is empty, so every lookup must come back empty.
        if (!fixture.settings.readStaticFile(*path).isEmpty())
            std::abort();
        kvHttpResponse::isJavascriptPath(*path);
    }
    return 0;
}
