// Block references in rows and columns: the grid's cells for drawing, extents and explosion, its
// transform and its filing.
#include "entities/OdDbMInsertBlock.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbMInsertBlockImpl.h"
#include "ge/OdGe.h"
#include "ge/OdGeExtents3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

#include <algorithm>

OD_RX_DEFINE_MEMBERS_EX(OdDbMInsertBlock, OdDbBlockReference,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbMInsertBlock, kOdRxObjAttach); }, 0, 0, 0,
                        L"INSERT", OdString(), 0)

namespace
{
// What one grid may cost to draw: files can claim 65535 x 65535 cells.
constexpr std::size_t kMaxCells = 1u << 16;
} // namespace

// The grid starts as one cell with zero spacings.
OdDbMInsertBlock::OdDbMInsertBlock() : OdDbBlockReference(new OdDbMInsertBlockImpl)
{
}

OdDbMInsertBlockImpl* OdDbMInsertBlock::impl() const
{
    return static_cast<OdDbMInsertBlockImpl*>(m_pImpl);
}

OdUInt16 OdDbMInsertBlock::columns() const
{
    assertReadEnabled();
    return impl()->m_columns;
}

void OdDbMInsertBlock::setColumns(OdUInt16 columns)
{
    assertWriteEnabled();
    // A count of 0 is stored as 1, so the grid always has at least one cell.
    impl()->m_columns = std::max<OdUInt16>(columns, 1);
}

OdUInt16 OdDbMInsertBlock::rows() const
{
    assertReadEnabled();
    return impl()->m_rows;
}

void OdDbMInsertBlock::setRows(OdUInt16 rows)
{
    assertWriteEnabled();
    impl()->m_rows = std::max<OdUInt16>(rows, 1);
}

double OdDbMInsertBlock::columnSpacing() const
{
    assertReadEnabled();
    return impl()->m_columnSpacing;
}

void OdDbMInsertBlock::setColumnSpacing(double spacing)
{
    assertWriteEnabled();
    impl()->m_columnSpacing = spacing;
}

double OdDbMInsertBlock::rowSpacing() const
{
    assertReadEnabled();
    return impl()->m_rowSpacing;
}

void OdDbMInsertBlock::setRowSpacing(double spacing)
{
    assertWriteEnabled();
    impl()->m_rowSpacing = spacing;
}

OdGeVector3d OdDbMInsertBlock::cellOffset(int row, int column) const
{
    assertReadEnabled();
    const OdDbMInsertBlockImpl* data = impl();
    // Columns step along the reference's rotated X direction, and rows step along that direction
    // turned a quarter turn. For example, column 2 at spacing 10 and row 1 at spacing -5 give 20
    // along the first direction and -5 along the second.
    return OdDbEntityGeometry::ocsDirection(data->m_normal, data->m_rotation) * (column * data->m_columnSpacing) +
           OdDbEntityGeometry::ocsDirection(data->m_normal, data->m_rotation + OdaPI2) * (row * data->m_rowSpacing);
}

std::vector<OdGeVector3d> OdDbMInsertBlock::cellOffsets() const
{
    std::vector<OdGeVector3d> offsets;
    // Cells are collected row by row. Once 65536 offsets are collected, the inner loop adds no
    // more, so a 300 x 300 grid yields 218 full rows plus 136 cells of the next row. Drawing,
    // extents and explosion all use this list.
    for (int row = 0; row < impl()->m_rows; ++row)
        for (int column = 0; column < impl()->m_columns && offsets.size() < kMaxCells; ++column)
            offsets.push_back(cellOffset(row, column));
    return offsets;
}

const wchar_t* OdDbMInsertBlock::dxfSubclassName() const
{
    return L"AcDbMInsertBlock";
}

bool OdDbMInsertBlock::dxfInKindItem(OdDbDxfFiler* filer, int code)
{
    OdDbMInsertBlockImpl* data = impl();
    switch (code)
    {
    // Counts read as 0 become 1, as in the setters. Returning true marks the code as consumed;
    // returning false leaves it to the caller.
    case 70: data->m_columns = std::max<OdUInt16>(filer->rdUInt16(), 1); return true;
    case 71: data->m_rows = std::max<OdUInt16>(filer->rdUInt16(), 1); return true;
    case 44: data->m_columnSpacing = filer->rdDouble(); return true;
    case 45: data->m_rowSpacing = filer->rdDouble(); return true;
    default: return false;
    }
}

void OdDbMInsertBlock::dxfOutKindItems(OdDbDxfFiler* filer) const
{
    const OdDbMInsertBlockImpl* data = impl();
    filer->wrInt16(70, static_cast<OdInt16>(data->m_columns));
    filer->wrInt16(71, static_cast<OdInt16>(data->m_rows));
    filer->wrDouble(44, data->m_columnSpacing);
    filer->wrDouble(45, data->m_rowSpacing);
}

OdResult OdDbMInsertBlock::subTransformBy(const OdGeMatrix3d& transform)
{
    OdDbMInsertBlockImpl* data = impl();
    // The steps must be taken before the reference is transformed, because cellOffset reads the
    // normal and rotation that the base transform changes.
    OdGeVector3d columnStep = cellOffset(0, 1);
    OdGeVector3d rowStep = cellOffset(1, 0);
    const OdResult answer = OdDbBlockReference::subTransformBy(transform);
    if (answer != eOk)
        return answer;
    // The images of the grid's steps, measured along the moved reference's axes.
    columnStep.transformBy(transform);
    rowStep.transformBy(transform);
    // Each new spacing is the image step's component along the moved axes. A mirror can make a
    // spacing negative, and any part of a step off its axis is dropped.
    data->m_columnSpacing = columnStep.dotProduct(OdDbEntityGeometry::ocsDirection(data->m_normal, data->m_rotation));
    data->m_rowSpacing = rowStep.dotProduct(OdDbEntityGeometry::ocsDirection(data->m_normal, data->m_rotation + OdaPI2));
    return eOk;
}

OdResult OdDbMInsertBlock::subGetGeomExtents(OdGeExtents3d& extents) const
{
    OdGeExtents3d cell;
    const OdResult answer = OdDbBlockReference::subGetGeomExtents(cell);
    if (answer != eOk)
        return answer;
    // Starts from empty extents, so the result is the union of the shifted cell boxes only.
    extents = OdGeExtents3d();
    for (const OdGeVector3d& offset : cellOffsets())
        extents.addExt(OdGeExtents3d(cell.minPoint() + offset, cell.maxPoint() + offset));
    return eOk;
}

OdResult OdDbMInsertBlock::subExplode(OdRxObjectPtrArray& entitySet) const
{
    OdRxObjectPtrArray cell;
    // The reference is exploded once and its parts are copied for every cell, including a copy for
    // the first cell at offset zero.
    const OdResult answer = OdDbBlockReference::subExplode(cell);
    if (answer != eOk)
        return answer;
    for (const OdGeVector3d& offset : cellOffsets())
    {
        const OdGeMatrix3d move = OdGeMatrix3d::translation(offset);
        for (const OdRxObjectPtr& part : cell)
        {
            OdDbEntityPtr copy;
            const OdResult moved = OdDbEntity::cast(part.get())->getTransformedCopy(move, copy);
            // The first failed copy stops the loop; parts already appended stay in entitySet.
            if (moved != eOk)
                return moved;
            entitySet.append(OdRxObjectPtr(copy.get()));
        }
    }
    return eOk;
}

bool OdDbMInsertBlock::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    for (const OdGeVector3d& offset : cellOffsets())
    {
        // The abort check runs before each cell, so a long grid can be cut short and later cells
        // are not drawn.
        if (worldDraw->regenAbort())
            break;
        // Each push is matched by a pop before the next cell, so the offsets do not accumulate.
        worldDraw->geometry().pushModelTransform(OdGeMatrix3d::translation(offset));
        OdDbBlockReference::subWorldDraw(worldDraw);
        worldDraw->geometry().popModelTransform();
    }
    return true;
}

OdResult OdDbMInsertBlock::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult answer = OdDbBlockReference::dwgInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbMInsertBlockImpl* data = impl();
    // Each count is read as a 32-bit value and cut to 16 bits before being raised to at least 1.
    data->m_columns = std::max<OdUInt16>(static_cast<OdUInt16>(filer->rdInt32()), 1);
    data->m_rows = std::max<OdUInt16>(static_cast<OdUInt16>(filer->rdInt32()), 1);
    data->m_columnSpacing = filer->rdDouble();
    data->m_rowSpacing = filer->rdDouble();
    return eOk;
}

void OdDbMInsertBlock::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbBlockReference::dwgOutFields(filer);
    const OdDbMInsertBlockImpl* data = impl();
    filer->wrInt32(data->m_columns);
    filer->wrInt32(data->m_rows);
    filer->wrDouble(data->m_columnSpacing);
    filer->wrDouble(data->m_rowSpacing);
}
