// Drawing files on disk: reading and writing whole databases as ASCII DXF or in the native binary
// format, with atomic saving. The one entry point tools use.
#pragma once

#include "db/OdDbDatabase.h"
#include "dxf/OdDbDrawingMessage.h"
#include "dxf/OdDbDrawingReadMode.h"

/// The formats of drawing files.
enum class OdDbDrawingFormat
{
    kDxf,   ///< ASCII DXF, release AC1032 (extension ".dxf")
    kNative ///< the native binary file of OdDbDatabase::writeBinary (extension ".mcd")
};

/// The format a path's extension names (case ignored): ".dxf" DXF, ".mcd" native. Answers false
/// for other extensions.
bool odDrawingFormatOf(const OdString& path, OdDbDrawingFormat& format);

/// Reads the drawing file at path into a new database. The format is told by the file's contents
/// (the native file's magic bytes; anything else is read as DXF), whatever the extension. Answers
/// eOk and the database, or the error met: eFileError (cannot be opened or read), or what the
/// format's reader answers. messages gets what was kept, repaired or left out, and the error with
/// its line; format each with OdDbDrawingMessage::format(path). A DXF file cut short is refused
/// unless mode is kRecover.
OdResult odReadDrawing(const OdString& path, OdDbDatabasePtr& database, OdDbDrawingMessages& messages,
                       OdDbDrawingReadMode mode = OdDbDrawingReadMode::kStrict);

/// Writes database to path in the format of its extension (odDrawingFormatOf; another extension
/// answers eInvalidInput). DXF writing completes the database first (OdDbDxfStandardObjects). The
/// file is written to a temporary file in the same folder and renamed over path only when
/// complete, so that path holds either the old or the new drawing; eFileError when that fails.
OdResult odWriteDrawing(OdDbDatabase* database, const OdString& path, OdDbDrawingMessages* messages = nullptr);

/// The same in the format given.
OdResult odWriteDrawing(OdDbDatabase* database, const OdString& path, OdDbDrawingFormat format,
                        OdDbDrawingMessages* messages = nullptr);
