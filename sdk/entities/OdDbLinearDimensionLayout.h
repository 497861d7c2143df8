// Layout of linear dimensions (aligned and rotated): where the dimension line, extension lines,
// arrows and text go. An implementation helper of the dimension classes.
#pragma once

#include "entities/OdDbDimensionImpl.h"

namespace OdDbLinearDimensionLayout
{
/// The unit direction the distance is measured along for an aligned dimension (from the first to
/// the second extension line origin, in the dimension's plane).
OdGeVector3d alignedDirection(const OdDbAlignedDimensionImpl& data);
/// The distance between the extension lines measured along direction.
double measure(const OdDbAlignedDimensionImpl& data, const OdGeVector3d& direction);
/// Where the second extension line meets the dimension line.
OdGePoint3d secondLineEnd(const OdDbAlignedDimensionImpl& data, const OdGeVector3d& direction);
/// Makes the dimension line run through point.
void setDimLineThrough(OdDbAlignedDimensionImpl& data, const OdGePoint3d& point);
/// Extension lines, dimension line, arrows at its ends and the text above its middle.
void build(const OdDbAlignedDimensionImpl& data, const OdGeVector3d& direction, double arrowSize, double textHeight,
           OdDbDimensionGraphics& graphics);
} // namespace OdDbLinearDimensionLayout
