// Test helpers of the ezdxf peer tests: running a peer script of this folder (/usr/bin/python3
// with python3-ezdxf) on a file, the audit line those scripts print first, comparing our drawing
// summary with theirs, and a fresh folder per test for the files.
#pragma once

#include "DrawingSummary.h"
#include "base/OdString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace dxftest
{
/// What a peer script printed (standard error included) and its exit status.
struct PeerRun
{
    int status = -1;
    std::vector<std::string> lines;
};

/// The path of a peer script of this folder, found from the test data folder: __FILE__ is relative
/// to the build folder when the compiler cache keys paths relative to the sources.
inline std::string peerScript(const char* name)
{
    return (std::filesystem::path(MC_TEST_DATA_DIR).parent_path() / "sdk" / "dxf" / name).string();
}

/// Runs "script command file" and collects its output lines.
inline PeerRun runPeerScript(const std::string& script, const std::string& command, const std::string& file)
{
    PeerRun run;
    const std::string line = "/usr/bin/python3 '" + script + "' " + command + " '" + file + "' 2>&1";
    std::FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe)
        return run;
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    run.status = ::pclose(pipe);
    std::istringstream in(output);
    for (std::string text; std::getline(in, text);)
        run.lines.push_back(text);
    return run;
}

inline std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

/// The lines of a summary about blocks and their entities.
inline std::vector<std::string> blockLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> blocks;
    for (const std::string& line : lines)
        if (line.rfind("BLOCK ", 0) == 0 || line.rfind("  ", 0) == 0)
            blocks.push_back(line);
    return blocks;
}

/// Ours against the peer's, line by line (unmodelled kinds by their head only).
inline void expectSameBlocks(const std::vector<std::string>& ours, const std::vector<std::string>& theirs)
{
    bool same = ours.size() == theirs.size();
    for (std::size_t i = 0; same && i < ours.size(); ++i)
        same = sameSummaryLine(ours[i], theirs[i]);
    EXPECT_TRUE(same) << "ours:\n" << joined(ours) << "ezdxf:\n" << joined(theirs);
}

/// The run ended well and its first line says the audit found nothing.
inline void expectCleanAudit(const PeerRun& run)
{
    ASSERT_EQ(run.status, 0) << joined(run.lines);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines[0], "AUDIT errors=0 fixes=0") << joined(run.lines);
}

/// A test with a folder of its own for the files it and the peer write; kept when the test fails.
class PeerFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
        m_dir = std::filesystem::temp_directory_path() /
                ("ezdxf-peer-" + std::to_string(unit->random_seed()) + "-" + unit->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        if (!HasFailure())
            std::filesystem::remove_all(m_dir);
    }
    OdString file(const std::string& name) const { return OdString::fromUtf8((m_dir / name).string()); }

    std::filesystem::path m_dir;
};
} // namespace dxftest
