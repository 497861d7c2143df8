// ezdxf as the independent reader of drawings the module's tests write: the summary script of the
// tools' tests, run with /usr/bin/python3, and the checks every such test makes of it.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace graphtest
{
/// What ezdxf_summary.py says of the drawing at path (see the script); fails the running test and
/// answers an empty object when ezdxf cannot read it. Expects ezdxf's audit to find and fix nothing.
inline QJsonObject ezdxfSummaryOfCleanFile(const QString& path)
{
    QProcess peer;
    const QString script = QStringLiteral(MC_TEST_DATA_DIR "/../tools/support/ezdxf_summary.py");
    peer.start(QStringLiteral("/usr/bin/python3"), {script, path});
    if (!peer.waitForFinished(60000) || peer.exitCode() != 0)
    {
        ADD_FAILURE() << "ezdxf did not read " << path.toStdString() << ": "
                      << peer.readAllStandardError().toStdString();
        return QJsonObject();
    }
    const QJsonObject summary = QJsonDocument::fromJson(peer.readAllStandardOutput()).object();
    EXPECT_EQ(summary.value(QStringLiteral("auditErrors")).toArray(), QJsonArray())
        << QJsonDocument(summary).toJson().toStdString();
    EXPECT_EQ(summary.value(QStringLiteral("auditFixes")).toInt(-1), 0);
    return summary;
}
} // namespace graphtest
