// DXF text of whole databases: completion, writing and reading.
#include "dxf/OdDbDxfFile.h"

#include "dxf/OdDbDxfFileReader.h"
#include "dxf/OdDbDxfFileWriter.h"
#include "dxf/OdDbDxfStandardObjects.h"

OdResult OdDbDxfFile::write(OdDbDatabase* database, std::vector<std::string>& pieces, OdDbDrawingMessages* messages)
{
    OdDbDrawingMessages ignored;
    // A throwaway list when the caller wants no messages.
    OdDbDrawingMessages& notes = messages ? *messages : ignored;
    if (!database)
        return eNullObjectPointer;
    // Completion changes the database before anything is written; when it fails, nothing is
    // written.
    const OdResult completed = OdDbDxfStandardObjects::complete(database, notes);
    if (completed != eOk)
        return completed;
    return OdDbDxfFileWriter(database, notes).write(pieces);
}

OdResult OdDbDxfFile::write(OdDbDatabase* database, std::string& text, OdDbDrawingMessages* messages)
{
    std::vector<std::string> pieces;
    const OdResult answer = write(database, pieces, messages);
    // text is emptied even when writing fails.
    text.clear();
    if (answer != eOk)
        return answer;
    // The total size is reserved once, so joining the pieces does not reallocate.
    std::size_t size = 0;
    for (const std::string& piece : pieces)
        size += piece.size();
    text.reserve(size);
    for (const std::string& piece : pieces)
        text += piece;
    return eOk;
}

OdResult OdDbDxfFile::read(std::string_view text, OdDbDatabasePtr& database, OdDbDrawingMessages& messages,
                           OdDbDrawingReadMode mode)
{
    // A new reader for each call, bound to this text, its messages and mode.
    return OdDbDxfFileReader(text, messages, mode).read(database);
}
