// Replays the stored inputs of the filer fuzz targets (their seeds and every crash input found)
// through the very code the fuzzers run.
#define MC_FUZZ_NO_ENTRY
#include "../../../fuzz/fuzz_binary_filer.cpp"
#include "../../../fuzz/fuzz_dxf_reader.cpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
namespace fs = std::filesystem;

std::vector<fs::path> storedInputs(const std::string& target)
{
    std::vector<fs::path> files;
    const fs::path folder =
        fs::path(MC_TEST_DATA_DIR).parent_path().parent_path() / "fuzz" / "seeds" / target;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    return files;
}

std::vector<uint8_t> bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // An exactly sized heap buffer lets the sanitizer see any read past the input.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FilerFuzzRegression, BinaryFilerInputs)
{
    const std::vector<fs::path> files = storedInputs("fuzz_binary_filer");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files)
    {
        SCOPED_TRACE(file.filename().string());
        const std::vector<uint8_t> bytes = bytesOf(file);
        binaryfuzz::run(bytes.data(), bytes.size());
    }
}

TEST(FilerFuzzRegression, DxfReaderInputs)
{
    const std::vector<fs::path> files = storedInputs("fuzz_dxf_reader");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files)
    {
        SCOPED_TRACE(file.filename().string());
        const std::vector<uint8_t> bytes = bytesOf(file);
        const char* text = reinterpret_cast<const char*>(bytes.data());
        dxffuzz::tokenizeAll(text, bytes.size());
        dxffuzz::readObjects(text, bytes.size());
    }
}
} // namespace
