// Shared arithmetic of planar entities (object coordinate systems, transformed normals) and the
// item loop of their DXF subclasses. An implementation helper of the entity classes.
#pragma once

#include "db/OdDbDxfFiler.h"
#include "ge/OdGeMatrix3d.h"
#include "ge/OdGePoint2d.h"
#include "db/OdDbEntity.h"

namespace OdDbEntityGeometry
{
/// The X axis of the object coordinate system of normal (arbitrary-axis rule).
OdGeVector3d ocsXAxis(const OdGeVector3d& normal);
/// The Y axis of the object coordinate system of normal.
OdGeVector3d ocsYAxis(const OdGeVector3d& normal);
/// The angle of direction about normal from the object coordinate system's X axis, in [0, 2*pi).
double ocsAngle(const OdGeVector3d& normal, const OdGeVector3d& direction);
/// The unit vector at angle about normal from the object coordinate system's X axis.
OdGeVector3d ocsDirection(const OdGeVector3d& normal, double angle);
/// World point of a point given in the object coordinate system of normal.
OdGePoint3d ocsToWorld(const OdGeVector3d& normal, const OdGePoint3d& ocsPoint);
OdGePoint3d worldToOcs(const OdGeVector3d& normal, const OdGePoint3d& worldPoint);

/// The unit normal of the image of the plane of normal under m. It points along the image of the
/// normal for similarities; a mirroring (det < 0) thus reverses the sense in which curves of the
/// plane turn about their normal (arc angles and polyline bulges flip). Zero when the plane
/// collapses.
OdGeVector3d transformedNormal(const OdGeMatrix3d& m, const OdGeVector3d& normal);
/// Whether m maps the plane of normal onto its image by a similarity (no shear, equal scales).
bool isPlaneSimilarity(const OdGeMatrix3d& m, const OdGeVector3d& normal);
/// The factor by which m scales lengths in the plane of normal (square root of the area ratio).
double planeScale(const OdGeMatrix3d& m, const OdGeVector3d& normal);
/// The length of the image of the unit normal (for thicknesses along the normal).
double normalScale(const OdGeMatrix3d& m, const OdGeVector3d& normal);

/// Appends to entitySet a line with source's properties for each visible edge of the closed chain
/// of four corners (edge i from corner i to the next) that has a length.
void appendEdgeLines(const OdDbEntity* source, const OdGePoint3d (&corners)[4], const bool (&visible)[4],
                     OdRxObjectPtrArray& entitySet);

/// True for the codes that end a subclass's items: the next subclass marker, extended data, or the
/// end of the object.
inline bool endsSubclass(int code)
{
    return code < 0 || code == 100 || code >= 1000;
}

/// Reads the items of the current subclass: read(code) takes each item up to the next subclass
/// marker, extended data or the end of the object (left unread). Items read does not know are
/// skipped, so that newer writers' additions do not stop a reader.
template <class Read> void readSubclassItems(OdDbDxfFiler* filer, Read&& read)
{
    while (!filer->atEOF())
    {
        const int code = filer->nextItem();
        if (endsSubclass(code))
        {
            if (code >= 0)
                filer->pushBackItem();
            return;
        }
        read(code);
    }
}
} // namespace OdDbEntityGeometry
