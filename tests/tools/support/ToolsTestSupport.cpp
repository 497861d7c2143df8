// Helpers of the mcell tests.
#include "ToolsTestSupport.h"

#include "McDrawingFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace toolstest
{
namespace
{
// Two minutes per child process, for mcell and for the Python scripts alike.
constexpr int kRunTimeoutMs = 120000;

// Selects the channel, then reads all it holds; called after the process has finished, so the
// output is complete.
QString processOutput(QProcess& process, QProcess::ProcessChannel channel)
{
    process.setReadChannel(channel);
    return QString::fromUtf8(process.readAll());
}
} // namespace

McellRun runMcell(const QStringList& arguments)
{
    QProcess process;
    // The program chooses its own platform; a display of the machine running the tests must not
    // matter.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // ToolsTestMain sets this variable for the test process itself; removing it keeps that setting
    // from reaching the child.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(MCELL_PROGRAM), arguments);
    McellRun run;
    // On a timeout or a crash, the process is killed and awaited, and only err is filled, so
    // checks that expect empty stderr fail with the reason.
    if (!process.waitForFinished(kRunTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
    {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("mcell did not finish: ") + process.errorString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = processOutput(process, QProcess::StandardOutput);
    run.err = processOutput(process, QProcess::StandardError);
    return run;
}

// Runs the summary script under python3 on path. A nonzero exit reports stderr; otherwise stdout
// must be a JSON object.
EzdxfSummary ezdxfSummary(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(EZDXF_SUMMARY_SCRIPT), path});
    EzdxfSummary summary;
    if (!process.waitForFinished(kRunTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
    {
        process.kill();
        process.waitForFinished();
        summary.error = QStringLiteral("ezdxf did not finish: ") + process.errorString();
        return summary;
    }
    const QString out = processOutput(process, QProcess::StandardOutput);
    const QString err = processOutput(process, QProcess::StandardError);
    if (process.exitCode() != 0)
    {
        summary.error = QStringLiteral("ezdxf could not read %1: %2").arg(path, err);
        return summary;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(out.toUtf8(), &parseError);
    // The error is set, but json is still assigned; for a document that is not an object,
    // QJsonDocument::object() gives an empty object.
    if (!document.isObject())
        summary.error = QStringLiteral("ezdxf summary is not JSON (%1): %2").arg(parseError.errorString(), out + err);
    summary.json = document.object();
    return summary;
}

// Prepends the imports to body and runs it with -c, so the script finds path as sys.argv[1]. An
// empty result means success; anything else is the reason for failure.
QString runEzdxfScript(const QString& body, const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"), QStringLiteral("import sys\nimport ezdxf\n") + body, path});
    if (!process.waitForFinished(kRunTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
    {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("ezdxf did not finish: ") + process.errorString();
    }
    if (process.exitCode() != 0)
        return QStringLiteral("ezdxf script failed (%1): %2")
            .arg(process.exitCode())
            .arg(processOutput(process, QProcess::StandardError));
    return QString();
}

void writeDrawing(OdDbDatabase* database, const QString& path)
{
    OdDbDrawingMessages messages;
    const bool written = McDrawingFile::write(database, path, messages);
    // On failure the message lists what the writer reported. The ASSERT returns only from this
    // helper, so callers that go on must expect the file to be missing.
    ASSERT_TRUE(written) << McDrawingFile::lines(path, messages).join(QLatin1Char('\n')).toStdString();
}

// Counts start elements by local name. An empty map means the file is unreadable, malformed XML,
// or does not hold exactly one svg element, which callers treat as "not an SVG".
QMap<QString, int> svgElementCounts(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    QMap<QString, int> counts;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ++counts[reader.name().toString()];
    if (reader.hasError() || counts.value(QStringLiteral("svg")) != 1)
        return {};
    return counts;
}

QStringList svgTexts(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    QStringList texts;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("text"))
            texts.append(reader.readElementText());
    return texts;
}
} // namespace toolstest
