// Dimension input of a grip: a dimension the editor shows while a grip is hovered or dragged, and
// what happens when the user types a value into it.
#pragma once

#include "base/OdArray.h"
#include "base/OdString.h"
#include "db/OdDbObjectId.h"
#include "entities/OdDbDimension.h"
#include "ge/OdGeVector3d.h"

class OdDbEntity;

/// One dimension of grip dimension input. Grip callbacks make them with new and append them to an
/// OdDbDimDataPtrArray; the editor deletes them.
class OdDbDimData
{
public:
    /// Bit flags (bitFlags()).
    enum DimDataFlags
    {
        kDimEditable = 1,
        kDimInvisible = 2,
        kDimFocal = 4,
        kDimHideIfValueIsZero = 8,
        kDimEmptyData = 16,
        kDimResultantLength = 32,
        kDimDeltaLength = 64,
        kDimResultantAngle = 128,
        kDimDeltaAngle = 256,
        kDimRadius = 512,
        kDimCustomValue = 1024,
        kDimConstrain = 2048,
        kDimCustomString = 4096
    };

    /// A typed value: answers the offset by which the grip moves.
    using DimDataSetValueFuncPtr = OdGeVector3d (*)(OdDbDimData* dimData, OdDbEntity* entity, double value,
                                                    const OdGeVector3d& offset);
    /// A typed text (kDimCustomString): answers the offset by which the grip moves.
    using DimDataSetCustomStringFuncPtr = OdGeVector3d (*)(OdDbDimData* dimData, OdDbEntity* entity,
                                                           const OdString& text, const OdGeVector3d& offset);

    OdDbDimData() = default;
    explicit OdDbDimData(OdDbDimension* dimension, DimDataSetValueFuncPtr setValueFunc = nullptr,
                         unsigned int bitFlags = 0, void* appData = nullptr,
                         DimDataSetCustomStringFuncPtr setCustomStringFunc = nullptr);

    /// The dimension shown (held by reference); null when the data has none.
    OdDbDimensionPtr dimension() const { return m_dimension; }
    void setDimension(OdDbDimension* dimension) { m_dimension = dimension; }
    bool hasDimension() const { return !m_dimension.isNull(); }
    /// The entity whose grip the dimension belongs to.
    OdDbObjectId ownerId() const { return m_ownerId; }
    void setOwnerId(const OdDbObjectId& id) { m_ownerId = id; }
    unsigned int bitFlags() const { return m_bitFlags; }
    void setBitFlags(unsigned int flags) { m_bitFlags = flags; }
    bool isEditable() const { return (m_bitFlags & kDimEditable) != 0; }
    bool isFocal() const { return (m_bitFlags & kDimFocal) != 0; }
    /// The application's data; not owned.
    void* appData() const { return m_appData; }
    void setAppData(void* appData) { m_appData = appData; }
    DimDataSetValueFuncPtr dimValueFunc() const { return m_setValue; }
    void setDimValueFunc(DimDataSetValueFuncPtr f) { m_setValue = f; }
    DimDataSetCustomStringFuncPtr customStringFunc() const { return m_setCustomString; }
    void setCustomStringFunc(DimDataSetCustomStringFuncPtr f) { m_setCustomString = f; }

private:
    OdDbDimensionPtr m_dimension;
    OdDbObjectId m_ownerId;
    unsigned int m_bitFlags = 0;
    void* m_appData = nullptr;
    DimDataSetValueFuncPtr m_setValue = nullptr;
    DimDataSetCustomStringFuncPtr m_setCustomString = nullptr;
};

using OdDbDimDataPtrArray = OdArray<OdDbDimData*>;
