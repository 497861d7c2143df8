// Process-wide settings of portico: defaults, the add-in configuration file, the trusted-site
// rules, the static-file lookup and the debug dump.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class QDomElement;

/// Bounds on every wait and size. The step waits and the empty-read count are those of the
/// protocol; the others come from the configuration ("portico" and "kvJServerAuth" attributes).
struct kvServiceLimits
{
    int bodyStepMs = 500;               ///< wait for more bytes of a request
    int emptyReads = 10;                ///< empty reads after which a request or answer is taken as it is
    int answerStepMs = 6000;            ///< follow-up waits for more bytes of an answer
    int writeStepMs = 30000;            ///< longest time a write may make no progress
    int answerTimeoutMs = 60000;        ///< first wait for the script server's answer
    int connectTimeoutMs = 5000;        ///< connecting to the script server
    int authTimeoutMs = 5000;           ///< each wait of the authentication exchange
    qint64 maxRequestBytes = 4 << 20;   ///< larger requests are refused and their connection closed
    qint64 maxAnswerBytes = 64 << 20;   ///< larger answers are dropped and the link reset
    int maxConnections = 128;           ///< at the limit the longest-idle connection makes room
    int idleTimeoutMs = 120000;         ///< a connection without a request in progress is closed
};

/// The settings of one run, built once by the entry point and read by everything else.
class kvServiceSettings
{
public:
    /// Defaults, then the add-in configuration of the edition the program path belongs to, then
    /// the default trusted sites.
    explicit kvServiceSettings(const QString& programPath);

    /// The process-wide settings; null until the entry point (or a test) publishes them.
    static kvServiceSettings* instance();
    static void setInstance(kvServiceSettings* settings);

    /// Product (edition) name: the third piece from the end of the program path split at "/",
    /// "Quillane" when there are fewer than three pieces.
    static QString productName(const QString& programPath);
    /// True for the first edition ("Quillane", compared exactly).
    static bool isFirstEdition(const QString& product);
    /// Organisation whose system-wide settings folder holds the configuration.
    static QString organisationName(const QString& product);
    /// Built-in authentication text of the edition, used when the configuration gives none.
    static QString defaultAuthText(const QString& product);
    /// Folder of the add-in configuration file, ending with a separator.
    static QString addinConfigDirectory(const QString& programPath);
    /// Name of the add-in configuration file inside that folder.
    static QString addinConfigFileName();

    /// Reads the add-in configuration file of the program's edition; missing or unreadable
    /// files leave the settings unchanged.
    void readAddinConfig(const QString& programPath);
    /// Reads an add-in configuration from its bytes (same rules as the file).
    void readAddinConfigText(const QByteArray& xml);

    /// Fills an empty root or library directory with its default below the installation folder.
    void completeDirectories();
    /// Text of the static file a GET path names, or an empty text when none is found. Only
    /// paths that start with "/" (after backslashes became "/") and hold no ".." segment are
    /// looked up.
    QString readStaticFile(QString path);
    /// Whether a page of this origin may send commands; backslashes in the origin become "/".
    bool isTrustedSite(QString& origin) const;
    /// Appends one numbered, length-prefixed record to the debug dump (when one is configured).
    void writeDebugDump(const QString& tag, const QString& content);
    /// Removes the debug dump file so that a run starts a new dump.
    void deleteDebugDump() const;
    /// Whether a debug dump file is configured.
    bool isDumping() const { return !debugDumpFile.isEmpty(); }

    QString scriptServerHost = QStringLiteral("localhost");
    int scriptServerPort = 7775;
    QString httpHost = QStringLiteral("localhost");
    int httpPort = 7776;
    QString rootDirectory;
    QMap<QString, QString> linkedDirectories;
    QString libraryDirectory;
    QStringList trustedSites;
    QString debugDumpFile;

    /// Trusted by default after the configured sites; "collaborationSite" attribute of "portico".
    QString collaborationSite = QStringLiteral("https://collaborate.orvandel.com");
    /// Pages with the opaque origin "null" are refused unless "allowNullOrigin" is true.
    bool allowNullOrigin = false;
    /// Port of the authentication link ("kvJServerAuth" element); 65535 when none is configured.
    int authPort = 65535;
    /// Authentication text of the edition ("secret" attribute of "kvJServerAuth"). Never logged.
    QString authText;
    kvServiceLimits limits;

private:
    static bool hasDotDotSegment(const QString& path);
    static QString readTextFile(const QString& fileName);
    static QString installationFolder();
    void readPorticoElement(const QDomElement& portico);
    void readLimitAttributes(const QDomElement& portico);
};
