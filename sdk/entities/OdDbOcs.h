// Object coordinate systems of planar entities: angles in the plane of a normal and conversions of
// points between world and object coordinates (the arbitrary-axis rule of drawing files).
#pragma once

#include "ge/OdGePoint3d.h"
#include "ge/OdGeVector3d.h"

namespace OdDbOcs
{
/// The unit vector at angle (radians, counter-clockwise from the OCS X axis of normal).
OdGeVector3d direction(const OdGeVector3d& normal, double angle);
/// The angle of vector's projection into the plane of normal, counter-clockwise from the OCS X
/// axis, in [0, 2pi).
double angle(const OdGeVector3d& normal, const OdGeVector3d& vector);
/// World coordinates of a point to object coordinates of normal, and back.
OdGePoint3d toOcs(const OdGeVector3d& normal, const OdGePoint3d& point);
OdGePoint3d toWcs(const OdGeVector3d& normal, const OdGePoint3d& point);
/// angle brought into [0, 2pi).
double normalizeAngle(double angle);
} // namespace OdDbOcs
