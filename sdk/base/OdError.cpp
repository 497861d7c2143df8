// Names and descriptions of result codes.
#include "base/OdError.h"

namespace
{
// Pairs a code's enumerator spelling with its English description; both point to string literals,
// so they stay valid for the whole program.
struct CodeText
{
    const char* name;
    const char* description;
};

// One switch for both texts: the compiler warns about a code missing from it.
CodeText textOf(OdResult code)
{
    // Every OdResult enumerator has a case here; a value outside the enumeration, such as a cast
    // of 2, falls through to the end.
    switch (code)
    {
    case eOk: return {"eOk", "no error"};
    case eNotImplemented: return {"eNotImplemented", "not implemented"};
    case eNotApplicable: return {"eNotApplicable", "not applicable"};
    case eInvalidInput: return {"eInvalidInput", "invalid input"};
    case eInvalidContext: return {"eInvalidContext", "invalid context"};
    case eNotOpenForRead: return {"eNotOpenForRead", "object not open for read"};
    case eNotOpenForWrite: return {"eNotOpenForWrite", "object not open for write"};
    case eWasOpenForRead: return {"eWasOpenForRead", "object was open for read"};
    case eWasOpenForWrite: return {"eWasOpenForWrite", "object was open for write"};
    case eWasOpenForNotify: return {"eWasOpenForNotify", "object was open for notify"};
    case eNullObjectPointer: return {"eNullObjectPointer", "null object"};
    case eNullObjectId: return {"eNullObjectId", "null object id"};
    case eInvalidIndex: return {"eInvalidIndex", "invalid index"};
    case eKeyNotFound: return {"eKeyNotFound", "key not found"};
    case eDuplicateKey: return {"eDuplicateKey", "duplicate key"};
    case eWasErased: return {"eWasErased", "object was erased"};
    case ePermanentlyErased: return {"ePermanentlyErased", "object was permanently erased"};
    case eEndOfFile: return {"eEndOfFile", "unexpected end of data"};
    case eFileError: return {"eFileError", "file error"};
    case eInvalidFileFormat: return {"eInvalidFileFormat", "invalid file format"};
    case eInvalidData: return {"eInvalidData", "invalid data"};
    case eNotThatKindOfClass: return {"eNotThatKindOfClass", "not that kind of class"};
    case eBadDxfSequence: return {"eBadDxfSequence", "bad DXF sequence"};
    case eNotRegistered: return {"eNotRegistered", "class not registered"};
    case eOutOfRange: return {"eOutOfRange", "value out of range"};
    case eAlreadyRegistered: return {"eAlreadyRegistered", "class already registered"};
    case eGripOpFailure: return {"eGripOpFailure", "grip operation failed"};
    }
    // The null name lets name() report a value that is no code, while description() still answers
    // readable text.
    return {nullptr, "unknown error"};
}
} // namespace

const char* OdError::what() const noexcept
{
    // Uses the description only, so messages read "invalid index" rather than the enumerator name.
    return description(m_code);
}

const char* OdError::description(OdResult code)
{
    // Never null: a value that is no code answers "unknown error".
    return textOf(code).description;
}

const char* OdError::name(OdResult code)
{
    // Can answer null, unlike description(); a caller printing it has to check.
    return textOf(code).name;
}
