// The sample office plan, with a customizable door.
#include "McDemoDrawing.h"

#include "McBlockGraphSummary.h"
#include "McDemoBuilder.h"

#include "database/FxCustBlockAlignmentGrip.h"
#include "database/FxCustBlockAlignmentParameter.h"
#include "database/FxCustBlockBaseGrip.h"
#include "database/FxCustBlockBasePointParameter.h"
#include "database/FxDbCustBlockGraph.h"

namespace
{
// A quarter turn in radians; every rotation and arc angle in this file is built from it, so
// kHalfTurn is a half turn and 2 * kHalfTurn a full one.
constexpr double kQuarterTurn = 1.57079632679489661923;
constexpr double kHalfTurn = 2 * kQuarterTurn;

// Palette colours.
constexpr OdUInt16 kRed = 1;
constexpr OdUInt16 kOrange = 30;
constexpr OdUInt16 kGreen = 3;
constexpr OdUInt16 kCyan = 4;
constexpr OdUInt16 kBlue = 5;
constexpr OdUInt16 kMagenta = 6;
constexpr OdUInt16 kGrey = 8;
constexpr OdUInt16 kBrown = 34;

// Puts a placement on the z = 0 plane; rotation defaults to none and scale to OdGeScale3d's
// default, so at(6, 8) is a plain insertion at (6, 8).
McPlacement at(double x, double y, double rotation = 0.0, OdGeScale3d scale = OdGeScale3d())
{
    return McPlacement{OdGePoint3d(x, y, 0.0), rotation, scale};
}

// Lists the four corners starting at (x0, y0) and running along x first; closing the outline is
// left to the caller, as with the true flag passed to polyline. rectangle(-8, -4, 8, 4) gives a 16
// by 8 outline centred on the origin.
std::vector<OdGePoint2d> rectangle(double x0, double y0, double x1, double y1)
{
    return {OdGePoint2d(x0, y0), OdGePoint2d(x1, y0), OdGePoint2d(x1, y1), OdGePoint2d(x0, y1)};
}
} // namespace

// Blocks are defined before anything is inserted, because placeFurniture refers to them only by
// name; the database returned is the builder's own.
OdDbDatabasePtr McDemoDrawing::build()
{
    McDemoBuilder builder;
    defineBlocks(builder);
    drawRoom(builder);
    placeFurniture(builder);
    return builder.database();
}

// Every block has its base point at the origin, so an insertion point is where the block's local
// (0, 0) lands.
void McDemoDrawing::defineBlocks(McDemoBuilder& builder)
{
    using B = McDemoBuilder;
    builder.defineBlock(L"DESK", OdGePoint3d::kOrigin,
                        {B::polyline(rectangle(-8, -4, 8, 4), true),
                         B::line(OdGePoint2d(-8, 2.5), OdGePoint2d(8, 2.5)),
                         B::attributeDefinition(L"NAME", L"Who sits here", L"free", OdGePoint2d(-6.5, -1.5), 2.0,
                                                kBrown)});
    // The chair's arc runs from a half turn to a full turn around (0, -1) with radius 3, which is
    // the lower half circle through (-3, -1), (0, -4) and (3, -1).
    builder.defineBlock(L"CHAIR", OdGePoint3d::kOrigin,
                        {B::polyline(rectangle(-2.5, -2.0, 2.5, 2.5), true),
                         B::arc(OdGePoint2d(0, -1.0), 3.0, kHalfTurn, 2 * kHalfTurn)});
    // The door's id is kept only so that customizeDoor can attach a graph to this block right
    // after it is defined. The leaf runs from the hinge at (0, 0) to (0, 9), and the swing arc of
    // radius 9 goes from (9, 0) to (0, 9).
    const OdDbObjectId door = builder.defineBlock(L"DOOR", OdGePoint3d::kOrigin,
                                                  {B::line(OdGePoint2d(0, 0), OdGePoint2d(0, 9)),
                                                   B::arc(OdGePoint2d(0, 0), 9.0, 0.0, kQuarterTurn, kGrey)});
    customizeDoor(builder.database(), door);
    builder.defineBlock(L"TAG", OdGePoint3d::kOrigin,
                        {B::circle(OdGePoint2d(0, 0), 3.0),
                         B::attributeDefinition(L"NUMBER", L"Room number", L"000", OdGePoint2d(-2.2, -0.8), 1.6)});
    // Eight points at about radius 2 make a filled green octagon, with a ring of radius 3 around
    // it.
    builder.defineBlock(L"PLANT", OdGePoint3d::kOrigin,
                        {B::solidHatch({OdGePoint2d(2, 0), OdGePoint2d(1.4, 1.4), OdGePoint2d(0, 2),
                                        OdGePoint2d(-1.4, 1.4), OdGePoint2d(-2, 0), OdGePoint2d(-1.4, -1.4),
                                        OdGePoint2d(0, -2), OdGePoint2d(1.4, -1.4)},
                                       kGreen),
                         B::circle(OdGePoint2d(0, 0), 3.0)});
}

// The module classes are registered before any graph object is created. The graph is added to the
// database and bound to the door block before its nodes are appended.
void McDemoDrawing::customizeDoor(OdDbDatabase* database, const OdDbObjectId& doorId)
{
    McBlockGraphSummary::registerModuleClasses();
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
    database->addOdDbObject(graph);
    graph->SetBlockDefinitionId(doorId);
    // Appends the grip, places it at the parameter's point 0, then stores the grip's element id in
    // the parameter's grip slot 0. The grip is appended before its id is read.
    const auto withGrip = [&graph](CFxCustBlockParameter* parameter, const CFxCustBlockGripPtr& grip) {
        graph->AppendNode(grip);
        grip->SetDefindedPosition(parameter->GetDefinedPosition(0));
        parameter->SetGrip(0, grip->GetElementId());
    };
    // The hinge is the base point; the alignment runs along the wall, its grip facing into the room.
    CFxCustBlockBasePointParameterPtr hinge = CFxCustBlockBasePointParameter::createObject();
    graph->AppendNode(hinge);
    withGrip(hinge, CFxCustBlockBaseGrip::createObject());
    CFxCustBlockAlignmentParameterPtr wall = CFxCustBlockAlignmentParameter::createObject();
    graph->AppendNode(wall);
    // Point 1 lies 9 units along +x from the hinge, which is where the swing arc starts, so the
    // alignment follows the wall.
    wall->SetDefinedPosition(1, OdGePoint3d(9, 0, 0));
    withGrip(wall, CFxCustBlockAlignmentGrip::createObject());
}

// The openings are x 10 to 19 and x 101 to 110 along y = 0. Each is 9 wide, matching the door
// leaf.
void McDemoDrawing::drawRoom(McDemoBuilder& builder)
{
    using B = McDemoBuilder;
    // The outline leaves the two door openings free.
    builder.addToModelSpace(B::line(OdGePoint2d(19, 0), OdGePoint2d(101, 0), 7).get());
    builder.addToModelSpace(B::polyline({OdGePoint2d(110, 0), OdGePoint2d(120, 0), OdGePoint2d(120, 80),
                                         OdGePoint2d(0, 80), OdGePoint2d(0, 0), OdGePoint2d(10, 0)},
                                        false, 7)
                                .get());
    // A partition stub hangs from the top wall at x = 60, from y = 80 down to y = 62.
    builder.addToModelSpace(B::line(OdGePoint2d(60, 80), OdGePoint2d(60, 62), kGrey).get());
    // The title sits 10 units below the room's bottom wall.
    builder.addToModelSpace(B::text(OdGePoint2d(0, -10), 4.0, L"Morphcell demo: office plan", kBlue).get());
}

void McDemoDrawing::placeFurniture(McDemoBuilder& builder)
{
    // Each desk's chair is placed at the matching offset, scale and rotation. The 1.25-scaled desk
    // at (90, 55) gets its chair at (90, 45), 10 below rather than 8. The third desk passes no
    // attribute values.
    builder.insert(L"DESK", at(25, 55), {{L"NAME", L"Ada"}}, kBlue);
    builder.insert(L"DESK", at(90, 55, 0.0, OdGeScale3d(1.25, 1.25, 1.0)), {{L"NAME", L"Grace"}}, kBlue);
    builder.insert(L"DESK", at(100, 22, kQuarterTurn), {}, kCyan);

    builder.insert(L"CHAIR", at(25, 47), {}, kRed);
    builder.insert(L"CHAIR", at(90, 45, 0.0, OdGeScale3d(1.25, 1.25, 1.0)), {}, kRed);
    builder.insert(L"CHAIR", at(108, 22, kQuarterTurn), {}, kRed);
    builder.insert(L"CHAIR", at(45, 25, kHalfTurn), {}, kMagenta);

    // At (10, 0) the leaf stands at x = 10 and the arc reaches (19, 0), filling the left opening.
    // The mirrored door at (110, 0) with x scale -1 reaches (101, 0), filling the right one.
    builder.insert(L"DOOR", at(10, 0), {}, kOrange);
    // The second door is the first one mirrored: it opens the other way.
    builder.insert(L"DOOR", at(110, 0, 0.0, OdGeScale3d(-1.0, 1.0, 1.0)), {}, kOrange);

    builder.insert(L"TAG", at(66, 72), {{L"NUMBER", L"101"}}, kCyan);
    // At 1.5 scale the tag's circle has radius 4.5, so around (6, 72) it spans x 1.5 to 10.5 and
    // stays inside the walls.
    builder.insert(L"TAG", at(6, 72, 0.0, OdGeScale3d(1.5, 1.5, 1.0)), {{L"NUMBER", L"102"}}, kCyan);

    builder.insert(L"PLANT", at(6, 8));
    // At 1.5 scale the plant's ring reaches (118.5, 78.5), just inside the 120 by 80 room.
    builder.insert(L"PLANT", at(114, 74, 0.0, OdGeScale3d(1.5, 1.5, 1.0)));
}
