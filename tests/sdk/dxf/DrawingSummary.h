// Test helper: the drawing summary the ezdxf peer script prints (blocks by name, their entities in
// order with handle, layer and coordinates), made from a database of this library.
#pragma once

#include "db/OdDbBlockTable.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbObjectIterator.h"
#include "db/OdDbSymbolTableIterator.h"
#include "dxf/OdDbDxfUnknownEntity.h"
#include "entities/OdDb2dPolyline.h"
#include "entities/OdDb3PointAngularDimension.h"
#include "entities/OdDbFace.h"
#include "entities/OdDbLeader.h"
#include "entities/OdDbMInsertBlock.h"
#include "entities/OdDbSolid.h"
#include "entities/OdDbSpline.h"
#include "entities/OdDbAlignedDimension.h"
#include "entities/OdDbArc.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbCircle.h"
#include "entities/OdDbEllipse.h"
#include "entities/OdDbHatch.h"
#include "entities/OdDbLine.h"
#include "entities/OdDbMText.h"
#include "entities/OdDbMline.h"
#include "entities/OdDbPoint.h"
#include "entities/OdDbPolyline.h"
#include "entities/OdDbRotatedDimension.h"
#include "entities/OdDbText.h"
#include "ge/OdGe.h"
#include "ge/OdGePoint2d.h"
#include "rx/OdRxClass.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace dxftest
{
/// Marks a summary line of an entity kind this library keeps without modelling: only the line up to
/// here is compared with the peer's.
constexpr const char* kUnmodelled = " ...";

// Formats with six fixed decimals through std::to_chars, which ignores the locale. A tiny negative
// value such as -0.0000001 formats as "-0.000000" and is rewritten to "0.000000", so that a sign
// on zero never makes two summaries differ.
inline std::string num(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    std::string text(buffer, result.ptr);
    return text == "-0.000000" ? "0.000000" : text;
}

inline std::string pt(const OdGePoint3d& p)
{
    return num(p.x) + "," + num(p.y) + "," + num(p.z);
}

// Converts radians to degrees before formatting: OdaPI / 6 gives "30.000000".
inline std::string degrees(double radians)
{
    return num(radians * 180.0 / OdaPI);
}

inline std::string utf8(const OdString& text)
{
    return text.toUtf8();
}

/// Where a hatch edge starts in the sense it runs.
inline OdGePoint2d edgeStart(const OdDbHatchEdge& edge)
{
    // A line edge keeps its start point directly. A spline starts at its first control point, or
    // at the origin when it has none.
    if (edge.type == OdDbHatchEdge::kLine)
        return edge.start;
    if (edge.type == OdDbHatchEdge::kSpline)
        return edge.controlPoints.empty() ? OdGePoint2d() : edge.controlPoints.front();
    // Clockwise edges file their angles mirrored.
    const double angle = edge.counterClockwise ? edge.startAngle : -edge.startAngle;
    // For arcs and ellipses the edge's start field is the centre. An arc at radius 2 with angle 0
    // starts at centre + (2, 0).
    if (edge.type == OdDbHatchEdge::kCircArc)
        return edge.start + OdGeVector2d(std::cos(angle), std::sin(angle)) * edge.radius;
    // The angle is turned into an ellipse parameter. The minor axis is the major axis turned a
    // quarter turn and scaled by the edge's radius field. With major (2, 0), radius 0.5 and t =
    // π/2, the point is centre + (0, 1).
    const double t = OdDbHatchEdges::ellipseParam(edge, angle);
    const OdGeVector2d& major = edge.majorAxis;
    return edge.start + major * std::cos(t) + OdGeVector2d(-major.y, major.x) * (edge.radius * std::sin(t));
}

/// An edge loop as the peer prints it: "e", the edge types, ":" and the edges' starts.
inline std::string edgePath(const std::vector<OdDbHatchEdge>& edges)
{
    // Type digits are joined with no separator, while the starts are separated by ";". For
    // example, two edges give "e" + two digits + ":x1,y1;x2,y2".
    std::string types;
    std::string starts;
    for (const OdDbHatchEdge& edge : edges)
    {
        const OdGePoint2d start = edgeStart(edge);
        types += std::to_string(edge.type);
        starts += (starts.empty() ? "" : ";") + num(start.x) + "," + num(start.y);
    }
    return "e" + types + ":" + starts;
}

/// The summary line of one entity (see ezdxf_peer.py).
inline std::string describeEntity(const OdDbEntity* e, const std::string& dxfName)
{
    // Every line begins with the DXF name, "#" and the handle in its hex text, and the layer. Each
    // branch below appends that kind's own fields.
    std::string head = dxfName + " #" + utf8(e->getDbHandle().ascii()) + " layer=" + utf8(e->layer());
    if (const OdDbLine* line = OdDbLine::cast(e).get())
        return head + " " + pt(line->startPoint()) + " " + pt(line->endPoint());
    if (const OdDbPoint* point = OdDbPoint::cast(e).get())
        return head + " " + pt(point->position());
    if (const OdDbArc* arc = OdDbArc::cast(e).get())
        return head + " " + pt(arc->center()) + " r=" + num(arc->radius()) + " a=" + degrees(arc->startAngle()) + ".." +
               degrees(arc->endAngle());
    if (const OdDbCircle* circle = OdDbCircle::cast(e).get())
        return head + " " + pt(circle->center()) + " r=" + num(circle->radius());
    if (const OdDbEllipse* ellipse = OdDbEllipse::cast(e).get())
    {
        const OdGeVector3d axis = ellipse->majorAxis();
        return head + " " + pt(ellipse->center()) + " major=" + pt(OdGePoint3d(axis.x, axis.y, axis.z)) +
               " ratio=" + num(ellipse->radiusRatio()) + " p=" + num(ellipse->startParam()) + ".." +
               num(ellipse->endParam());
    }
    if (const OdDbPolyline* polyline = OdDbPolyline::cast(e).get())
    {
        std::string line = head + " closed=" + (polyline->isClosed() ? "1" : "0");
        // Each vertex is printed as x,y,bulge; a straight segment shows bulge 0.000000.
        for (unsigned i = 0; i < polyline->numVerts(); ++i)
        {
            OdGePoint2d p;
            polyline->getPointAt(i, p);
            line += " " + num(p.x) + "," + num(p.y) + "," + num(polyline->getBulgeAt(i));
        }
        return line;
    }
    // Tested ahead of OdDbText: an entity that matches both casts gets the form with the tag.
    if (const OdDbAttributeDefinition* definition = OdDbAttributeDefinition::cast(e).get())
        return head + " tag=" + utf8(definition->tag()) + " " + pt(definition->position()) + " '" +
               utf8(definition->textString()) + "'";
    if (const OdDbText* text = OdDbText::cast(e).get())
        return head + " " + pt(text->position()) + " h=" + num(text->height()) + " '" + utf8(text->textString()) + "'";
    if (const OdDbMText* mtext = OdDbMText::cast(e).get())
        return head + " " + pt(mtext->location()) + " h=" + num(mtext->textHeight()) + " '" + utf8(mtext->contents()) +
               "'";
    if (const OdDbHatch* hatch = OdDbHatch::cast(e).get())
    {
        std::string loops;
        for (int i = 0; i < hatch->numLoops(); ++i)
        {
            OdInt32 type = 0;
            OdGePoint2dArray vertices;
            OdGeDoubleArray bulges;
            hatch->getLoopAt(i, type, vertices, bulges);
            // A loop given by polyline vertices prints only its vertex count. A loop given by
            // edges prints its edge path instead.
            loops += (i ? " " : "") + (hatch->getLoopEdgesAt(i).empty() ? std::to_string(vertices.size())
                                                                          : edgePath(hatch->getLoopEdgesAt(i)));
        }
        return head + " pattern=" + utf8(hatch->patternName()) + " solid=" + (hatch->isSolidFill() ? "1" : "0") +
               " loops=" + std::to_string(hatch->numLoops()) + " [" + loops + "]";
    }
    if (const OdDbBlockReference* reference = OdDbBlockReference::cast(e).get())
    {
        // If the referenced block record cannot be opened, the name is printed as "?" instead of
        // failing.
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
        const OdGeScale3d scale = reference->scaleFactors();
        std::string attributes;
        for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step())
        {
            OdDbAttributePtr attribute = OdDbAttribute::cast(it->objectId().openObject());
            attributes += (attributes.empty() ? "" : " ") + utf8(attribute->tag()) + "='" +
                          utf8(attribute->textString()) + "'";
        }
        std::string grid;
        // The grid part appears only when there is more than one column or row. A 1x1 multiple
        // insert prints exactly like a plain reference.
        if (const OdDbMInsertBlock* grid_ = OdDbMInsertBlock::cast(e).get())
            if (grid_->columns() > 1 || grid_->rows() > 1)
                grid = " grid=" + std::to_string(grid_->columns()) + "x" + std::to_string(grid_->rows()) + " spacing=" +
                       num(grid_->columnSpacing()) + "," + num(grid_->rowSpacing());
        return head + " " + (block ? utf8(block->getName()) : std::string("?")) + " " + pt(reference->position()) +
               " s=" + num(scale.sx) + "," + num(scale.sy) + "," + num(scale.sz) +
               " rot=" + degrees(reference->rotation()) + grid + " attribs=[" + attributes + "]";
    }
    if (const OdDbDimension* dimension = OdDbDimension::cast(e).get())
    {
        // The dimension counts as having a block if either its block id or its block name is set.
        // The flag is printed as True/False to match the peer's output.
        const bool block = !dimension->dimBlockId().isNull() || !dimension->dimBlockName().isEmpty();
        std::string points;
        // Kind 0 stays for rotated dimensions and for any other dimension class; those other
        // classes get no points. Aligned dimensions are 1 and three-point angular dimensions are
        // 5. Rotated is tested before aligned, so a match with both reads as 0.
        int kind = 0;
        if (const OdDbRotatedDimension* rotated = OdDbRotatedDimension::cast(e).get())
            points = pt(rotated->xLine1Point()) + " " + pt(rotated->xLine2Point());
        else if (const OdDbAlignedDimension* aligned = OdDbAlignedDimension::cast(e).get())
        {
            kind = 1;
            points = pt(aligned->xLine1Point()) + " " + pt(aligned->xLine2Point());
        }
        else if (const OdDb3PointAngularDimension* angular = OdDb3PointAngularDimension::cast(e).get())
        {
            kind = 5;
            points = pt(angular->xLine1Point()) + " " + pt(angular->xLine2Point()) + " " + pt(angular->centerPoint()) +
                     " " + pt(angular->arcPoint());
        }
        return head + " type=" + std::to_string(kind) + " " + points + " block=" + (block ? "True" : "False");
    }
    if (const OdDbMline* mline = OdDbMline::cast(e).get())
    {
        std::string line = head + " style=" + utf8(mline->styleName());
        for (int i = 0; i < mline->numVertices(); ++i)
            line += " " + pt(mline->vertexAt(i));
        return line;
    }
    if (const OdDbSpline* spline = OdDbSpline::cast(e).get())
    {
        // The line ends in a space before the points. The control points are listed first, then
        // the fit points, all separated by single spaces.
        std::string line = head + " degree=" + std::to_string(spline->degree()) + " control=" +
                           std::to_string(spline->numControlPoints()) + " fit=" + std::to_string(spline->numFitPoints()) + " ";
        std::vector<std::string> points;
        for (int i = 0; i < spline->numControlPoints(); ++i)
            points.push_back(pt(spline->controlPointAt(i)));
        for (int i = 0; i < spline->numFitPoints(); ++i)
            points.push_back(pt(spline->fitPointAt(i)));
        for (std::size_t i = 0; i < points.size(); ++i)
            line += (i ? " " : "") + points[i];
        return line;
    }
    if (const OdDbFace* face = OdDbFace::cast(e).get())
        return head + " " + pt(face->getVertexAt(0)) + " " + pt(face->getVertexAt(1)) + " " + pt(face->getVertexAt(2)) +
               " " + pt(face->getVertexAt(3));
    if (const OdDbSolid* solid = OdDbSolid::cast(e).get())
    {
        // The file's (object) coordinates: the samples lie in the XY plane.
        std::string line = head;
        // Always prints four corners. The second pair of corners takes whatever getPointAt
        // reports, even for a three-cornered solid.
        for (int i = 0; i < 4; ++i)
        {
            OdGePoint3d corner;
            solid->getPointAt(i, corner);
            line += " " + pt(corner);
        }
        return line;
    }
    if (const OdDbVertexPolyline* polyline = OdDbVertexPolyline::cast(e).get())
    {
        std::string line = head + " vertices=" + std::to_string(polyline->numVertices()) + " ";
        for (unsigned int i = 0; i < polyline->numVertices(); ++i)
            line += (i ? " " : "") + pt(polyline->vertexAt(i).point) + "," + num(polyline->vertexAt(i).bulge);
        return line;
    }
    if (const OdDbLeader* leader = OdDbLeader::cast(e).get())
    {
        std::string line = head + " vertices=";
        for (int i = 0; i < leader->numVertices(); ++i)
            line += (i ? " " : "") + pt(leader->vertexAt(i));
        return line;
    }
    // For a kind that is not modelled, only the head is printed, followed by the marker that
    // sameSummaryLine recognises.
    return head + kUnmodelled;
}

/// The block part of the summary: "BLOCK name entities=n", then "  " and each entity's line.
inline std::vector<std::string> summaryOf(OdDbDatabase* db)
{
    // Collects the name and id of every block first, then sorts the pairs. The output is therefore
    // in name order whatever the table order is, while entities keep the block's own iteration
    // order.
    OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject());
    std::vector<std::pair<std::string, OdDbObjectId>> blocks;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecordId().openObject());
        blocks.emplace_back(utf8(block->getName()), it->getRecordId());
    }
    std::sort(blocks.begin(), blocks.end());
    std::vector<std::string> lines;
    for (const auto& entry : blocks)
    {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(entry.second.openObject());
        std::vector<std::string> entities;
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        {
            OdDbEntityPtr entity = it->entity();
            OdString name = entity->isA()->dxfName();
            // An entity kept as unknown reports the DXF name it was read with, not the name of its
            // class.
            if (const OdDbDxfUnknownEntity* unknown = OdDbDxfUnknownEntity::cast(entity).get())
                name = unknown->dxfName();
            entities.push_back("  " + describeEntity(entity, utf8(name)));
        }
        // The header carries the entity count, so a block that gains or loses an entity differs
        // here even if the lines would otherwise align.
        lines.push_back("BLOCK " + entry.first + " entities=" + std::to_string(entities.size()));
        lines.insert(lines.end(), entities.begin(), entities.end());
    }
    return lines;
}

/// Whether a line of ours says what the peer's line says (only the head for kinds kept unmodelled).
inline bool sameSummaryLine(const std::string& ours, const std::string& theirs)
{
    const std::string marker = kUnmodelled;
    // The size check keeps a line that is nothing but the marker from matching.
    if (ours.size() > marker.size() && ours.compare(ours.size() - marker.size(), marker.size(), marker) == 0)
    {
        const std::string head = ours.substr(0, ours.size() - marker.size());
        // The peer's line matches if it equals the head or continues it after a space. For
        // example, "X #A layer=0 ..." matches "X #A layer=0 1,2" but not "X #A layer=00".
        return theirs == head || theirs.rfind(head + " ", 0) == 0;
    }
    return ours == theirs;
}
} // namespace dxftest
