// The programming interface of one customizable block reference, through the utilities service:
// its properties, block instance and master, reset and the turn into a plain block.
#include "database/FxDbCustBlockReference.h"

#include "FxCustBlockUtilsImpl.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockParameterValueInfo.h"
#include "database/FxCustBlockVisibilityParameter.h"
#include "database/FxDbCustBlockGraph.h"

#include "base/OdError.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "entities/OdDbBlockReference.h"

namespace
{
using ValueInfo = CFxCustBlockParameterValueInfo;

// Maps a value's type to the units its property reports. kAngle gives kAngular, and the three
// distance kinds give kDistance (kXDistance → kDistance, for example). Every other type gives
// kNoUnits.
int unitsOf(int valueType)
{
    switch (valueType)
    {
    case ValueInfo::kAngle: return CFxDbCustBlockReferenceProperty::kAngular;
    case ValueInfo::kDistance:
    case ValueInfo::kXDistance:
    case ValueInfo::kYDistance: return CFxDbCustBlockReferenceProperty::kDistance;
    default: return CFxDbCustBlockReferenceProperty::kNoUnits;
    }
}

/// The allowed values of a value (states as texts, a list's entries as reals or angles) and the
/// bounds of its value set.
void describeValueSet(CFxCustBlockParameter* parameter, const ValueInfo* info, CFxDbBlkElementPropertyDescriptor& descriptor)
{
    // A visibility parameter is described by its state names, not by numeric limits. The early
    // return leaves the limit type, increment and bounds at the descriptor's defaults.
    if (const CFxCustBlockVisibilityParameterPtr visibility = CFxCustBlockVisibilityParameter::cast(parameter))
    {
        for (unsigned int state = 0; state < visibility->GetStateCount(); ++state)
            descriptor.m_allowedValues.append(OdResBuf::newRb(OdResBuf::kRtString, visibility->GetStateName(state)));
        descriptor.m_propertyType = OdResBuf::kRtString;
        descriptor.m_listFlag = 1;
        return;
    }
    // The limit type is recorded before the cases split, so both the list case and the value-set
    // case carry it.
    descriptor.m_limitType = info->GetLimitType();
    OdArray<double> list;
    // The list case applies only when GetList also succeeds. Angle values get kRtAngle entries and
    // all others kRtDouble, so the entries are typed like the value.
    if (info->GetLimitType() == ValueInfo::kLimitList && info->GetList(list))
    {
        const int type = info->GetValueType() == ValueInfo::kAngle ? OdResBuf::kRtAngle : OdResBuf::kRtDouble;
        for (const double value : list)
            descriptor.m_allowedValues.append(OdResBuf::newRb(type, value));
        descriptor.m_listFlag = 1;
        return;
    }
    // Without a value set, the increment and both bounds stay at the descriptor's defaults.
    if (!info->UseValueSet())
        return;
    info->GetIncrement(descriptor.m_increment);
    // The has-flags take the getters' answers, so a bound the value does not define is marked
    // absent rather than read as a number.
    descriptor.m_hasMinimum = info->GetMimimum(descriptor.m_minimum);
    descriptor.m_hasMaximum = info->GetMaximum(descriptor.m_maximum);
}

// Builds the descriptor for value index of parameter. It is read-only while the parameter is not
// valid. The property type is the restype of the definition value, or kRtNone when there is none.
CFxDbBlkElementPropertyDescriptor describe(CFxCustBlockParameter* parameter, unsigned int index)
{
    const ValueInfo* info = parameter->GetValueInfo(index);
    CFxDbBlkElementPropertyDescriptor descriptor;
    descriptor.m_name = info->GetName();
    descriptor.m_description = info->GetDescription();
    descriptor.m_valueIndex = static_cast<OdInt32>(index);
    descriptor.m_readOnly = !parameter->IsValid();
    descriptor.m_visibleInProperties = parameter->IsPropertyVisible();
    const OdResBufPtr definition = parameter->GetDefinitionValue(index);
    descriptor.m_propertyType = definition.isNull() ? OdResBuf::kRtNone : definition->restype();
    descriptor.m_unitsType = unitsOf(info->GetValueType());
    describeValueSet(parameter, info, descriptor);
    return descriptor;
}
} // namespace

// Holds the null id in its own heap cell; the constructor is private.
CFxDbCustBlockReference::CFxDbCustBlockReference() : m_pId(new OdDbObjectId())
{
}

// Each object owns its id cell, so copies never share one.
CFxDbCustBlockReference::CFxDbCustBlockReference(const OdDbObjectId& referenceId) : m_pId(new OdDbObjectId(referenceId))
{
}

CFxDbCustBlockReference::CFxDbCustBlockReference(const OdDbBlockReference* reference)
    : m_pId(new OdDbObjectId(reference ? reference->objectId() : OdDbObjectId()))
{
}

CFxDbCustBlockReference::CFxDbCustBlockReference(const CFxDbCustBlockReference& other)
    : m_pId(new OdDbObjectId(*other.m_pId))
{
}

// Copies the id into the cell this object already owns, so self-assignment leaves it unchanged.
CFxDbCustBlockReference& CFxDbCustBlockReference::operator=(const CFxDbCustBlockReference& other)
{
    *m_pId = *other.m_pId;
    return *this;
}

CFxDbCustBlockReference::~CFxDbCustBlockReference() = default;

OdDbObjectId CFxDbCustBlockReference::GetBlockReferenceId() const
{
    return *m_pId;
}

OdDbObjectId CFxDbCustBlockReference::BlockOfReference() const
{
    // Opens the id and casts it. Anything that is not a block reference, including a null id,
    // gives the null block.
    const OdDbBlockReferencePtr reference = OdDbBlockReference::cast(m_pId->openObject());
    return reference.isNull() ? OdDbObjectId() : reference->blockTableRecord();
}

bool CFxDbCustBlockReference::IsCustomBlock() const
{
    const CFxCustBlockUtilsImpl* service = CFxCustBlockUtilsImpl::Get();
    // Answers false when no utilities service is installed.
    return service && service->IsCustomBlock(BlockOfReference(), true);
}

bool CFxDbCustBlockReference::IsCustomBlock(const OdDbObjectId& blockId)
{
    const CFxCustBlockUtilsImpl* service = CFxCustBlockUtilsImpl::Get();
    return service && service->IsCustomBlock(blockId, true);
}

OdDbObjectId CFxDbCustBlockReference::GetMasterBlockTableRecord() const
{
    const CFxCustBlockUtilsImpl* service = CFxCustBlockUtilsImpl::Get();
    return service ? service->GetMasterBlock(BlockOfReference()) : OdDbObjectId();
}

OdDbObjectId CFxDbCustBlockReference::GetAnonymousBlockTableRecord() const
{
    const OdDbObjectId blockId = BlockOfReference();
    const OdDbObjectId masterId = GetMasterBlockTableRecord();
    // A block without master is no block instance, whatever its name.
    return masterId.isNull() || blockId == masterId ? OdDbObjectId() : blockId;
}

void CFxDbCustBlockReference::ResetBlock()
{
    const CFxCustBlockUtilsImpl* service = CFxCustBlockUtilsImpl::Get();
    if (!service)
        return;
    const OdDbObjectId instanceId = GetAnonymousBlockTableRecord();
    // Resets from the block instance when the reference shows one, otherwise from the master.
    service->ResetBlock(instanceId.isNull() ? GetMasterBlockTableRecord() : instanceId, *m_pId);
}

bool CFxDbCustBlockReference::ConvertToStaticBlock(const OdString& name)
{
    const CFxCustBlockUtilsImpl* service = CFxCustBlockUtilsImpl::Get();
    OdDbDatabase* database = m_pId->database();
    // A plain block may be shown by other references: renaming it is not this reference's to do.
    if (!service || !database || !service->IsCustomBlock(BlockOfReference(), false))
        return false;
    // Both steps or neither: a refused name must not leave the customization half removed.
    database->startTransaction();
    // Stays false unless both the removal and the rename succeed; only then is the transaction
    // ended.
    bool converted = false;
    try
    {
        // The customization is removed first, and only then is the block the reference shows
        // afterwards reopened by BlockOfReference and renamed.
        if (service->RemoveBlockReferenceCustomization(*m_pId))
        {
            const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(BlockOfReference().openObject(OdDb::kForWrite));
            if (!block.isNull())
            {
                block->setName(name);
                converted = true;
            }
        }
    }
    catch (const OdError&)
    {
        // A refused name throws OdError. The throw is turned into a false result so that the abort
        // below rolls back the removal as well.
        converted = false;
    }
    if (converted)
        database->endTransaction();
    else
        database->abortTransaction();
    return converted;
}

bool CFxDbCustBlockReference::ConvertToStaticBlock()
{
    // Passes "*U", which the header describes as the request for a fresh anonymous name.
    return ConvertToStaticBlock(OdString(L"*U"));
}

void CFxDbCustBlockReference::GetBlockProperties(OdArray<CFxDbCustBlockReferencePropertyPtr>& properties) const
{
    properties.clear();
    const CFxCustBlockUtilsImpl* service = CFxCustBlockUtilsImpl::Get();
    if (!service)
        return;
    // The graph belongs to the reference's block as the service resolves it, opened for read;
    // without a graph the list stays empty.
    const CFxDbCustBlockGraphPtr graph = service->GetGraph(BlockOfReference(), OdDb::kForRead);
    if (graph.isNull())
        return;
    // Properties follow the order of the ids GetAllNodeIds answers. Nodes that are not parameters
    // are skipped.
    for (const int elementId : graph->GetAllNodeIds())
    {
        const CFxCustBlockParameterPtr parameter = CFxCustBlockParameter::cast(graph->GetNode(elementId));
        if (parameter.isNull())
            continue;
        for (unsigned int index = 0; index < parameter->GetValueInfoCount(); ++index)
        {
            // Values with a parent are skipped, so each appears only through its top-level value.
            if (parameter->GetValueInfo(index)->GetParent())
                continue;
            // Each property records the reference id, the element id and a descriptor taken now,
            // so later changes to the block are not reflected in its descriptor.
            properties.append(CFxDbCustBlockReferenceProperty::Create(*m_pId, elementId, describe(parameter, index)));
        }
    }
}
