// What the drawing file code asks of an object's class (its kinds and DXF record name), found once
// per class instead of once per object.
#pragma once

#include "base/OdString.h"
#include "base/OdTypes.h"

#include <deque>
#include <string>
#include <utility>

class OdDbObject;
class OdRxClass;

/// A cache of class facts for one reading or writing of a drawing. Classes are few and objects
/// many: asking the class hierarchy (and its locks) once per class keeps per-object work small.
class OdDbDxfClassInfo
{
public:
    enum Kind : OdUInt32
    {
        kEntity = 1u << 0,
        kSymbolTable = 1u << 1,
        kSymbolTableRecord = 1u << 2,
        kBlockTableRecord = 1u << 3,
        kDxfTable = 1u << 4,
        kFileData = 1u << 5,
        kProxy = 1u << 6,
        kUnknownObject = 1u << 7,
        kUnknownEntity = 1u << 8,
        kBlockReference = 1u << 9,
        kText = 1u << 10,
        kMText = 1u << 11,
        kDimension = 1u << 12,
        kMline = 1u << 13,
        kXrecord = 1u << 14,
        kDictionary = 1u << 15,
        kAttribute = 1u << 16,
        /// A class with a DXF name and an application name (listed in CLASSES).
        kApplication = 1u << 17,
        /// An old-style polyline: VERTEX records and a SEQEND follow it.
        kVertexPolyline = 1u << 18,
    };

    struct Info
    {
        OdUInt32 kinds = 0;
        /// The DXF name of the class or of its nearest parent that has one (empty when none).
        OdString dxfName;
        std::string dxfNameUtf8;

        bool is(Kind kind) const { return (kinds & kind) != 0; }
    };

    const Info& of(const OdRxClass* cls);
    const Info& of(const OdDbObject* object);

private:
    // A deque: answers stay valid while further classes are added.
    std::deque<std::pair<const OdRxClass*, Info>> m_classes;
    std::size_t m_last = 0;
};
