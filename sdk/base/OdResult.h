// Result codes answered by SDK operations; the numeric values are part of the drawing contract.
#pragma once

enum OdResult
{
    eOk = 0,
    eNotImplemented = 1,
    eNotApplicable = 3,        ///< the operation does not apply to this object
    eInvalidInput = 5,
    eInvalidContext = 6,
    eNotOpenForRead = 10,
    eNotOpenForWrite = 11,
    eWasOpenForRead = 12,
    eWasOpenForWrite = 13,
    eWasOpenForNotify = 14,
    eNullObjectPointer = 20,   ///< an operation needs an object and there is none
    eNullObjectId = 21,        ///< an operation needs an object id and got the null id
    eInvalidIndex = 28,        ///< an index outside the valid range
    eKeyNotFound = 30,
    eDuplicateKey = 31,
    eWasErased = 40,
    ePermanentlyErased = 41,
    eEndOfFile = 50,
    eFileError = 51,
    eInvalidFileFormat = 52,
    eInvalidData = 53,
    eNotThatKindOfClass = 63,  ///< an object of another class than required
    eBadDxfSequence = 69,      ///< DXF group codes not in the expected sequence
    eNotRegistered = 255,      ///< a class that is not registered
    eOutOfRange = 311,         ///< a number outside the range of its target type
    eAlreadyRegistered = 315,  ///< a class registered a second time
    eGripOpFailure = 318,      ///< a grip operation refused by the module
};
