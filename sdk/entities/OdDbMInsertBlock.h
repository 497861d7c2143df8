// Block references repeated in rows and columns (DXF INSERT with a grid, "MINSERT").
#pragma once

#include "entities/OdDbBlockReference.h"

class OdDbMInsertBlockImpl;

/// A block reference placed columns x rows times. Cell (row r, column c) is the reference moved by
/// c * columnSpacing along the X axis and r * rowSpacing along the Y axis of the reference's object
/// coordinate system turned by its rotation (the grid is not scaled by the scale factors).
/// Spacings may be negative.
///
/// Drawing, extents and explosion repeat the reference per cell; transformBy maps the grid with
/// the reference (a mirroring may turn a spacing's sign).
/// DXF "INSERT": AcDbMInsertBlock with the reference's items and 70 column count, 71 row count,
/// 44 column spacing, 45 row spacing before the normal.
class OdDbMInsertBlock : public OdDbBlockReference
{
    OD_RX_DECLARE_MEMBERS(OdDbMInsertBlock);

public:
    OdDbMInsertBlock();

    OdUInt16 columns() const;
    /// Counts below 1 count as 1.
    void setColumns(OdUInt16 columns);
    OdUInt16 rows() const;
    void setRows(OdUInt16 rows);
    double columnSpacing() const;
    void setColumnSpacing(double spacing);
    double rowSpacing() const;
    void setRowSpacing(double spacing);
    /// The world translation from the first cell to cell (row, column).
    OdGeVector3d cellOffset(int row, int column) const;

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;

protected:
    const wchar_t* dxfSubclassName() const override;
    bool dxfInKindItem(OdDbDxfFiler* filer, int code) override;
    void dxfOutKindItems(OdDbDxfFiler* filer) const override;
    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
    OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

private:
    OdDbMInsertBlockImpl* impl() const;
    /// The cells' offsets, the first cell's (zero) first.
    std::vector<OdGeVector3d> cellOffsets() const;
};

using OdDbMInsertBlockPtr = OdSmartPtr<OdDbMInsertBlock>;
