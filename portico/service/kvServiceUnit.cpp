// The systemd unit of the service: its name, where it lives and what it says, written by
// "-install" and removed by "-uninstall".
#include "kvServiceUnit.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace
{
// A value in a unit file: "%" starts a specifier and must be doubled.
QString unitValue(QString text)
{
    // "50% load" becomes "50%% load", which systemd reads back as "50% load".
    return text.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

// ExecStart takes a quoted word, so a program path may hold spaces, quotes and backslashes.
QString quotedCommand(const QString& program)
{
    // Percent signs are doubled first, then backslashes before quotes, so the backslashes added
    // for quotes are not doubled again: /opt/a "b"/x becomes "/opt/a \"b\"/x".
    QString escaped = unitValue(program);
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}
} // namespace

kvServiceUnit::kvServiceUnit(const QString& serviceName, const QString& description)
    : m_serviceName(serviceName)
    , m_description(description)
{
}

QString kvServiceUnit::systemName(const QString& serviceName)
{
    // "My Service 2" gives "my-service-2" and "--Api--" gives "api"; a name with no letters or
    // digits becomes "portico".
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    QString name = serviceName.toLower();
    name.replace(others, QStringLiteral("-"));
    while (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('-')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("portico") : name;
}

QString kvServiceUnit::unitDirectory()
{
    // Lets the unit file be written to another folder, e.g. one that needs no root rights.
    const QString redirected = qEnvironmentVariable("PORTICO_UNIT_DIR");
    return redirected.isEmpty() ? QStringLiteral("/etc/systemd/system") : redirected;
}

QString kvServiceUnit::unitName() const
{
    return systemName(m_serviceName) + QStringLiteral(".service");
}

QString kvServiceUnit::filePath() const
{
    return QDir(unitDirectory()).filePath(unitName());
}

bool kvServiceUnit::isInstalled() const
{
    return QFile::exists(filePath());
}

bool kvServiceUnit::isValidAccount(const QString& account)
{
    // Starts with a letter or underscore and holds no space, '%' or line break, so it goes into
    // User= without escaping.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    return name.match(account).hasMatch();
}

QByteArray kvServiceUnit::contents(const QString& program, const QString& account) const
{
    QString text;
    text += QStringLiteral("# %1, written by \"portico -install\"; \"portico -uninstall\" removes it.\n")
                .arg(unitValue(m_serviceName));
    text += QStringLiteral("[Unit]\nDescription=%1\nAfter=network.target\n\n").arg(unitValue(m_description));
    text += QStringLiteral("[Service]\nType=notify\nExecStart=%1\n").arg(quotedCommand(program));
    // No User= line for an empty account, so systemd runs the program as root.
    if (!account.isEmpty())
        text += QStringLiteral("User=%1\n").arg(account);
    text += QStringLiteral("Restart=on-failure\n\n[Install]\nWantedBy=multi-user.target\n");
    return text.toUtf8();
}

bool kvServiceUnit::install(const QString& program, const QString& account) const
{
    if (!account.isEmpty() && !isValidAccount(account))
        return false;
    // A line break would end the ExecStart line and start a directive of its own.
    if (program.contains(QLatin1Char('\n')) || program.contains(QLatin1Char('\r')))
        return false;
    if (!QDir().mkpath(unitDirectory()))
        return false;
    // QSaveFile writes to a temporary file and renames it on commit, so an existing file is never
    // left half written.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(contents(program, account));
    if (!file.commit())
        return false;
    // Sets 0644 after the rename; the result of this call does not change the return value.
    QFile::setPermissions(filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

bool kvServiceUnit::uninstall() const
{
    // Also false when the file was already gone.
    return QFile::remove(filePath());
}
