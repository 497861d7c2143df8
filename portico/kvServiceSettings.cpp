// Process-wide settings of portico: defaults, the add-in configuration file, the trusted-site
// rules, the static-file lookup and the debug dump.
#include "kvServiceSettings.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextCodec>
#include <QTextStream>

#include <limits>

namespace
{
// Set only through setInstance and returned as is by instance(); nothing here creates or deletes
// the settings it points to.
kvServiceSettings* s_instance = nullptr;
// Records of the debug dump are numbered from 0 for the whole process.
int s_nextDumpRecord = 0;

// Serves both as the product name when the program path is too short and as the exact text
// isFirstEdition compares with, so a short path selects the first edition's texts.
const QString kFirstEdition = QStringLiteral("Quillane");

// A number attribute of our own limits: only a positive decimal value replaces the default.
template <typename Number>
void readPositive(const QDomElement& element, const QString& name, Number& target)
{
    // A missing or non-decimal attribute leaves ok false, so the default stays; "0", "-5" or a
    // value too big for the target, such as "3000000000" for an int limit, is ignored as well.
    bool ok = false;
    const qlonglong value = element.attribute(name).toLongLong(&ok);
    if (ok && value > 0 && value <= std::numeric_limits<Number>::max())
        target = static_cast<Number>(value);
}

// Trimmed and compared case-insensitively, so " Yes " counts; any other text, a missing attribute
// included, is false.
bool isTrueText(const QString& text)
{
    const QString lower = text.trimmed().toLower();
    return lower == QLatin1String("true") || lower == QLatin1String("1") || lower == QLatin1String("yes");
}

// Takes its text by value, so the caller's string keeps its backslashes.
QString withSlashes(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// A folder and a path below it with exactly one "/" between them: a folder configured without a
// trailing "/" must not run into a path to make the name of a sibling folder.
QString joined(const QString& folder, const QString& path)
{
    // Example: folder "/srv/www//" and path "/a.js" give "/srv/www/a.js". An empty folder would
    // give a path from the filesystem root, which is why readStaticFile skips empty directories
    // before joining.
    int folderEnd = folder.size();
    while (folderEnd > 0 && folder.at(folderEnd - 1) == QLatin1Char('/'))
        --folderEnd;
    int pathStart = 0;
    while (pathStart < path.size() && path.at(pathStart) == QLatin1Char('/'))
        ++pathStart;
    return folder.left(folderEnd) + QLatin1Char('/') + path.mid(pathStart);
}

// A text matches a trusted-site entry when it equals it or continues it with a port; an entry
// that is a bare scheme ("file://") matches everything of that scheme.
bool matchesEntry(const QString& text, const QString& entry)
{
    if (!text.startsWith(entry))
        return false;
    if (text.size() == entry.size() || entry.endsWith(QLatin1String("//")))
        return true;
    return text.at(entry.size()) == QLatin1Char(':');
}
} // namespace

// The edition's built-in authentication text is set first so that a "secret" attribute can replace
// it; the default sites are appended after reading, so configured sites come first and the HTTP
// entry uses the configured host and port.
kvServiceSettings::kvServiceSettings(const QString& programPath)
    : authText(defaultAuthText(productName(programPath)))
{
    readAddinConfig(programPath);
    trustedSites << QStringLiteral("http://%1:%2").arg(httpHost).arg(static_cast<quint16>(httpPort))
                 << QStringLiteral("file://") << collaborationSite;
}

kvServiceSettings* kvServiceSettings::instance()
{
    return s_instance;
}

void kvServiceSettings::setInstance(kvServiceSettings* settings)
{
    s_instance = settings;
}

// Example: "/opt/Edition/bin/portico" splits into "", "opt", "Edition", "bin", "portico", giving
// "Edition"; "portico" alone has one piece and gives the first edition.
QString kvServiceSettings::productName(const QString& programPath)
{
    const QStringList pieces = programPath.split(QLatin1Char('/'));
    return pieces.size() >= 3 ? pieces.at(pieces.size() - 3) : kFirstEdition;
}

bool kvServiceSettings::isFirstEdition(const QString& product)
{
    return product == kFirstEdition;
}

QString kvServiceSettings::organisationName(const QString& product)
{
    return isFirstEdition(product) ? QStringLiteral("Orvandel") : QStringLiteral("Brunholt");
}

QString kvServiceSettings::defaultAuthText(const QString& product)
{
    // The "secret" attribute of "kvJServerAuth" replaces this when it is non-empty.
    return isFirstEdition(product) ? QStringLiteral("Quillane.kvJServer.bridge/7f3a9c21")
                                   : QStringLiteral("Korvel.kvJServer.bridge/c4e8b512");
}

QString kvServiceSettings::addinConfigDirectory(const QString& programPath)
{
    // The folder of Qt's system-wide INI file for this organisation and product, then the product
    // and "addinConfigs"; the trailing separator lets addinConfigFileName be appended directly.
    const QString product = productName(programPath);
    // Qt's system-wide INI location honours XDG_CONFIG_DIRS, which is how tests and users
    // point portico at another configuration folder.
    const QSettings system(QSettings::IniFormat, QSettings::SystemScope, organisationName(product), product);
    const QString folder = QFileInfo(system.fileName()).absolutePath() + QLatin1Char('/') + product
        + QStringLiteral("/addinConfigs/");
    return QDir::toNativeSeparators(folder);
}

QString kvServiceSettings::addinConfigFileName()
{
    return QStringLiteral("kvJServerAddin.xml");
}

void kvServiceSettings::readAddinConfig(const QString& programPath)
{
    QFile file(addinConfigDirectory(programPath) + addinConfigFileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    readAddinConfigText(file.readAll());
}

void kvServiceSettings::readAddinConfigText(const QByteArray& xml)
{
    QDomDocument document;
    // Malformed XML or a root other than "addinmanager" leaves every setting unchanged.
    if (!document.setContent(xml))
        return;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("addinmanager"))
        return;
    const QString editionTag = QStringLiteral("quillane");
    const QString webTag = QStringLiteral("webservice");
    // Every matching edition and web-service element is walked in document order, so a later
    // element of the same kind overwrites values an earlier one set.
    for (QDomElement edition = root.firstChildElement(editionTag); !edition.isNull();
         edition = edition.nextSiblingElement(editionTag))
    {
        for (QDomElement web = edition.firstChildElement(webTag); !web.isNull(); web = web.nextSiblingElement(webTag))
        {
            for (QDomElement item = web.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
            {
                const QString tag = item.tagName();
                if (tag == QLatin1String("kvJServerAddin"))
                {
                    scriptServerPort = item.attribute(QStringLiteral("port")).toInt();
                }
                else if (tag == QLatin1String("kvJServerAuth"))
                {
                    authPort = item.attribute(QStringLiteral("port")).toInt();
                    // An empty or missing secret keeps the edition's built-in text.
                    if (!item.attribute(QStringLiteral("secret")).isEmpty())
                        authText = item.attribute(QStringLiteral("secret"));
                    readPositive(item, QStringLiteral("timeout"), limits.authTimeoutMs);
                }
                else if (tag == QLatin1String("portico"))
                {
                    readPorticoElement(item);
                }
            }
        }
    }
}

void kvServiceSettings::readPorticoElement(const QDomElement& portico)
{
    httpHost = portico.attribute(QStringLiteral("host"));
    httpPort = portico.attribute(QStringLiteral("port")).toInt();
    // Assigned for each portico element, so a later one without the attribute sets it back to
    // false.
    allowNullOrigin = isTrueText(portico.attribute(QStringLiteral("allowNullOrigin")));
    // Replaced whenever the attribute is present, even with an empty value.
    if (portico.hasAttribute(QStringLiteral("collaborationSite")))
        collaborationSite = portico.attribute(QStringLiteral("collaborationSite"));
    readLimitAttributes(portico);

    // Linked folders are keyed by their "linkedFolder" name, and a repeated name replaces the
    // earlier path; trusted sites accumulate across every portico element.
    for (QDomElement item = portico.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
    {
        const QString tag = item.tagName();
        if (tag == QLatin1String("rootDirectory"))
            rootDirectory = item.attribute(QStringLiteral("path"));
        else if (tag == QLatin1String("linkedDirectory"))
            linkedDirectories.insert(item.attribute(QStringLiteral("linkedFolder")),
                                     withSlashes(item.attribute(QStringLiteral("path"))));
        else if (tag == QLatin1String("trustedSite"))
            trustedSites << withSlashes(item.attribute(QStringLiteral("site")));
        else if (tag == QLatin1String("debugDump"))
            debugDumpFile = withSlashes(item.attribute(QStringLiteral("file")));
    }
}

void kvServiceSettings::readLimitAttributes(const QDomElement& portico)
{
    // Only these six limits are configurable; the step waits and the empty-read count keep their
    // defaults.
    readPositive(portico, QStringLiteral("answerTimeout"), limits.answerTimeoutMs);
    readPositive(portico, QStringLiteral("connectTimeout"), limits.connectTimeoutMs);
    readPositive(portico, QStringLiteral("maxRequestBytes"), limits.maxRequestBytes);
    readPositive(portico, QStringLiteral("maxAnswerBytes"), limits.maxAnswerBytes);
    readPositive(portico, QStringLiteral("maxConnections"), limits.maxConnections);
    readPositive(portico, QStringLiteral("idleTimeout"), limits.idleTimeoutMs);
}

QString kvServiceSettings::installationFolder()
{
    // Without an application object the result is empty, and completeDirectories then leaves both
    // directories empty.
    if (!QCoreApplication::instance())
        return QString();
    const QString programFolder = QCoreApplication::applicationDirPath();
    // Example: program folder "/opt/app/bin" gives "/opt/app/", the parent with its trailing "/".
    return programFolder.left(programFolder.lastIndexOf(QLatin1Char('/')) + 1);
}

void kvServiceSettings::completeDirectories()
{
    // Returns early when both are already set, so no installation folder is needed.
    if (!rootDirectory.isEmpty() && !libraryDirectory.isEmpty())
        return;
    const QString installation = installationFolder();
    if (installation.isEmpty())
        return;
    if (rootDirectory.isEmpty())
        rootDirectory = QDir::toNativeSeparators(installation);
    if (libraryDirectory.isEmpty())
        libraryDirectory = QDir::toNativeSeparators(installation + QStringLiteral("APISDK/kwLibrary"));
}

bool kvServiceSettings::hasDotDotSegment(const QString& path)
{
    // Whole segments only: "/a..b/c" is looked up, "/x/../y" is not.
    return path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

QString kvServiceSettings::readTextFile(const QString& fileName)
{
    // Only regular files: a folder or a pipe below a configured directory is never opened.
    if (!QFileInfo(fileName).isFile())
        return QString();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream stream(&file);
    // Files without a Unicode byte-order mark are decoded with the locale codec; with one,
    // auto-detection picks the Unicode codec.
    stream.setCodec(QTextCodec::codecForLocale());
    stream.setAutoDetectUnicode(true);
    // An empty file reads as empty text, which readStaticFile treats as not found, so the next
    // location is tried.
    return stream.readAll();
}

QString kvServiceSettings::readStaticFile(QString path)
{
    // Backslashes become "/" first, so "\..\x" is caught by the ".." check.
    path = withSlashes(path);
    // Only paths from the root down: "-x/y" below root "/srv/www" would name "/srv/www-x/y".
    if (!path.startsWith(QLatin1Char('/')) || hasDotDotSegment(path))
        return QString();
    completeDirectories();

    // Example: "/lib/js/app.js" gives fileName "app.js", folder "lib" and rest "js/app.js";
    // "/index.html" has no second "/", so folder is empty and rest is the whole path.
    const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int slash = path.indexOf(QLatin1Char('/'), 1);
    const QString folder = slash >= 0 ? path.left(slash).remove(QLatin1Char('/')) : QString();
    const QString rest = slash >= 0 ? path.mid(slash + 1) : path;

    // An empty directory means "none": a lookup never falls back to the working directory.
    QString text;
    // Lookup order is the linked folder with the rest, the root with the full path, the library
    // with the bare file name, then the root with the bare file name; the first non-empty text
    // wins.
    const QString linked = linkedDirectories.value(folder);
    if (!linked.isEmpty())
        text = readTextFile(joined(linked, rest));
    if (text.isEmpty() && !rootDirectory.isEmpty())
        text = readTextFile(joined(rootDirectory, path));
    if (text.isEmpty() && !libraryDirectory.isEmpty())
        text = readTextFile(joined(libraryDirectory, fileName));
    if (text.isEmpty() && !rootDirectory.isEmpty())
        text = readTextFile(joined(rootDirectory, fileName));
    return text;
}

bool kvServiceSettings::isTrustedSite(QString& origin) const
{
    // An empty origin is trusted without looking at the list.
    if (origin.isEmpty())
        return true;
    if (origin == QLatin1String("null"))
        return allowNullOrigin;
    // The origin is changed in place, so the caller sees the "/" form afterwards.
    origin = withSlashes(origin);
    const QString candidates[] = {
        origin,
        QString(origin).replace(QStringLiteral("http://"), QStringLiteral("http://www.")),
        QString(origin).replace(QStringLiteral("https://"), QStringLiteral("https://www.")),
    };
    // Any entry matching any candidate is enough.
    for (const QString& entry : trustedSites)
        for (const QString& candidate : candidates)
            if (matchesEntry(candidate, entry))
                return true;
    return false;
}

void kvServiceSettings::writeDebugDump(const QString& tag, const QString& content)
{
    // Without a dump file nothing is written and the record number does not advance.
    if (debugDumpFile.isEmpty())
        return;
    QFile file(debugDumpFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString record = QString::number(s_nextDumpRecord) + QStringLiteral(": ") + tag + QLatin1Char('\n')
        + content + QLatin1Char('\n');
    // QDataStream writes the byte array with a 32-bit length before its bytes, which makes each
    // record length-prefixed; the number advances only after the file opened.
    QDataStream stream(&file);
    stream << record.toLocal8Bit();
    ++s_nextDumpRecord;
}

void kvServiceSettings::deleteDebugDump() const
{
    // The record counter is not reset, so later records continue the numbering in the new file.
    if (!debugDumpFile.isEmpty())
        QFile::remove(debugDumpFile);
}
