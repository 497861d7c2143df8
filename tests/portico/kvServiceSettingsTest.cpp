// Settings: editions, the add-in configuration, trusted-site rules, static-file lookup and the
// configuration folder.
#include "kvServiceSettings.h"

#include "PorticoTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
using porticotest::writeFile;

// The third piece from the end of this path names the first edition, which selects the
// configuration folder used by several tests.
const QString kProgram = QStringLiteral("/opt/Quillane/bin/portico");

// Wraps the children in the three outer elements the reader looks for, with the fixed edition
// element that every edition reads.
QByteArray config(const QByteArray& webserviceChildren)
{
    return "<addinmanager><quillane><webservice>" + webserviceChildren + "</webservice></quillane></addinmanager>";
}

// productName takes the third '/'-separated piece from the end, the folder two levels above the
// program. Shorter paths, and paths whose separators are backslashes, fall back to the first
// edition. A name in different letter case is kept as the product, but it is not the first edition
// and gets the other organisation.
TEST(kvServiceSettingsTest, EditionComesFromTheThirdPieceFromTheEndOfTheProgramPath)
{
    const struct
    {
        const char* path;
        const char* product;
        bool first;
        const char* organisation;
    } cases[] = {
        {"/opt/Quillane/bin/portico", "Quillane", true, "Orvandel"},
        {"/opt/Korvel/bin/portico", "Korvel", false, "Brunholt"},
        {"/opt/quillane/bin/portico", "quillane", false, "Brunholt"},
        {"bin/portico", "Quillane", true, "Orvandel"},
        {"portico", "Quillane", true, "Orvandel"},
        {"Quillane//portico", "Quillane", true, "Orvandel"},
        {"/portico", "Quillane", true, "Orvandel"},
        {"a\\Korvel\\bin\\portico", "Quillane", true, "Orvandel"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        const QString product = kvServiceSettings::productName(QString::fromLatin1(c.path));
        EXPECT_EQ(product, QString::fromLatin1(c.product));
        EXPECT_EQ(kvServiceSettings::isFirstEdition(product), c.first);
        EXPECT_EQ(kvServiceSettings::organisationName(product), QString::fromLatin1(c.organisation));
    }
    // Each edition has its own default auth text.
    EXPECT_NE(kvServiceSettings::defaultAuthText(QStringLiteral("Quillane")),
              kvServiceSettings::defaultAuthText(QStringLiteral("Korvel")));
}

TEST(kvServiceSettingsTest, ConfigurationFolderIsTheEditionsSystemSettingsFolder)
{
    // The folder is the support root, then organisation, then product, then addinConfigs, with a
    // trailing slash so that a file name can be appended directly.
    const QString root = porticotest::emptyConfigRoot();
    EXPECT_EQ(kvServiceSettings::addinConfigDirectory(kProgram), root + QStringLiteral("/Orvandel/Quillane/addinConfigs/"));
    EXPECT_EQ(kvServiceSettings::addinConfigDirectory(QStringLiteral("/opt/Korvel/bin/portico")),
              root + QStringLiteral("/Brunholt/Korvel/addinConfigs/"));
}

TEST(kvServiceSettingsTest, DefaultsWithoutAConfigurationFile)
{
    // With no file under this path's folder every value is a default: script port 7775, HTTP port
    // 7776, auth port 65535, and three trusted sites derived from the HTTP host and port, the file
    // scheme and the collaboration site, in that order.
    const kvServiceSettings settings(QStringLiteral("/nowhere/Korvel/bin/portico"));
    EXPECT_EQ(settings.scriptServerHost, QStringLiteral("localhost"));
    EXPECT_EQ(settings.scriptServerPort, 7775);
    EXPECT_EQ(settings.httpHost, QStringLiteral("localhost"));
    EXPECT_EQ(settings.httpPort, 7776);
    EXPECT_EQ(settings.authPort, 65535);
    EXPECT_EQ(settings.authText, kvServiceSettings::defaultAuthText(QStringLiteral("Korvel")));
    EXPECT_FALSE(settings.allowNullOrigin);
    EXPECT_TRUE(settings.rootDirectory.isEmpty());
    EXPECT_TRUE(settings.debugDumpFile.isEmpty());
    EXPECT_EQ(settings.trustedSites,
              QStringList({QStringLiteral("http://localhost:7776"), QStringLiteral("file://"), settings.collaborationSite}));
    EXPECT_TRUE(settings.collaborationSite.startsWith(QLatin1String("https://")));
}

TEST(kvServiceSettingsTest, ConfigurationFileIsReadFromTheEditionsFolder)
{
    // The file is written exactly where the constructor looks, and it is removed right after
    // construction so that no other test reads it.
    ASSERT_TRUE(writeFile(kvServiceSettings::addinConfigDirectory(kProgram) + kvServiceSettings::addinConfigFileName(),
                          config("<kvJServerAddin port=\"8775\"/>"
                                 "<kvJServerAuth port=\"8777\" secret=\"s3cr\xc3\xa9t\" timeout=\"1234\"/>"
                                 "<portico host=\"127.0.0.1\" port=\"8776\" allowNullOrigin=\"true\""
                                 " collaborationSite=\"https://team.example\" answerTimeout=\"9000\""
                                 " maxRequestBytes=\"1000\" connectTimeout=\"-5\" idleTimeout=\"30000\">"
                                 "<rootDirectory path=\"C:\\www\"/>"
                                 "<linkedDirectory linkedFolder=\"lib\" path=\"D:\\libs\\js\"/>"
                                 "<linkedDirectory linkedFolder=\"lib\" path=\"/srv/lib\"/>"
                                 "<trustedSite site=\"http://www.one.example\"/>"
                                 "<trustedSite site=\"file:\\\\two\"/>"
                                 "<debugDump file=\"C:\\tmp\\dump.bin\"/>"
                                 "</portico>")));
    const kvServiceSettings settings(kProgram);
    QFile::remove(kvServiceSettings::addinConfigDirectory(kProgram) + kvServiceSettings::addinConfigFileName());

    EXPECT_EQ(settings.scriptServerPort, 8775);
    EXPECT_EQ(settings.authPort, 8777);
    EXPECT_EQ(settings.authText, QString::fromUtf8("s3cr\xc3\xa9t"));
    EXPECT_EQ(settings.limits.authTimeoutMs, 1234);
    EXPECT_EQ(settings.httpHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(settings.httpPort, 8776);
    EXPECT_TRUE(settings.allowNullOrigin);
    EXPECT_EQ(settings.limits.answerTimeoutMs, 9000);
    EXPECT_EQ(settings.limits.maxRequestBytes, 1000);
    EXPECT_EQ(settings.limits.idleTimeoutMs, 30000);
    EXPECT_EQ(settings.limits.connectTimeoutMs, kvServiceLimits().connectTimeoutMs);  // not positive: default
    EXPECT_EQ(settings.rootDirectory, QStringLiteral("C:\\www"));                  // used unchanged
    EXPECT_EQ(settings.linkedDirectories.value(QStringLiteral("lib")), QStringLiteral("/srv/lib"));  // last wins
    // Backslashes in the dump path become slashes, while the root directory keeps them.
    EXPECT_EQ(settings.debugDumpFile, QStringLiteral("C:/tmp/dump.bin"));
    // Configured sites come first in document order, with the backslashes of the file entry turned
    // into slashes. The three derived entries follow, and the host entry now uses the configured
    // host and port.
    EXPECT_EQ(settings.trustedSites,
              QStringList({QStringLiteral("http://www.one.example"), QStringLiteral("file://two"),
                           QStringLiteral("http://127.0.0.1:8776"), QStringLiteral("file://"),
                           QStringLiteral("https://team.example")}));
}

// Each case reads one text into fresh default settings. A portico element without a port yields 0
// and, without a host, an empty host. A malformed number yields 0, element names are
// case-sensitive, a different root or edition element is ignored, the last matching element wins,
// and broken XML changes nothing.
TEST(kvServiceSettingsTest, ConfigurationRulesForElementsAndAttributes)
{
    const struct
    {
        const char* name;
        QByteArray xml;
        int scriptPort;
        int httpPort;
        const char* httpHost;
        const char* linkedLib;
    } cases[] = {
        {"portico without port reads 0", config("<portico host=\"h\"/>"), 7775, 0, "h", ""},
        {"malformed number reads 0", config("<kvJServerAddin port=\"77x\"/>"), 0, 7776, "localhost", ""},
        {"backslashes of a linked path", config("<portico port=\"1\"><linkedDirectory linkedFolder=\"lib\" "
                                                "path=\"C:\\a\\b\"/></portico>"),
         7775, 1, "", "C:/a/b"},
        {"element names respect case", config("<Portico port=\"1\"/><kvjserveraddin port=\"2\"/>"), 7775, 7776,
         "localhost", ""},
        {"other root is ignored", "<addins><quillane><webservice><portico port=\"1\"/></webservice></quillane></addins>",
         7775, 7776, "localhost", ""},
        {"the edition element is always quillane",
         "<addinmanager><korvel><webservice><portico port=\"1\"/></webservice></korvel></addinmanager>", 7775, 7776,
         "localhost", ""},
        {"last element wins across editions and services",
         "<addinmanager><quillane><webservice><kvJServerAddin port=\"1\"/></webservice>"
         "<webservice><kvJServerAddin port=\"2\"/></webservice></quillane>"
         "<quillane><webservice><kvJServerAddin port=\"3\"/></webservice></quillane></addinmanager>",
         3, 7776, "localhost", ""},
        {"broken XML keeps the defaults", "<addinmanager><quillane>", 7775, 7776, "localhost", ""},
        {"port used as 16 bits", config("<kvJServerAddin port=\"70000\"/>"), 70000, 7776, "localhost", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Fresh settings for every case keep values from one case out of the next.
        kvServiceSettings settings(QStringLiteral("/nowhere/Quillane/bin/portico"));
        settings.readAddinConfigText(c.xml);
        EXPECT_EQ(settings.scriptServerPort, c.scriptPort);
        EXPECT_EQ(settings.httpPort, c.httpPort);
        EXPECT_EQ(settings.httpHost, QString::fromLatin1(c.httpHost));
        EXPECT_EQ(settings.linkedDirectories.value(QStringLiteral("lib")), QString::fromLatin1(c.linkedLib));
    }
}

// Clearing the list first isolates what reading adds: only the configured sites, in document order
// and unsorted. The derived entries come from the constructor, not from readAddinConfigText.
TEST(kvServiceSettingsTest, TwoTrustedSitesComeFirstInDocumentOrder)
{
    kvServiceSettings settings(QStringLiteral("/nowhere/Quillane/bin/portico"));
    settings.trustedSites.clear();
    settings.readAddinConfigText(config("<portico host=\"localhost\" port=\"7776\">"
                                        "<trustedSite site=\"https://b.example\"/>"
                                        "<trustedSite site=\"https://a.example\"/></portico>"));
    EXPECT_EQ(settings.trustedSites, QStringList({QStringLiteral("https://b.example"), QStringLiteral("https://a.example")}));
}

class TrustedSiteTest : public ::testing::Test
{
protected:
    kvServiceSettings settings{QStringLiteral("/nowhere/Quillane/bin/portico")};

    // isTrustedSite takes a non-const reference and may rewrite it, so the helper hands it a copy.
    bool trusted(const QString& origin)
    {
        QString copy = origin;
        return settings.isTrustedSite(copy);
    }
};

TEST_F(TrustedSiteTest, OriginRulesWithWwwAndPorts)
{
    // The list is replaced wholesale, so only these four entries decide.
    settings.trustedSites = QStringList{QStringLiteral("http://www.host.example"), QStringLiteral("https://plain.example"),
                             QStringLiteral("http://localhost:7776"), QStringLiteral("file://")};
    const struct
    {
        const char* origin;
        bool trusted;
    } cases[] = {
        {"", true},
        {"http://localhost:7776", true},
        {"http://localhost:77761", false},
        {"http://localhost:7777", false},
        {"http://localhost", false},
        {"http://www.host.example", true},
        {"http://host.example", true},             // the entry's "www." admits the bare host
        {"http://host.example:8080", true},        // also with a port
        {"http://host.example.evil", false},       // more letters after the host
        {"http://host.examples", false},
        {"http://www.host.example.attacker.example", false},
        {"https://plain.example", true},
        {"https://plain.example:443", true},
        {"https://www.plain.example", false},      // no "www." in the entry: not admitted with it
        {"http://plain.example", false},           // scheme matters
        {"HTTPS://plain.example", false},          // letter case matters
        {"file://", true},
        {"file:///home/user/page.html", true},     // a bare scheme entry admits all of it
        {"null", false},                           // opaque origin refused by default
        {"NULL", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.origin);
        EXPECT_EQ(trusted(QString::fromLatin1(c.origin)), c.trusted);
    }
}

TEST_F(TrustedSiteTest, NullOriginOnlyWhenConfigured)
{
    // "null" is refused until allowNullOrigin="true" has been read.
    EXPECT_FALSE(trusted(QStringLiteral("null")));
    settings.readAddinConfigText(config("<portico host=\"localhost\" port=\"7776\" allowNullOrigin=\"true\"/>"));
    EXPECT_TRUE(trusted(QStringLiteral("null")));
}

TEST_F(TrustedSiteTest, BackslashesInTheOriginBecomeSlashes)
{
    settings.trustedSites = QStringList{QStringLiteral("https://ok.example")};
    // The origin is rewritten in place, backslashes to slashes, whether or not it ends up trusted.
    QString origin = QStringLiteral("https:\\\\ok.example");
    EXPECT_TRUE(settings.isTrustedSite(origin));
    EXPECT_EQ(origin, QStringLiteral("https://ok.example"));
    origin = QStringLiteral("https:\\\\bad.example");
    EXPECT_FALSE(settings.isTrustedSite(origin));
    EXPECT_EQ(origin, QStringLiteral("https://bad.example"));
}

class StaticLookupTest : public ::testing::Test
{
protected:
    // Three folders in a temporary tree: the root, the library, and a folder linked under the name
    // "apps".
    void SetUp() override
    {
        ASSERT_TRUE(tree.isValid());
        settings.rootDirectory = path(QStringLiteral("root"));
        settings.libraryDirectory = path(QStringLiteral("library"));
        settings.linkedDirectories.insert(QStringLiteral("apps"), path(QStringLiteral("linked")));
    }

    // path() joins with '/' and adds no trailing slash; the sibling-folder case relies on that.
    QString path(const QString& relative) const { return tree.path() + QLatin1Char('/') + relative; }
    void put(const QString& relative, const QByteArray& bytes) { ASSERT_TRUE(writeFile(path(relative), bytes)); }

    QTemporaryDir tree;
    kvServiceSettings settings{QStringLiteral("/nowhere/Quillane/bin/portico")};
};

// A request whose first segment is a linked name looks in the linked folder first, then under the
// root by the full path, then in the library by file name alone. A missing file gives an empty
// string, and a backslash acts as a "/".
TEST_F(StaticLookupTest, LookupOrderIsLinkedThenRootThenLibraryThenRootByName)
{
    put(QStringLiteral("linked/page.html"), "linked");
    put(QStringLiteral("root/apps/page.html"), "root path");
    put(QStringLiteral("library/page.html"), "library");
    put(QStringLiteral("root/page.html"), "root name");
    put(QStringLiteral("root/other/only.js"), "root path only");
    put(QStringLiteral("library/lib.js"), "library lib");

    const struct
    {
        const char* request;
        const char* text;
    } cases[] = {
        {"/apps/page.html", "linked"},
        {"/apps\\page.html", "linked"},
        {"/other/only.js", "root path only"},
        {"/any/folder/lib.js", "library lib"},      // library fallback by file name alone
        {"/missing.html", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(settings.readStaticFile(QString::fromLatin1(c.request)), QString::fromLatin1(c.text));
    }

    // A one-segment path has no folder: the root directory followed by the path comes first.
    EXPECT_EQ(settings.readStaticFile(QStringLiteral("/page.html")), QStringLiteral("root name"));
    QFile::remove(path(QStringLiteral("root/page.html")));
    EXPECT_EQ(settings.readStaticFile(QStringLiteral("/page.html")), QStringLiteral("library"));
    QFile::remove(path(QStringLiteral("linked/page.html")));
    EXPECT_EQ(settings.readStaticFile(QStringLiteral("/apps/page.html")), QStringLiteral("root path"));
}

// No request may reach a file outside the configured folders, whether by "..", by backslashes, or
// by running on into a sibling folder whose name begins with the root's name.
TEST_F(StaticLookupTest, PathsThatTryToLeaveTheFoldersFindNothing)
{
    put(QStringLiteral("secret.txt"), "secret");
    put(QStringLiteral("root/index.html"), "index");
    // This file is literally named with percent signs, which shows that requests are never
    // percent-decoded.
    put(QStringLiteral("root/%2e%2e"), "literal name");
    put(QStringLiteral("root-private/secret.txt"), "sibling of the root");  // the root has no trailing "/"
    const struct
    {
        const char* request;
        const char* text;
    } cases[] = {
        {"/../secret.txt", ""},
        {"/apps/../../secret.txt", ""},
        {"\\..\\secret.txt", ""},
        {"/..", ""},
        {"..", ""},
        {"/%2e%2e", "literal name"},                  // no percent-decoding
        {"/%2e%2e/secret.txt", ""},
        {"/index.html?x=1", ""},                      // the query string is part of the name
        {"/index.html", "index"},
        {"/", ""},                                    // folders are never read
        {"", ""},
        {"/...", ""},
        {"-private/secret.txt", ""},                  // would run into the root's name
        {"-private\\secret.txt", ""},
        {"index.html", ""},                           // only paths from the root down
        {"\\index.html", "index"},                     // a backslash is a "/"
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(settings.readStaticFile(QString::fromLatin1(c.request)), QString::fromLatin1(c.text));
    }
    // An absolute path stays below the root directory (and finds the file by name there).
    EXPECT_EQ(settings.readStaticFile(path(QStringLiteral("secret.txt"))), QString());
}

// Trailing slashes on configured folders, none, one or two, must not change which files are found.
TEST_F(StaticLookupTest, FoldersConfiguredWithOrWithoutTrailingSlashesServeTheSameFiles)
{
    put(QStringLiteral("root/index.html"), "index");
    put(QStringLiteral("linked/page.html"), "linked");
    put(QStringLiteral("library/lib.js"), "library lib");
    for (const char* ending : {"", "/", "//"})
    {
        SCOPED_TRACE(ending);
        settings.rootDirectory = path(QStringLiteral("root")) + QLatin1String(ending);
        settings.libraryDirectory = path(QStringLiteral("library")) + QLatin1String(ending);
        // insert replaces the "apps" entry each round, so only the current ending is in use.
        settings.linkedDirectories.insert(QStringLiteral("apps"), path(QStringLiteral("linked")) + QLatin1String(ending));
        EXPECT_EQ(settings.readStaticFile(QStringLiteral("/index.html")), QStringLiteral("index"));
        // A doubled slash at the start of the request also resolves to the root file.
        EXPECT_EQ(settings.readStaticFile(QStringLiteral("//index.html")), QStringLiteral("index"));
        EXPECT_EQ(settings.readStaticFile(QStringLiteral("/apps/page.html")), QStringLiteral("linked"));
        EXPECT_EQ(settings.readStaticFile(QStringLiteral("/any/lib.js")), QStringLiteral("library lib"));
    }
}

// A UTF-8 BOM is stripped, and FF FE selects little-endian UTF-16: the 10 bytes are the 2 BOM
// bytes plus 4 two-byte code units. Both files must read back as the same text, and an empty file
// gives a null string.
TEST_F(StaticLookupTest, EncodingFollowsTheByteOrderMark)
{
    put(QStringLiteral("root/utf8.html"), "\xef\xbb\xbf" "caf\xc3\xa9");
    put(QStringLiteral("root/utf16.html"), QByteArray("\xff\xfe" "c\0a\0f\0\xe9\0", 10));
    put(QStringLiteral("root/empty.html"), "");
    EXPECT_EQ(settings.readStaticFile(QStringLiteral("/utf8.html")), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(settings.readStaticFile(QStringLiteral("/utf16.html")), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(settings.readStaticFile(QStringLiteral("/empty.html")), QString());
}

// Empty folders are filled from the application directory's parent, with a trailing slash. For
// example, "/x/bin" has its last '/' at index 2, so left(3) gives "/x/". The library becomes that
// folder plus APISDK/kwLibrary.
TEST(kvServiceSettingsDirectoriesTest, EmptyDirectoriesBecomeTheInstallationFolder)
{
    kvServiceSettings settings(QStringLiteral("/nowhere/Quillane/bin/portico"));
    settings.completeDirectories();
    QString installation = QCoreApplication::applicationDirPath();
    installation = installation.left(installation.lastIndexOf(QLatin1Char('/')) + 1);
    EXPECT_EQ(settings.rootDirectory, installation);
    EXPECT_EQ(settings.libraryDirectory, installation + QStringLiteral("APISDK/kwLibrary"));

    // A configured root is left untouched by completeDirectories.
    settings.rootDirectory = QStringLiteral("/configured");
    settings.completeDirectories();
    EXPECT_EQ(settings.rootDirectory, QStringLiteral("/configured"));
}
} // namespace
