// One property of a customizable block reference: its descriptor, and its value read and written
// through an edit scope on the reference.
#include "database/FxDbCustBlockReferenceProperty.h"

#include "FxCustBlockEditorHelper.h"
#include "FxCustBlockUtilsImpl.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockVisibilityParameter.h"
#include "database/FxDbCustBlockGraph.h"

#include "entities/OdDbBlockReference.h"
#include "rx/OdRxClass.h"

#include <memory>

// Registers the run-time class members with OdRxObject as the parent class.
OD_RX_CONS_DEFINE_MEMBERS(CFxDbCustBlockReferenceProperty, OdRxObject)

namespace
{
/// An edit scope on the reference referenceId opened in mode; null without the utilities service
/// or when it is not a block reference. reference keeps the reference open for the scope's life.
std::unique_ptr<CFxCustBlockEditorHelper> openScope(const OdDbObjectId& referenceId, OdDb::OpenMode mode,
                                                    OdDbBlockReferencePtr& reference)
{
    // Without the service, the answer is null before anything is opened.
    const CFxCustBlockUtilsImpl* service = CFxCustBlockUtilsImpl::Get();
    if (!service)
        return nullptr;
    // The reference is opened through the caller's pointer, so it stays open for as long as the
    // caller keeps that pointer, beyond this call.
    reference = OdDbBlockReference::cast(referenceId.openObject(mode));
    if (reference.isNull())
        return nullptr;
    // The helper is built on the open reference. Its failure is the service's answer, passed on
    // unchanged.
    return service->CreateEditorHelper(reference);
}

/// The parameter elementId of the scope's graph, taken in mode; null when either is missing.
CFxCustBlockParameterPtr parameterOf(CFxCustBlockEditorHelper& scope, OdDb::OpenMode mode, OdInt32 elementId)
{
    CFxDbCustBlockGraphPtr graph;
    // HasNode is checked before GetNode, so an element id that is no longer in the graph answers
    // null. A node that is not a parameter also casts to null.
    if (!scope.GetGraph(graph, mode) || !graph->HasNode(elementId))
        return CFxCustBlockParameterPtr();
    return CFxCustBlockParameter::cast(graph->GetNode(elementId));
}
} // namespace

CFxDbCustBlockReferenceProperty::CFxDbCustBlockReferenceProperty(const OdDbObjectId& referenceId, OdInt32 elementId,
                                                                 const CFxDbBlkElementPropertyDescriptor& descriptor)
    : m_referenceId(referenceId), m_elementId(elementId), m_descriptor(descriptor)
{
}

CFxDbCustBlockReferenceProperty::~CFxDbCustBlockReferenceProperty() = default;

CFxDbCustBlockReferencePropertyPtr CFxDbCustBlockReferenceProperty::Create(const OdDbObjectId& referenceId, OdInt32 elementId,
                                                                           const CFxDbBlkElementPropertyDescriptor& descriptor)
{
    // kOdRxObjAttach makes the smart pointer take over the new object's initial reference instead
    // of adding one.
    return CFxDbCustBlockReferencePropertyPtr(
        new OdRxObjectImpl<CFxDbCustBlockReferenceProperty>(referenceId, elementId, descriptor), kOdRxObjAttach);
}

OdDbObjectId CFxDbCustBlockReferenceProperty::GetBlockId() const
{
    return m_referenceId;
}

OdString CFxDbCustBlockReferenceProperty::GetPropertyName() const
{
    return m_descriptor.m_name;
}

OdString CFxDbCustBlockReferenceProperty::GetDescription() const
{
    return m_descriptor.m_description;
}

OdResBuf::ValueType CFxDbCustBlockReferenceProperty::GetPropertyType() const
{
    // The descriptor keeps the type as an int: the definition value's restype, or kRtNone when the
    // parameter had none.
    return static_cast<OdResBuf::ValueType>(m_descriptor.m_propertyType);
}

CFxDbCustBlockReferenceProperty::UnitsType CFxDbCustBlockReferenceProperty::GetUnitsType() const
{
    // The descriptor's int is read back as UnitsType, whose values match those unitsOf produces.
    return static_cast<UnitsType>(m_descriptor.m_unitsType);
}

bool CFxDbCustBlockReferenceProperty::IsReadOnly() const
{
    return m_descriptor.m_readOnly;
}

bool CFxDbCustBlockReferenceProperty::IsVisibleInProperties() const
{
    return m_descriptor.m_visibleInProperties;
}

void CFxDbCustBlockReferenceProperty::GetDescriptor(int& elementId, CFxDbBlkElementPropertyDescriptor& descriptor) const
{
    elementId = m_elementId;
    descriptor = m_descriptor;
}

void CFxDbCustBlockReferenceProperty::GetAllowedValues(OdArray<OdResBufPtr>& values) const
{
    values.clear();
    // Each value is cloned, so callers can change what they receive without altering the stored
    // descriptor.
    for (const OdResBufPtr& value : m_descriptor.m_allowedValues)
        values.append(OdResBuf::cast(value->clone()));
}

OdResBufPtr CFxDbCustBlockReferenceProperty::GetValue() const
{
    OdDbBlockReferencePtr reference;
    const std::unique_ptr<CFxCustBlockEditorHelper> scope = openScope(m_referenceId, OdDb::kForRead, reference);
    // Without a scope the parameter stays null, and the result is the null value.
    const CFxCustBlockParameterPtr parameter = scope ? parameterOf(*scope, OdDb::kForRead, m_elementId) : CFxCustBlockParameterPtr();
    if (parameter.isNull())
        return OdResBufPtr();
    if (const CFxCustBlockVisibilityParameterPtr visibility = CFxCustBlockVisibilityParameter::cast(parameter))
    {
        // A current state outside the state list answers null. For example, state 3 with three
        // states (0–2) gives no name.
        const unsigned int state = visibility->GetCurrentState();
        if (state >= visibility->GetStateCount())
            return OdResBufPtr();
        return OdResBuf::newRb(OdResBuf::kRtString, visibility->GetStateName(state));
    }
    // Reads the value at the index recorded when the property was listed.
    return parameter->GetValue(static_cast<unsigned int>(m_descriptor.m_valueIndex));
}

bool CFxDbCustBlockReferenceProperty::SetValue(const OdResBufPtr& value)
{
    OdDbBlockReferencePtr reference;
    const std::unique_ptr<CFxCustBlockEditorHelper> scope = openScope(m_referenceId, OdDb::kForWrite, reference);
    if (!scope)
        return false;
    // The graph and parameter are taken for write within the same scope as the write-mode
    // reference.
    const CFxCustBlockParameterPtr parameter = parameterOf(*scope, OdDb::kForWrite, m_elementId);
    // A refused value must not leave the block instance the write access made.
    if (parameter.isNull() || !parameter->SetValue(static_cast<unsigned int>(m_descriptor.m_valueIndex), value))
    {
        // Cancel discards the scope, so a refused value leaves no change behind.
        scope->Cancel();
        return false;
    }
    // The result of End is returned, so a commit that does not go through also answers false.
    return scope->End();
}

bool CFxDbCustBlockReferenceProperty::IsVisibleInCurrentVisibilityState() const
{
    OdDbBlockReferencePtr reference;
    const std::unique_ptr<CFxCustBlockEditorHelper> scope = openScope(m_referenceId, OdDb::kForRead, reference);
    const CFxCustBlockParameterPtr parameter = scope ? parameterOf(*scope, OdDb::kForRead, m_elementId) : CFxCustBlockParameterPtr();
    // False whenever the reference, the scope, the graph or the parameter cannot be had.
    return !parameter.isNull() && parameter->IsVisible();
}
