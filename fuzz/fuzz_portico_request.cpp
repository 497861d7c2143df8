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

bool completeAtOnce(const QByteArray& bytes)
{
    const int end = kvHttpRequest::headerEnd(bytes);
    if (end < 0)
        return false;
    if (kvHttpRequest::methodOf(bytes) != kvHttpRequest::Method::Post)
        return true;
    const QByteArray body = bytes.mid(end);
    return !body.isEmpty() && kvHttpRequest::isBalanced(body);
}

void checkFraming(const QByteArray& bytes, int piece)
{
    kvRequestFramer framer;
    int fed = 0;
    bool complete = false;
    while (!complete && fed < bytes.size())
    {
        complete = framer.append(bytes.mid(fed, piece));
        fed = std::min(fed + piece, int(bytes.size()));
        if (complete != completeAtOnce(bytes.left(fed)))
            std::abort();
    }
    if (framer.take() != bytes.left(fed))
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
