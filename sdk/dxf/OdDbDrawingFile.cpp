// Drawing files: format by extension or contents, whole-file reading, atomic writing through a
// temporary file in the destination's folder.
#include "dxf/OdDbDrawingFile.h"

#include "base/OdError.h"
#include "dxf/OdDbDxfFile.h"
#include "io/OdFlatMemStream.h"
#include "io/OdMemoryStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{
// The eight bytes a native drawing file begins with; odReadDrawing reads any file that does not
// start with all eight as DXF.
const char kNativeMagic[8] = {'M', 'C', 'E', 'L', 'L', 'D', 'B', 0x1A};

namespace fs = std::filesystem;

// Builds the path from the UTF-8 text, the same bytes readWholeFile hands to fopen.
fs::path pathOf(const OdString& path)
{
    return fs::u8path(path.toUtf8());
}

// Reading or writing cannot go on: the one message that says why.
void fail(OdDbDrawingMessages& messages, const OdString& detail)
{
    messages.push_back(OdDbDrawingMessage::make(OdDbDrawingMessage::kFatal, 0, detail));
}

OdString systemError(const char* what, const OdString& path)
{
    // Reads errno, so it must be called right after the failing call, before anything else can
    // change errno.
    return OdString(what) + L" " + path + L": " + OdString(std::strerror(errno));
}

// Closes a file when it goes out of scope.
struct FileCloser
{
    void operator()(std::FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

bool readWholeFile(const OdString& path, std::string& bytes, OdDbDrawingMessages& messages)
{
    FileHandle file(std::fopen(path.toUtf8().c_str(), "rb"));
    if (!file)
    {
        fail(messages, systemError("cannot open", path));
        return false;
    }
    std::error_code error;
    // When the size cannot be told, bytes stays empty, the first fread reads nothing and the loop
    // below reads the whole file.
    const std::uintmax_t size = fs::file_size(pathOf(path), error);
    bytes.clear();
    if (!error)
        bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A file that grew meanwhile, or one whose size the system does not tell, is read to its end.
    char chunk[1 << 16];
    // resize(done) first drops the tail a short first read left unfilled. Example: size said 100,
    // the first fread got 80 and the loop gets 30, so bytes becomes 80 and then 110.
    for (std::size_t more; (more = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;)
    {
        bytes.resize(done);
        bytes.append(chunk, more);
        done += more;
    }
    // Both end of file and a read error end the loop; ferror tells them apart.
    if (std::ferror(file.get()))
    {
        fail(messages, systemError("cannot read", path));
        return false;
    }
    // Trims a short first read when the loop read nothing more.
    bytes.resize(done);
    return true;
}

// A name for the temporary file beside path that no other writer picks.
fs::path temporaryPathFor(const fs::path& path, unsigned attempt)
{
    static std::mt19937_64 random(std::random_device{}());
    // For "a.dxf" the name looks like ".a.dxf.tmp123456-0": a random part plus the attempt number.
    const std::string suffix = ".tmp" + std::to_string(random() % 1000000000ull) + "-" + std::to_string(attempt);
    fs::path temporary = path;
    temporary.replace_filename("." + path.filename().string() + suffix);
    return temporary;
}

OdResult writeAtomically(const OdString& path, const std::vector<std::string>& pieces, OdDbDrawingMessages& messages)
{
    const fs::path target = pathOf(path);
    fs::path temporary;
    FileHandle file;
    // Up to 16 names are tried, but only while the failure is EEXIST (the name is taken); any
    // other error stops at once.
    for (unsigned attempt = 0; attempt < 16 && !file; ++attempt)
    {
        temporary = temporaryPathFor(target, attempt);
        // "x": never reuse a file that exists.
        file.reset(std::fopen(temporary.string().c_str(), "wbx"));
        if (!file && errno != EEXIST)
            break;
    }
    if (!file)
    {
        fail(messages, systemError("cannot create a temporary file beside", path));
        return eFileError;
    }
    bool written = true;
    for (const std::string& piece : pieces)
        written = written && std::fwrite(piece.data(), 1, piece.size(), file.get()) == piece.size();
    // fflush pushes buffered data out so that a write error shows here rather than being lost.
    written = written && std::fflush(file.get()) == 0;
    // release() hands the FILE to fclose so FileHandle does not close it twice; fclose's own
    // result is checked too.
    const int closeResult = std::fclose(file.release());
    std::error_code error;
    if (!written || closeResult != 0)
    {
        fail(messages, systemError("cannot write", path));
        // The partial temporary is removed; a failure to remove it is not reported.
        fs::remove(temporary, error);
        return eFileError;
    }
    // A drawing that replaces another keeps the other's permissions.
    const fs::file_status status = fs::status(target, error);
    // Only when a file already exists at the target; a failure to copy permissions is not
    // reported, since rename clears error on success.
    if (!error && fs::exists(status))
        fs::permissions(temporary, status.permissions(), error);
    // The temporary sits in the target's folder, so the rename replaces the target in one step and
    // path holds either the old drawing or the new one.
    fs::rename(temporary, target, error);
    if (error)
    {
        fail(messages, L"cannot replace " + path + L": " + OdString(error.message().c_str()));
        fs::remove(temporary, error);
        return eFileError;
    }
    return eOk;
}
} // namespace

bool odDrawingFormatOf(const OdString& path, OdDbDrawingFormat& format)
{
    // extension() keeps the dot and iCompare ignores case, so "A.DXF" is DXF; a name without an
    // extension answers false.
    const OdString extension = OdString(pathOf(path).extension().wstring());
    if (extension.iCompare(L".dxf") == 0)
        format = OdDbDrawingFormat::kDxf;
    else if (extension.iCompare(L".mcd") == 0)
        format = OdDbDrawingFormat::kNative;
    else
        return false;
    return true;
}

OdResult odReadDrawing(const OdString& path, OdDbDatabasePtr& database, OdDbDrawingMessages& messages,
                       OdDbDrawingReadMode mode)
{
    // Drops any database the caller passed in, so a failed read leaves none.
    database.release();
    std::string bytes;
    if (!readWholeFile(path, bytes, messages))
        return eFileError;
    OdResult answer = eOk;
    // The contents decide, not the extension; a file shorter than eight bytes goes to the DXF
    // reader.
    if (bytes.size() >= sizeof kNativeMagic && std::memcmp(bytes.data(), kNativeMagic, sizeof kNativeMagic) == 0)
    {
        OdStaticRxObject<OdFlatMemStream> stream(bytes.data(), bytes.size());
        answer = OdDbDatabase::readBinary(&stream, database);
        if (answer != eOk)
            fail(messages, L"the native drawing file cannot be read: " + OdString(OdError::description(answer)));
    }
    else
        answer = OdDbDxfFile::read(bytes, database, messages, mode);
    if (answer == eOk)
        database->setFilename(path);
    return answer;
}

OdResult odWriteDrawing(OdDbDatabase* database, const OdString& path, OdDbDrawingMessages* messages)
{
    OdDbDrawingFormat format = OdDbDrawingFormat::kDxf;
    if (!odDrawingFormatOf(path, format))
    {
        if (messages)
            fail(*messages, L"unknown drawing file extension of " + path + L" (use .dxf or .mcd)");
        return eInvalidInput;
    }
    return odWriteDrawing(database, path, format, messages);
}

OdResult odWriteDrawing(OdDbDatabase* database, const OdString& path, OdDbDrawingFormat format,
                        OdDbDrawingMessages* messages)
{
    // A throwaway list, so the code below can always push messages even when the caller gave none.
    OdDbDrawingMessages ignored;
    OdDbDrawingMessages& notes = messages ? *messages : ignored;
    if (!database)
        return eNullObjectPointer;
    std::vector<std::string> pieces;
    if (format == OdDbDrawingFormat::kDxf)
    {
        const OdResult answer = OdDbDxfFile::write(database, pieces, &notes);
        if (answer != eOk)
            return answer;
    }
    else
    {
        OdStaticRxObject<OdMemoryStream> stream;
        const OdResult answer = database->writeBinary(&stream);
        if (answer != eOk)
        {
            fail(notes, L"the drawing cannot be written in the native format: " + OdString(OdError::description(answer)));
            return answer;
        }
        // The native format is written as a single piece.
        pieces.emplace_back(reinterpret_cast<const char*>(stream.data()), static_cast<std::size_t>(stream.size()));
    }
    return writeAtomically(path, pieces, notes);
}
