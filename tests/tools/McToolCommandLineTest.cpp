// The mcell command line: help and version, exit codes (0 success, 1 failure, 2 usage) and the
// error messages, which name the file and, for parse errors, the line.
#include "ToolsTestSupport.h"

#include "McDemoDrawing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>

namespace
{
using toolstest::runMcell;

// One invocation and what it must produce: exit code, plus text that stdout and stderr must
// contain or their emptiness.
struct CommandLineCase
{
    const char* what;
    QStringList arguments; ///< "{dir}" stands for the test's folder
    int exitCode;
    const char* outContains; ///< on standard output; nullptr: output empty
    const char* errContains; ///< on standard error; nullptr: nothing
};

void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << c.what;
}

class McToolCommandLineTest : public ::testing::TestWithParam<CommandLineCase>
{
protected:
    // One folder serves every case and is made once, before the first. sample.mcd is a valid demo
    // drawing. broken.mcd has the 8-byte native header followed by junk, broken.dxf has a parse
    // error, and plainfile is a file that cases use where a folder is needed.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const QString dir = s_dir->path();
        toolstest::writeDrawing(McDemoDrawing::build().get(), dir + QStringLiteral("/sample.mcd"));
        // The explicit size keeps exactly the 8 header bytes; the junk text is then appended after
        // them.
        writeFile(dir + QStringLiteral("/broken.mcd"), QByteArray("MCELLDB\x1a", 8) + "not a drawing");
        // Line 7 holds a group code that is not a number.
        writeFile(dir + QStringLiteral("/broken.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\nxyz\n0\n0\nENDSEC\n0\nEOF\n");
        writeFile(dir + QStringLiteral("/plainfile"), "a file where a folder is expected\n");
    }
    // Deletes the folder, and with it every file the cases wrote there, after the last case.
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // A failed ASSERT here returns only from this helper, so SetUpTestSuite goes on with the other
    // files.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Each argument is taken by value, so replace() edits a copy, not the case table.
    static QStringList expanded(const QStringList& arguments)
    {
        QStringList result;
        for (QString argument : arguments)
            result.append(argument.replace(QStringLiteral("{dir}"), s_dir->path()));
        return result;
    }

    // Used on the expected texts, so messages that quote paths match the real folder.
    static QString expanded(const char* text) { return QString::fromUtf8(text).replace(QStringLiteral("{dir}"), s_dir->path()); }

    // Valid only between SetUpTestSuite and TearDownTestSuite; both expanded overloads dereference
    // it.
    static QTemporaryDir* s_dir;
};

QTemporaryDir* McToolCommandLineTest::s_dir = nullptr;

// A null expected text demands an empty stream, so a case passes only if nothing unexpected is
// printed either.
TEST_P(McToolCommandLineTest, ExitCodeAndMessages)
{
    const CommandLineCase& c = GetParam();
    const toolstest::McellRun run = runMcell(expanded(c.arguments));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    if (c.outContains)
        EXPECT_TRUE(run.out.contains(expanded(c.outContains))) << run.out.toStdString();
    else
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    if (c.errContains)
        EXPECT_TRUE(run.err.contains(expanded(c.errContains))) << run.err.toStdString();
    else
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

// Usage mistakes exit 2 and failures on files exit 1. An unknown block exits 1, not 2, because it
// is known only after the file is read. "-o" without a value is reported as '--output', so both
// names reach the same option; "-b" is taken as --block.
const CommandLineCase kCases[] = {
    // Program level.
    {"no command", {}, 2, nullptr, "mcell: missing COMMAND"},
    {"version", {"--version"}, 0, "mcell " MCELL_VERSION_TEXT "\n", nullptr},
    {"help", {"--help"}, 0, "Commands:\n  info", nullptr},
    {"help lists render", {"-h"}, 0, "  render", nullptr},
    {"help of a command", {"help", "convert"}, 0, "Usage: mcell convert [--recover] IN OUT", nullptr},
    {"help of an unknown command", {"help", "frob"}, 2, nullptr, "unknown command 'frob'"},
    {"unknown command", {"frob"}, 2, nullptr, "mcell: unknown command 'frob'\nTry 'mcell --help'"},
    {"unknown program option", {"--frob"}, 2, nullptr, "unknown option '--frob'"},
    // Every command's help.
    {"info help", {"info", "--help"}, 0, "Usage: mcell info [--json] [--recover] FILE", nullptr},
    {"convert help", {"convert", "-h"}, 0, "Usage: mcell convert [--recover] IN OUT", nullptr},
    {"render help", {"render", "--help"}, 0, "Usage: mcell render FILE -o OUT.svg|OUT.png", nullptr},
    {"demo help", {"demo", "--help"}, 0, "Usage: mcell demo DIR", nullptr},
    // info
    {"info without file", {"info"}, 2, nullptr, "mcell info: missing FILE\nTry 'mcell info --help'"},
    {"info with two files", {"info", "a", "b"}, 2, nullptr, "too many arguments"},
    {"info unknown option", {"info", "--bogus", "{dir}/sample.mcd"}, 2, nullptr, "unknown option '--bogus'"},
    {"info option with value", {"info", "--json=yes", "{dir}/sample.mcd"}, 2, nullptr, "'--json' takes no value"},
    {"info missing file", {"info", "{dir}/missing.dxf"}, 1, nullptr, "mcell: {dir}/missing.dxf: "},
    {"info broken native file", {"info", "{dir}/broken.mcd"}, 1, nullptr, "mcell: {dir}/broken.mcd: "},
    {"info DXF parse error names the line", {"info", "{dir}/broken.dxf"}, 1, nullptr, "mcell: {dir}/broken.dxf:7: "},
    {"info folder", {"info", "{dir}"}, 1, nullptr, "mcell: {dir}: "},
    {"info sample", {"info", "{dir}/sample.mcd"}, 0, "blocks: 7", nullptr},
    // convert
    {"convert one file", {"convert", "{dir}/sample.mcd"}, 2, nullptr, "needs IN and OUT"},
    {"convert unknown extension", {"convert", "{dir}/sample.mcd", "{dir}/out.txt"}, 2, nullptr,
     "{dir}/out.txt: unknown drawing file extension (use .dxf or .mcd)"},
    {"convert missing input", {"convert", "{dir}/missing.mcd", "{dir}/out.dxf"}, 1, nullptr, "mcell: {dir}/missing.mcd: "},
    {"convert parse error", {"convert", "{dir}/broken.dxf", "{dir}/out.mcd"}, 1, nullptr, "{dir}/broken.dxf:7: "},
    {"convert into a missing folder", {"convert", "{dir}/sample.mcd", "{dir}/no/such/out.dxf"}, 1, nullptr,
     "mcell: {dir}/no/such/out.dxf: "},
    // render
    {"render without output", {"render", "{dir}/sample.mcd"}, 2, nullptr, "missing -o OUT"},
    {"render without file", {"render", "-o", "{dir}/x.svg"}, 2, nullptr, "missing FILE"},
    {"render option without value", {"render", "{dir}/sample.mcd", "-o"}, 2, nullptr, "'--output' needs a value"},
    {"render unknown picture format", {"render", "{dir}/sample.mcd", "-o", "{dir}/x.gif"}, 2, nullptr,
     "{dir}/x.gif: unknown picture extension (use .svg or .png)"},
    {"render zero width", {"render", "{dir}/sample.mcd", "-o", "{dir}/x.svg", "--width", "0"}, 2, nullptr,
     "--width needs a whole number from 1 to 16384, not '0'"},
    {"render bad height", {"render", "{dir}/sample.mcd", "-o", "{dir}/x.svg", "--height=tall"}, 2, nullptr,
     "--height needs a whole number"},
    {"render bad background", {"render", "{dir}/sample.mcd", "-o", "{dir}/x.png", "--background", "plaid"}, 2, nullptr,
     "--background: unknown colour 'plaid'"},
    {"render bad line width", {"render", "{dir}/sample.mcd", "-o", "{dir}/x.png", "--line-width", "-1"}, 2, nullptr,
     "--line-width needs a number"},
    {"render unknown block", {"render", "{dir}/sample.mcd", "-o", "{dir}/x.svg", "--block", "NOPE"}, 1, nullptr,
     "mcell: {dir}/sample.mcd: no block named 'NOPE'"},
    {"render broken file", {"render", "{dir}/broken.dxf", "-o", "{dir}/x.svg"}, 1, nullptr, "{dir}/broken.dxf:7: "},
    {"render into a missing folder", {"render", "{dir}/sample.mcd", "-o", "{dir}/no/such/x.png"}, 1, nullptr,
     "mcell: {dir}/no/such/x.png: "},
    {"render a block", {"render", "{dir}/sample.mcd", "-o", "{dir}/desk.png", "-b", "DESK"}, 0, nullptr, nullptr},
    // demo
    {"demo without folder", {"demo"}, 2, nullptr, "mcell demo: missing DIR"},
    {"demo with two folders", {"demo", "a", "b"}, 2, nullptr, "too many arguments"},
    {"demo into a file", {"demo", "{dir}/plainfile"}, 1, nullptr, "mcell: {dir}/plainfile: cannot create the folder"},
};

// The descriptions hold spaces, which gtest names may not, so every character that is not a letter
// or digit becomes '_'. The cast to unsigned char keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Cases, McToolCommandLineTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CommandLineCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });
} // namespace
