// Drawing files as mcell reads and writes them: ASCII DXF and the native binary format, chosen
// by extension, with messages that name the file and line.
#pragma once

#include "db/OdDbDatabase.h"

#include <QString>
#include <QStringList>

/// Reading and writing whole drawings. Messages are complete lines "FILE:LINE: text" ("FILE: text"
/// when no line applies), for standard error.
class McDrawingFile
{
public:
    enum Format
    {
        kDxf,   ///< ASCII DXF (".dxf")
        kNative ///< the native binary format (".mcd")
    };

    /// The format named by path's extension (case ignored); false for any other extension.
    static bool formatOf(const QString& path, Format& format);
    /// "FILE.dxf or FILE.mcd": the extensions, for messages.
    static QString knownExtensions();

    /// Reads the drawing at path (the format is told by the contents, and answered in format when
    /// given). Answers true and the database, with notes in messages (what was kept or repaired);
    /// false with the error last.
    static bool read(const QString& path, OdDbDatabasePtr& database, QStringList& messages, Format* format = nullptr);
    /// "dxf" or "native".
    static QString formatName(Format format);
    /// Writes database to path in the format of its extension, atomically (the file holds either
    /// the old or the new drawing). Answers false with the error in messages.
    static bool write(OdDbDatabase* database, const QString& path, QStringList& messages);
};
