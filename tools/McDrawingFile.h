// Drawing files as mcell reads and writes them: ASCII DXF and the native binary format, chosen
// by extension, with the reader's and writer's messages.
#pragma once

#include "McArguments.h"

#include "db/OdDbDatabase.h"
#include "dxf/OdDbDrawingMessage.h"
#include "dxf/OdDbDrawingReadMode.h"

#include <QString>
#include <QStringList>

/// Reading and writing whole drawings. Messages are the SDK's (kind, line, handle, text); lines()
/// makes them the lines of standard error.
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
    /// given). Answers true and the database, with what the reader reported in messages (kept as
    /// read, repaired, left out); false with the error last (a kFatal message). A DXF file cut
    /// short is refused unless mode is kRecover.
    static bool read(const QString& path, OdDbDatabasePtr& database, OdDbDrawingMessages& messages,
                     Format* format = nullptr, OdDbDrawingReadMode mode = OdDbDrawingReadMode::kStrict);
    /// The --recover switch of every command that reads drawings.
    static McOptionSpec recoverOption();
    /// The read mode arguments ask for: kRecover with --recover.
    static OdDbDrawingReadMode readMode(const McArguments& arguments);
    /// The help paragraph of those commands about a file cut short and --recover.
    static QString recoverHelp();
    /// "dxf" or "native".
    static QString formatName(Format format);
    /// Writes database to path in the format of its extension, atomically (the file holds either
    /// the old or the new drawing). Answers false with the error last in messages.
    static bool write(OdDbDatabase* database, const QString& path, OdDbDrawingMessages& messages);
    /// Hands database over to the end of the process, for a command that runs once and is done with
    /// it: the system takes its memory back at exit at once, where freeing a large drawing object
    /// by object costs a sixth of loading it. The drawing stays reachable, so leak checks do not
    /// count it; a program that keeps running (the script server) must not use this.
    static void keepUntilExit(OdDbDatabasePtr database);
    /// The messages about the file at path as lines for standard error: "FILE:LINE: text"
    /// ("FILE: text" when no line applies).
    static QStringList lines(const QString& path, const OdDbDrawingMessages& messages);
};
