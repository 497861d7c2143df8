// Class facts for the drawing file code, asked once per class.
#include "dxf/OdDbDxfClassInfo.h"

#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbProxyObject.h"
#include "db/OdDbSymbolTable.h"
#include "db/OdDbXrecord.h"
#include "dxf/OdDbDxfFileData.h"
#include "dxf/OdDbDxfTable.h"
#include "dxf/OdDbDxfUnknownEntity.h"
#include "dxf/OdDbDxfUnknownObject.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbDimension.h"
#include "entities/OdDbMText.h"
#include "entities/OdDbMline.h"
#include "entities/OdDbText.h"
#include "entities/OdDbVertexPolyline.h"
#include "rx/OdRxClass.h"

namespace
{
OdDbDxfClassInfo::Info infoOf(const OdRxClass* cls)
{
    using Info = OdDbDxfClassInfo;
    // A class gets the bit of every listed class it derives from, so one class can carry several
    // kinds; entries whose desc() is null are skipped.
    const std::pair<const OdRxClass*, OdUInt32> kinds[] = {
        {OdDbEntity::desc(), Info::kEntity},
        {OdDbSymbolTable::desc(), Info::kSymbolTable},
        {OdDbSymbolTableRecord::desc(), Info::kSymbolTableRecord},
        {OdDbBlockTableRecord::desc(), Info::kBlockTableRecord},
        {OdDbDxfTable::desc(), Info::kDxfTable},
        {OdDbDxfFileData::desc(), Info::kFileData},
        {OdDbProxyObject::desc(), Info::kProxy},
        {OdDbDxfUnknownObject::desc(), Info::kUnknownObject},
        {OdDbDxfUnknownEntity::desc(), Info::kUnknownEntity},
        {OdDbBlockReference::desc(), Info::kBlockReference},
        {OdDbText::desc(), Info::kText},
        {OdDbMText::desc(), Info::kMText},
        {OdDbDimension::desc(), Info::kDimension},
        {OdDbMline::desc(), Info::kMline},
        {OdDbXrecord::desc(), Info::kXrecord},
        {OdDbDictionary::desc(), Info::kDictionary},
        {OdDbAttribute::desc(), Info::kAttribute},
        {OdDbVertexPolyline::desc(), Info::kVertexPolyline},
    };
    OdDbDxfClassInfo::Info info;
    for (const auto& kind : kinds)
        if (kind.first && cls->isDerivedFrom(kind.first))
            info.kinds |= kind.second;
    // Both names are taken from the class itself, not from its parents.
    if (!cls->dxfName().isEmpty() && !cls->appName().isEmpty())
        info.kinds |= OdDbDxfClassInfo::kApplication;
    // Climbs the parents until one has a DXF name; stays empty if none has.
    for (const OdRxClass* c = cls; c && info.dxfName.isEmpty(); c = c->myParent())
        info.dxfName = c->dxfName();
    // Kept in UTF-8 too, so writers need not convert it once per object.
    info.dxfNameUtf8 = info.dxfName.toUtf8();
    return info;
}
} // namespace

const OdDbDxfClassInfo::Info& OdDbDxfClassInfo::of(const OdRxClass* cls)
{
    // Runs of objects of one class answer here without a search.
    if (m_last < m_classes.size() && m_classes[m_last].first == cls)
        return m_classes[m_last].second;
    // A linear search, chosen because classes are few.
    for (std::size_t i = 0; i < m_classes.size(); ++i)
        if (m_classes[i].first == cls)
        {
            m_last = i;
            return m_classes[i].second;
        }
    // emplace_back on a deque keeps earlier answers valid, unlike a vector.
    m_classes.emplace_back(cls, infoOf(cls));
    m_last = m_classes.size() - 1;
    return m_classes.back().second;
}

const OdDbDxfClassInfo::Info& OdDbDxfClassInfo::of(const OdDbObject* object)
{
    // object must not be null.
    return of(object->isA());
}
