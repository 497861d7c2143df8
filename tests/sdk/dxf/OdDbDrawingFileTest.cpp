// Drawing files on disk: the format by extension for writing and by contents for reading, atomic
// replacement through a temporary file, and errors that name the file.
#include "DxfTestObjects.h"
#include "db/OdDbDictionary.h"
#include "dxf/OdDbDrawingFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace dxftest;
namespace fs = std::filesystem;

namespace
{
// Each test gets its own temporary folder, named from the run's random seed and the test's name,
// so tests in one run never share files; unlike the peer tests, the folder is removed even when a
// test fails.
class OdDbDrawingFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("drawing-file-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing first removes whatever an earlier run with the same seed and test name left in
        // the folder.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    OdString path(const char* name) const { return OdString::fromUtf8((m_dir / name).string()); }
    std::vector<std::string> filesInDir() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        // Sorting makes the comparison against an expected list independent of the directory
        // iteration order.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string contents(const OdString& file)
    {
        std::ifstream in(file.toUtf8(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // A drawing with one application object under a key of the named objects dictionary.
    static OdDbDatabasePtr sampleDrawing(OdInt32 count)
    {
        OdDbDatabasePtr db = OdDbDatabase::createObject();
        OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
        CustomPtr custom = Custom::createObject();
        named->setAt(L"SAMPLE", custom);
        // The count given here is what sampleCount reads back, so a round trip is checked by
        // comparing the two numbers.
        custom->set(L"sample", count, OdGePoint3d(1, 2, 3), OdDbObjectId());
        return db;
    }
    static OdInt32 sampleCount(OdDbDatabase* db)
    {
        OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForRead));
        CustomPtr custom = Custom::cast(named->getAt(L"SAMPLE", OdDb::kForRead));
        // -1 when the key is missing or holds no Custom object, since the cast then yields null.
        return custom ? custom->fields().m_count : -1;
    }

    fs::path m_dir;
};
} // namespace

TEST_F(OdDbDrawingFileTest, EachFormatRoundTripsAndIsReadByItsContents)
{
    struct Case
    {
        const char* written;
        const char* renamed; // read under another extension: the contents decide
        const char* starts;
    };
    // Each file is written under one extension and renamed to the other, so the read must choose
    // the format from the leading bytes: "  0\nSECTION\n" for DXF text, "MCELLDB\x1A" for the
    // other format.
    const Case cases[] = {{"a.dxf", "a.mcd", "  0\nSECTION\n"}, {"b.mcd", "b.dxf", "MCELLDB\x1A"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.written);
        OdDbDatabasePtr db = sampleDrawing(7);
        OdDbDrawingMessages messages;
        ASSERT_EQ(odWriteDrawing(db, path(c.written), &messages), eOk);
        // rfind with position 0 returns 0 only when the contents start with the expected prefix.
        EXPECT_EQ(contents(path(c.written)).rfind(c.starts, 0), 0u);
        fs::rename(m_dir / c.written, m_dir / c.renamed);
        OdDbDatabasePtr back;
        ASSERT_EQ(odReadDrawing(path(c.renamed), back, messages), eOk);
        EXPECT_EQ(sampleCount(back), 7);
        EXPECT_EQ(back->getFilename(), path(c.renamed));
    }
}

TEST_F(OdDbDrawingFileTest, SavingReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    const OdString file = path("drawing.dxf");
    OdDbDatabasePtr first = sampleDrawing(1);
    ASSERT_EQ(odWriteDrawing(first, file), eOk);
    // The second save must keep these permissions and leave drawing.dxf as the only file in the
    // folder, with no temporary file beside it.
    fs::permissions(file.toUtf8(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    OdDbDatabasePtr second = sampleDrawing(2);
    ASSERT_EQ(odWriteDrawing(second, file), eOk);

    EXPECT_EQ(filesInDir(), std::vector<std::string>{"drawing.dxf"});
    // Masking with perms::all drops any bits outside the permission set before the comparison.
    EXPECT_EQ(fs::status(file.toUtf8()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    OdDbDatabasePtr back;
    OdDbDrawingMessages messages;
    ASSERT_EQ(odReadDrawing(file, back, messages), eOk);
    EXPECT_EQ(sampleCount(back), 2);
}

TEST_F(OdDbDrawingFileTest, FailuresAnswerACodeAndAMessageNamingTheFile)
{
    OdDbDatabasePtr db = sampleDrawing(1);
    struct Case
    {
        const char* name;
        OdString file;
        OdResult code;
        OdUInt32 line;
    };
    // Both writes fail with a fatal message and no line number (0): an unknown extension answers
    // eInvalidInput, a missing folder answers eFileError.
    const Case writes[] = {
        {"unknown extension", path("drawing.txt"), eInvalidInput, 0},
        {"missing folder", path("missing/drawing.dxf"), eFileError, 0},
    };
    for (const Case& c : writes)
    {
        SCOPED_TRACE(c.name);
        OdDbDrawingMessages messages;
        EXPECT_EQ(odWriteDrawing(db, c.file, &messages), c.code);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().kind, OdDbDrawingMessage::kFatal) << messages.back().text().toUtf8();
        EXPECT_EQ(messages.back().line, c.line);
    }
    // Neither failed write may leave a file behind, not even a temporary one.
    EXPECT_TRUE(filesInDir().empty());

    std::ofstream(path("broken.dxf").toUtf8()) << "  0\nSECTION\n  2\nOBJECTS\nnot a code\n";
    const Case reads[] = {
        {"missing file", path("nothing.dxf"), eFileError, 0},
        {"malformed file", path("broken.dxf"), eInvalidData, 5},
    };
    for (const Case& c : reads)
    {
        SCOPED_TRACE(c.name);
        OdDbDatabasePtr back;
        OdDbDrawingMessages messages;
        EXPECT_EQ(odReadDrawing(c.file, back, messages), c.code);
        // A failed read leaves the database pointer null.
        EXPECT_TRUE(back.isNull());
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().kind, OdDbDrawingMessage::kFatal) << messages.back().text().toUtf8();
        EXPECT_EQ(messages.back().line, c.line);
        // The formatted message must begin with the file's path followed by a colon.
        EXPECT_EQ(messages.back().format(c.file).find(c.file + L":"), 0) << "messages name the file";
    }
}
