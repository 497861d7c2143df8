// Whole drawings as ASCII DXF text in memory: completing a database for other readers, writing it,
// reading one.
#pragma once

#include "db/OdDbDatabase.h"
#include "dxf/OdDbDrawingMessage.h"
#include "dxf/OdDbDrawingReadMode.h"

#include <string>
#include <string_view>
#include <vector>

/// DXF text of whole databases (files: see OdDbDrawingFile.h).
class OdDbDxfFile
{
public:
    /// Completes database with what other readers need (OdDbDxfStandardObjects::complete), then
    /// writes it as pieces of DXF text to be put one after the other (OdDbDxfFileWriter). Notes
    /// about what could not be written go to messages when given.
    static OdResult write(OdDbDatabase* database, std::vector<std::string>& pieces,
                          OdDbDrawingMessages* messages = nullptr);
    /// The same as one text.
    static OdResult write(OdDbDatabase* database, std::string& text, OdDbDrawingMessages* messages = nullptr);
    /// Reads DXF text into a new database (OdDbDxfFileReader). Answers eOk and the database, or the
    /// error met; messages tell what was kept, repaired or left out, and the error with its line.
    /// Text cut short is refused unless mode is kRecover.
    static OdResult read(std::string_view text, OdDbDatabasePtr& database, OdDbDrawingMessages& messages,
                         OdDbDrawingReadMode mode = OdDbDrawingReadMode::kStrict);
};
