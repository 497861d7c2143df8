// Descriptions of result codes.
#include "base/OdError.h"

const char* OdError::what() const noexcept
{
    return description(m_code);
}

const char* OdError::description(OdResult code)
{
    switch (code)
    {
    case eOk: return "no error";
    case eNotImplemented: return "not implemented";
    case eNotApplicable: return "not applicable";
    case eInvalidInput: return "invalid input";
    case eInvalidContext: return "invalid context";
    case eNotOpenForRead: return "object not open for read";
    case eNotOpenForWrite: return "object not open for write";
    case eWasOpenForRead: return "object was open for read";
    case eWasOpenForWrite: return "object was open for write";
    case eWasOpenForNotify: return "object was open for notify";
    case eNullObjectPointer: return "null object";
    case eNullObjectId: return "null object id";
    case eInvalidIndex: return "invalid index";
    case eKeyNotFound: return "key not found";
    case eDuplicateKey: return "duplicate key";
    case eWasErased: return "object was erased";
    case ePermanentlyErased: return "object was permanently erased";
    case eEndOfFile: return "unexpected end of data";
    case eFileError: return "file error";
    case eInvalidFileFormat: return "invalid file format";
    case eInvalidData: return "invalid data";
    case eNotThatKindOfClass: return "not that kind of class";
    case eBadDxfSequence: return "bad DXF sequence";
    case eNotRegistered: return "class not registered";
    case eOutOfRange: return "value out of range";
    case eAlreadyRegistered: return "class already registered";
    case eGripOpFailure: return "grip operation failed";
    }
    return "unknown error";
}
