// A note about a drawing file being read or written: what happened (its kind), where (the line and
// the record's handle) and a text made from them.
#pragma once

#include "base/OdString.h"
#include "base/OdTypes.h"
#include "db/OdDbHandle.h"

#include <vector>

/// One message of a drawing file reader or writer. Callers (and tests) decide by kind, line and
/// handle; text() is for people and may change wording.
struct OdDbDrawingMessage
{
    enum Kind
    {
        kUnknownRecord, ///< records of a kind not modelled here, kept as read (count, record, first line)
        kUnreadCode,    ///< items of one group code that a class did not read, left out (count, first line)
        kKeptAsRead,    ///< a record its class cannot read, or a section not read, kept for writing back
        kRepaired,      ///< something missing or inconsistent that was made good (detail says how)
        kLeftOut,       ///< something dropped: it is not in the database read or the file written
        kNotice,        ///< worth knowing; nothing was changed or dropped
        kFatal          ///< the error that ended reading or writing: no database, no file
    };

    Kind kind = kFatal;
    /// 1-based line of DXF text; 0 when no line applies (binary files, whole-file notes).
    OdUInt32 line = 0;
    /// The handle of the record concerned; null when none applies.
    OdDbHandle handle;
    /// The DXF record name concerned ("XRECORD", "TABLE LAYER"); empty when none applies.
    OdString record;
    /// kUnreadCode: the group code left unread.
    int groupCode = 0;
    /// kUnknownRecord, kUnreadCode: how many records or items.
    OdUInt32 count = 0;
    /// What was found and what was done, for the other kinds ("handle A is used by an earlier
    /// record; it gets a new handle").
    OdString detail;

    /// A message of kind about no record in particular.
    static OdDbDrawingMessage make(Kind kind, OdUInt32 line, const OdString& detail);
    /// A message of kind about one record (handle null when it has none yet).
    static OdDbDrawingMessage about(Kind kind, OdUInt32 line, const OdString& record, OdDbHandle handle,
                                    const OdString& detail);
    static OdDbDrawingMessage unknownRecords(const OdString& record, OdUInt32 count, OdUInt32 firstLine);
    static OdDbDrawingMessage unreadCode(const OdString& record, int groupCode, OdUInt32 count,
                                         OdUInt32 firstLine);

    /// The sentence of the message: "XRECORD record B: its class cannot read it (...); kept as read".
    OdString text() const;
    /// "FILE:LINE: TEXT" ("FILE: TEXT" without line; "line LINE: TEXT" without file name).
    OdString format(const OdString& fileName) const;
    /// The kind as a word for machines: "unknown-record", "unread-code", "kept-as-read",
    /// "repaired", "left-out", "notice", "fatal".
    static const char* kindName(Kind kind);
};

using OdDbDrawingMessages = std::vector<OdDbDrawingMessage>;
