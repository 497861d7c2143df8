// `mcell convert` between DXF and the native format: every chain of conversions keeps the blocks,
// insertions and entity counts, and ezdxf reads the DXF files it writes.
#include "ToolsTestSupport.h"

#include "McDemoDrawing.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
/// The info report of path without the members that name the file and its format.
QJsonObject contents(const QString& path)
{
    // A nonzero exit is recorded as a failure but does not stop the helper, so the unparsable
    // output becomes an empty object that the caller's isEmpty or equality checks then reject.
    const toolstest::McellRun run = toolstest::runMcell({QStringLiteral("info"), QStringLiteral("--json"), path});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // Without these two members, reports of the same drawing in different files and formats can
    // compare equal, for example step0.mcd against step1.dxf.
    json.remove(QStringLiteral("file"));
    json.remove(QStringLiteral("format"));
    return json;
}

// One suite parameter: a display name and the chain of formats the sample drawing is converted
// through.
struct ConvertChain
{
    const char* what;
    /// The extensions the sample goes through, the first being the one it is written in.
    std::vector<const char*> extensions;
};

// Lets gtest show a parameter by its name in failure messages instead of a byte dump.
void PrintTo(const ConvertChain& c, std::ostream* os)
{
    *os << c.what;
}

class McConvertCommandTest : public ::testing::TestWithParam<ConvertChain>
{
protected:
    // Each test gets its own folder, created with the fixture and removed with it, so names like
    // step0 or target never meet files from another test.
    QTemporaryDir m_dir;
};

TEST_P(McConvertCommandTest, KeepsBlocksInsertionsAndCounts)
{
    const std::vector<const char*>& extensions = GetParam().extensions;
    QString previous = m_dir.filePath(QStringLiteral("step0.") + QLatin1String(extensions.front()));
    toolstest::writeDrawing(McDemoDrawing::build().get(), previous);
    // Every later step is compared with this first report, not with the previous step. For mcd,
    // dxf, mcd, both step1.dxf and step2.mcd must match step0.mcd.
    const QJsonObject original = contents(previous);
    // An empty report here would make every later comparison of two empty objects pass.
    ASSERT_FALSE(original.isEmpty());
    for (std::size_t step = 1; step < extensions.size(); ++step)
    {
        const QString next = m_dir.filePath(QStringLiteral("step%1.%2").arg(step).arg(QLatin1String(extensions[step])));
        SCOPED_TRACE(next.toStdString());
        const toolstest::McellRun run = toolstest::runMcell({QStringLiteral("convert"), previous, next});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // A successful convert prints nothing on its standard output.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_EQ(contents(next), original);
        // Only DXF outputs are also read by ezdxf, whose audit must list no errors.
        if (QLatin1String(extensions[step]) == QLatin1String("dxf"))
        {
            const toolstest::EzdxfSummary peer = toolstest::ezdxfSummary(next);
            ASSERT_TRUE(peer.error.isEmpty()) << peer.error.toStdString();
            EXPECT_TRUE(peer.json.value(QStringLiteral("auditErrors")).toArray().isEmpty())
                << QJsonDocument(peer.json).toJson().toStdString();
        }
        // The next step converts this output, so the chain accumulates any loss.
        previous = next;
    }
}

TEST_P(McConvertCommandTest, ReplacesAnExistingFile)
{
    const std::vector<const char*>& extensions = GetParam().extensions;
    const QString source = m_dir.filePath(QStringLiteral("source.") + QLatin1String(extensions.front()));
    // Only the chain's first and last extensions are used here, so NativeToDxfToNative converts
    // mcd straight to mcd.
    const QString target = m_dir.filePath(QStringLiteral("target.") + QLatin1String(extensions.back()));
    toolstest::writeDrawing(McDemoDrawing::build().get(), source);
    // Text that is not a drawing already sits at the target. The report check below passes only if
    // convert replaced it entirely.
    QFile stale(target);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale contents\n");
    stale.close();
    const toolstest::McellRun run = toolstest::runMcell({QStringLiteral("convert"), source, target});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(contents(target), contents(source));
}

const ConvertChain kChains[] = {
    {"NativeToDxfToNative", {"mcd", "dxf", "mcd"}},
    {"DxfToNativeToDxf", {"dxf", "mcd", "dxf"}},
    {"DxfToDxf", {"dxf", "dxf"}},
    {"NativeToNative", {"mcd", "mcd"}},
};

// Each chain's name becomes the test-name suffix, so the names must be unique and usable as
// identifiers.
INSTANTIATE_TEST_SUITE_P(Chains, McConvertCommandTest, ::testing::ValuesIn(kChains),
                         [](const ::testing::TestParamInfo<ConvertChain>& info) { return std::string(info.param.what); });
} // namespace
