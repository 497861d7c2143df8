// Replays the stored inputs of the graph reader fuzz target (its seeds and every crash input found)
// through the very code the fuzzer runs.
#define MC_FUZZ_NO_ENTRY
#include "../../../fuzz/fuzz_graph_reader.cpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
namespace fs = std::filesystem;

std::vector<fs::path> storedInputs()
{
    std::vector<fs::path> files;
    const fs::path folder =
        fs::path(MC_TEST_DATA_DIR).parent_path().parent_path() / "fuzz" / "seeds" / "fuzz_graph_reader";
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

TEST(GraphReaderFuzzRegression, StoredInputs)
{
    const std::vector<fs::path> files = storedInputs();
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files)
    {
        SCOPED_TRACE(file.filename().string());
        const std::vector<uint8_t> bytes = bytesOf(file);
        graphfuzz::run(bytes.data(), bytes.size());
    }
}
} // namespace
