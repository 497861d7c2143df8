// One property of a customizable block reference: a parameter value the reference shows, read and
// written through an edit scope.
#pragma once

#include "database/FxDbBlkElementPropertyDescriptor.h"

#include "db/OdDbObjectId.h"
#include "rx/OdRxObject.h"

/// One property of one block reference, as CFxDbCustBlockReference::GetBlockProperties lists it: the
/// reference, the parameter's element id and the descriptor taken when listed. It is a snapshot:
/// GetValue, SetValue and the visibility query work on the drawing as it is when they are called.
/// Registered as "CFxDbCustBlockReferenceProperty".
class CFxDbCustBlockReferenceProperty : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(CFxDbCustBlockReferenceProperty);

public:
    /// The units of a property's value.
    enum UnitsType
    {
        kNoUnits = 0,
        kAngular = 1,
        kDistance = 2,
    };

    /// A property of the reference referenceId for the parameter elementId.
    static OdSmartPtr<CFxDbCustBlockReferenceProperty> Create(const OdDbObjectId& referenceId, OdInt32 elementId,
                                                              const CFxDbBlkElementPropertyDescriptor& descriptor);
    ~CFxDbCustBlockReferenceProperty() override;

    /// The block reference.
    OdDbObjectId GetBlockId() const;
    OdString GetPropertyName() const;
    OdString GetDescription() const;
    OdResBuf::ValueType GetPropertyType() const;
    UnitsType GetUnitsType() const;
    bool IsReadOnly() const;
    bool IsVisibleInProperties() const;
    /// Copies out the parameter's element id and the whole descriptor.
    void GetDescriptor(int& elementId, CFxDbBlkElementPropertyDescriptor& descriptor) const;
    /// values is emptied, then receives a copy of every allowed value, in order.
    void GetAllowedValues(OdArray<OdResBufPtr>& values) const;

    /// The reference's current value: a visibility state by its name (text), every other value as
    /// its parameter answers it. Null when the reference, its graph or the parameter is missing.
    OdResBufPtr GetValue() const;
    /// Writes value in one edit scope on the reference (which gives it a block instance of its own
    /// when needed), evaluates and stores. True only when the parameter took the value and the
    /// change was committed; false (the drawing as before) when the parameter refused it, the
    /// reference, graph or parameter is missing, or the scope was rolled back.
    bool SetValue(const OdResBufPtr& value);
    /// Whether the parameter is visible in the reference's current visibility state; false when the
    /// reference, its graph or the parameter is missing.
    bool IsVisibleInCurrentVisibilityState() const;

protected:
    CFxDbCustBlockReferenceProperty() = default;
    CFxDbCustBlockReferenceProperty(const OdDbObjectId& referenceId, OdInt32 elementId,
                                    const CFxDbBlkElementPropertyDescriptor& descriptor);

private:
    OdDbObjectId m_referenceId;
    OdInt32 m_elementId = 0;
    CFxDbBlkElementPropertyDescriptor m_descriptor;
};

using CFxDbCustBlockReferencePropertyPtr = OdSmartPtr<CFxDbCustBlockReferenceProperty>;
