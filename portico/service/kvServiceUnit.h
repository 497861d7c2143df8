// The systemd unit of the service: its name, where it lives and what it says, written by
// "-install" and removed by "-uninstall".
#pragma once

#include <QByteArray>
#include <QString>

/// A Type=notify service unit named after the service ("Quillane API Service" becomes
/// quillane-api-service.service). The folder is /etc/systemd/system unless PORTICO_UNIT_DIR
/// names another one.
class kvServiceUnit
{
public:
    kvServiceUnit(const QString& serviceName, const QString& description);

    /// The service name made into a systemd name: lower case, runs of other characters as "-".
    static QString systemName(const QString& serviceName);
    /// Folder that holds the unit files.
    static QString unitDirectory();

    QString unitName() const;
    QString filePath() const;
    bool isInstalled() const;
    /// Unit text for the program (absolute path) running as `account` (empty: root).
    QByteArray contents(const QString& program, const QString& account) const;
    /// Writes the unit file; false when it cannot be written.
    bool install(const QString& program, const QString& account) const;
    /// Removes the unit file; false when it cannot be removed.
    bool uninstall() const;
    /// Whether an account name can go into the unit unchanged.
    static bool isValidAccount(const QString& account);

private:
    QString m_serviceName;
    QString m_description;
};
