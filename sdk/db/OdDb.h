// Enumerations shared by the database, its objects and the filers.
#pragma once

namespace OdDb
{
/// How an object is opened.
enum OpenMode
{
    kNotOpen = -1,
    kForRead = 0,
    kForWrite = 1,
    kForNotify = 2
};

/// What a filer is used for; objects may file differently for some kinds.
enum FilerType
{
    kFileFiler = 0,       ///< reading or writing a drawing file
    kCopyFiler = 1,       ///< a non-resident copy of an object
    kUndoFiler = 2,       ///< undo and transaction snapshots
    kIdXlateFiler = 4,    ///< id translation after cloning
    kDeepCloneFiler = 6,  ///< deep clone within one database
    kWblockCloneFiler = 9 ///< write-block clone into another database
};

/// What happens to a record whose name already exists in the destination when cloning.
enum DuplicateRecordCloning
{
    kDrcNotApplicable = 0,
    kDrcIgnore = 1,  ///< keep the existing record and map the source onto it
    kDrcReplace = 2, ///< the clone replaces the existing record
    kDrcXrefMangleName = 3,
    kDrcMangleName = 4,
    kDrcUnmangleName = 5
};

/// Kinds of reference an object keeps to another through an id.
enum ReferenceType
{
    kSoftPointerRef = 0,
    kHardPointerRef = 1,
    kSoftOwnershipRef = 2,
    kHardOwnershipRef = 3
};

/// How Xrecords file their data in DXF.
enum SaveType
{
    kDwg = 0,
    kDxf = 1
};
} // namespace OdDb
