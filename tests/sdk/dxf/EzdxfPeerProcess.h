// Test helper: runs an ezdxf peer script of this folder (/usr/bin/python3 with python3-ezdxf) on a
// file and collects its output lines; the audit line those scripts print first.
#pragma once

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

inline std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

/// The run ended well and its first line says the audit found nothing.
inline void expectCleanPeerAudit(const PeerRun& run)
{
    ASSERT_EQ(run.status, 0) << joinedLines(run.lines);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines[0], "AUDIT errors=0 fixes=0") << joinedLines(run.lines);
}
} // namespace dxftest
