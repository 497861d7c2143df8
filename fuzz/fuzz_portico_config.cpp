// Fuzzes portico's reading of the add-in configuration file: any bytes leave the settings usable
// and never shorten the list of trusted sites.
#include "kvServiceSettings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const kvServiceSettings defaults(QStringLiteral("/fuzz/Quillane/bin/portico"));
    kvServiceSettings settings = defaults;
    const int trusted = settings.trustedSites.size();
    settings.readAddinConfigText(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    if (settings.trustedSites.size() < trusted)
        std::abort();
    const kvServiceLimits& limits = settings.limits;
    if (limits.maxRequestBytes <= 0 || limits.maxAnswerBytes <= 0 || limits.answerTimeoutMs <= 0
        || limits.connectTimeoutMs <= 0 || limits.authTimeoutMs <= 0 || limits.maxConnections <= 0)
        std::abort();
    QString origin = QStringLiteral("http://localhost:7776");
    settings.isTrustedSite(origin);
    return 0;
}
