// The grip editor driver over a registered grip-points extension: grips with their callbacks
// (hover, pick with context flags, tooltips, dimension data, menus, drawing), drags as commands that
// command-stack reactors hear, and the end or abort of the grip operation.
#include "db/OdDbDatabase.h"
#include "ed/OdEdCommandStack.h"
#include "ed/OdEdGripEditor.h"
#include "entities/OdDbAlignedDimension.h"
#include "entities/OdDbCircle.h"
#include "entities/OdDbDimData.h"
#include "entities/OdDbLine.h"
#include "gi/OdGiRecordingViewportDraw.h"
#include "rx/OdRxClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Strings = std::vector<std::string>;

// One log shared by the plain-function grip callbacks, which cannot capture test state, and by the
// command reactor, so grip calls and command events land in one order; it is static and outlives
// each test.
Strings& callLog()
{
    static Strings log;
    return log;
}

/// What the extension hands over as grip application data: which end of the line.
struct EndGrip
{
    int end; // 0 start, 1 end
};

// Every grip this file makes carries an EndGrip as application data; this turns it into end0 or
// end1 for the log.
std::string nameOf(OdDbGripData* grip)
{
    return std::string("end") + std::to_string(static_cast<EndGrip*>(grip->appData())->end);
}

// Logs the flags the editor passes on a pick; refusing with eGripOpFailure under kMultiHotGrip is
// how a second picked grip can stay cold.
OdResult hotGrip(OdDbGripData* grip, OdDbStub*, int flags)
{
    callLog().push_back("hot " + nameOf(grip) + " flags " + std::to_string(flags));
    // Like a flip grip: refused while several grips are hot.
    return (flags & OdDbGripOperations::kMultiHotGrip) ? eGripOpFailure : eOk;
}

OdResult hover(OdDbGripData* grip, OdDbStub*, int)
{
    callLog().push_back("hover " + nameOf(grip));
    return eOk;
}

// Called for each grip when the operation finishes (the tests expect 1 after end and 2 when the
// editor is dropped); it frees the EndGrip allocated in getGripPoints and clears the pointer so no
// later call reads freed memory.
void opStatus(OdDbGripData* grip, OdDbStub*, OdDbGripOperations::GripStatus status)
{
    callLog().push_back("status " + nameOf(grip) + " " + std::to_string(status));
    delete static_cast<EndGrip*>(grip->appData());
    grip->setAppData(nullptr);
}

// The text is kept in a static so the returned pointer stays valid after the call; each call
// overwrites the text of the previous one.
const wchar_t* toolTip(OdDbGripData* grip)
{
    static std::wstring text;
    text = static_cast<EndGrip*>(grip->appData())->end == 0 ? L"Start" : L"End";
    return text.c_str();
}

// Serves both hover and hot-grip dimensions: it reopens the line through the entity stub and adds
// one aligned dimension spanning its two ends, owned by that line.
void dimensions(OdDbGripData*, OdDbStub* entity, double, OdDbDimDataPtrArray& data)
{
    OdDbLinePtr line = OdDbLine::cast(OdDbObjectId(entity).openObject());
    OdDbAlignedDimensionPtr dimension = OdDbAlignedDimension::createObject();
    dimension->setXLine1Point(line->startPoint());
    dimension->setXLine2Point(line->endPoint());
    OdDbDimData* one = new OdDbDimData(dimension, nullptr, OdDbDimData::kDimEditable | OdDbDimData::kDimResultantLength);
    one->setOwnerId(entity);
    data.append(one);
}

// Grip figures keep their screen size: the radius is the grip size in pixels over the pixel density.
void viewportDraw(OdDbGripData* grip, OdGiViewportDraw* draw, OdDbStub*, OdDbGripOperations::DrawType type,
                  OdGePoint3d* imagePoint, int gripSize)
{
    OdGePoint2d density;
    // density is pixels per drawing unit along x and y at the grip point; dividing by the smaller
    // gives the larger radius, e.g. gripSize 5 with 10 and 20 pixels per unit gives 5 / 10 = 0.5.
    draw->viewport().getNumPixelsInUnitSquare(grip->gripPoint(), density);
    // Warm grips draw in color 5 and every other draw type in color 2.
    draw->subEntityTraits().setColor(type == OdDbGripOperations::kWarmGrip ? 5 : 2);
    draw->subEntityTraits().setFillType(kOdGiFillAlways);
    // With an image point the circle goes there instead of at the grip, which is how a dragged
    // grip's image appears at its offset.
    draw->geometry().circle(imagePoint ? *imagePoint : grip->gripPoint(), gripSize / std::min(density.x, density.y),
                            draw->viewport().viewDir());
}

// Written by the menu handler so a test can see which item index the editor passed on.
unsigned int g_chosenItem = 0;
void chooseItem(unsigned int item)
{
    g_chosenItem = item;
}

// Logs how many hot grips and entities the editor hands over, then answers a menu name, a menu
// object and the handler the editor calls when an item is chosen.
OdResult rightClick(const OdDbGripDataPtrArray& hotGrips, const OdDbStubPtrArray& entities, OdString& menuName,
                    OdRxObjectPtr& menu, OdDbGripData::ContextMenuItemIndexPtr& handler)
{
    callLog().push_back("menu for " + std::to_string(hotGrips.size()) + " grips of " +
                        std::to_string(entities.size()) + " entities");
    menuName = L"Ends";
    menu = OdDbLine::createObject(); // any object stands for the host's menu here
    handler = chooseItem;
    return eOk;
}

/// Grips of lines: one per end, with every callback; moving them moves the ends.
class LineGripsPE : public OdStaticRxObject<OdDbGripPointsPE>
{
public:
    // Any answer other than eOk is returned from moveGripPointsAt before the line is touched, so a
    // test can make a drag fail with the line unchanged.
    OdResult moveAnswer = eOk;
    // When set, a null entry follows each grip, so selection must skip empty slots.
    bool leaveAHole = false;

    OdResult getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double, int, const OdGeVector3d&,
                           int) const override
    {
        const OdDbLine* line = static_cast<const OdDbLine*>(entity);
        const OdGePoint3d ends[] = {line->startPoint(), line->endPoint()};
        for (int end = 0; end < 2; ++end)
        {
            // Each grip gets its own EndGrip, freed later by opStatus, and carries the line's
            // class as the class of its application data.
            OdDbGripData* grip = new OdDbGripData(ends[end], new EndGrip{end}, OdDbLine::desc(), hotGrip, hover, opStatus);
            grip->setToolTipFunc(toolTip);
            grip->setHoverDimensionFunc(dimensions);
            grip->setHotGripDimensionFunc(dimensions);
            grip->setViewportDraw(viewportDraw);
            grip->setRtClk(rightClick);
            // The editor is expected to report these flags unchanged, as 5 in
            // SelectionAsksTheExtensionOrTheEntity.
            grip->setBitFlags(OdDbGripData::kSkipWhenShared | OdDbGripData::kDisableModeKeywords);
            grips.append(grip);
            if (leaveAHole)
                grips.append(nullptr);
        }
        return eOk;
    }
    // This and the other overloads answer eNotApplicable, so the editor must work through grip
    // data and application data.
    OdResult getGripPoints(const OdDbEntity*, OdGePoint3dArray&) const override { return eNotApplicable; }
    OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& appData, const OdGeVector3d& offset,
                              int) override
    {
        if (moveAnswer != eOk)
            return moveAnswer;
        OdDbLine* line = static_cast<OdDbLine*>(entity);
        // appData holds one entry per hot grip of this line; each moves its own end by the full
        // offset, e.g. end 1 at (10,0,0) with offset (0,2,0) goes to (10,2,0).
        for (void* data : appData)
        {
            if (static_cast<EndGrip*>(data)->end == 0)
                line->setStartPoint(line->startPoint() + offset);
            else
                line->setEndPoint(line->endPoint() + offset);
        }
        return eOk;
    }
    OdResult moveGripPointsAt(OdDbEntity*, const OdArray<int>&, const OdGeVector3d&) override { return eNotApplicable; }
    OdResult getStretchPoints(const OdDbEntity*, OdGePoint3dArray&) const override { return eNotApplicable; }
    OdResult moveStretchPointsAt(OdDbEntity*, const OdArray<int>&, const OdGeVector3d&) override
    {
        return eNotApplicable;
    }
    OdResult getOsnapPoints(const OdDbEntity*, OdDb::OsnapMode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                            const OdGeMatrix3d&, OdGePoint3dArray&) const override
    {
        return eNotApplicable;
    }
    OdResult getOsnapPoints(const OdDbEntity*, OdDb::OsnapMode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                            const OdGeMatrix3d&, OdGePoint3dArray&, const OdGeMatrix3d&) const override
    {
        return eNotApplicable;
    }
    OdResult getGripPointsAtSubentPath(const OdDbEntity*, const OdDbFullSubentPath&, OdDbGripDataPtrArray&, double, int,
                                       const OdGeVector3d&, OdUInt32) const override
    {
        return eNotApplicable;
    }
    OdResult moveGripPointsAtSubentPaths(OdDbEntity*, const OdDbFullSubentPathArray&, const OdDbVoidPtrArray&,
                                         const OdGeVector3d&, OdUInt32) override
    {
        return eNotApplicable;
    }
};

// Writes to the same log as the grip callbacks and keeps the last context, so tests can check what
// grip drags pass to the command stack.
class CommandRecorder : public OdStaticRxObject<OdEdCommandStackReactor>
{
public:
    OdEdCommandContext* lastContext = nullptr;
    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override { hear("start", command, context); }
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override { hear("ended", command, context); }
    void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override
    {
        hear("cancelled", command, context);
    }
    void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override { hear("failed", command, context); }

private:
    void hear(const std::string& what, OdEdCommand* command, OdEdCommandContext* context)
    {
        callLog().push_back(what + " " + command->globalName().toUtf8());
        lastContext = context;
    }
};

// Each test gets a database with one line from (0,0,0) to (10,0,0), the extension attached to
// OdDbLine and the recorder listening; the destructor detaches both because the class registry and
// command stack are global.
struct GripEditorTest : ::testing::Test
{
    // db must stay declared before line, whose initializer adds an entity to it.
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    LineGripsPE pe;
    CommandRecorder commands;
    OdEdCommandContextPtr context = OdRxObjectImpl<OdEdCommandContext>::createObject();
    OdDbObjectId line = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));

    GripEditorTest()
    {
        // Cleared here because the static log still holds the previous test's calls.
        callLog().clear();
        OdDbLine::desc()->addX(OdDbGripPointsPE::desc(), &pe);
        odedRegCmds()->addReactor(&commands);
    }
    ~GripEditorTest() override
    {
        odedRegCmds()->removeReactor(&commands);
        OdDbLine::desc()->delX(OdDbGripPointsPE::desc());
    }

    OdDbObjectId addLine(const OdGePoint3d& start, const OdGePoint3d& end)
    {
        OdDbLinePtr entity = OdDbLine::createObject();
        entity->setStartPoint(start);
        entity->setEndPoint(end);
        return db->addOdDbObject(entity);
    }
    OdDbLinePtr openLine(const OdDbObjectId& id) const { return OdDbLine::cast(id.openObject()); }
};

TEST_F(GripEditorTest, SelectionAsksTheExtensionOrTheEntity)
{
    // No grip extension is attached to circles, so the circle's grips must come from the entity's
    // own getGripPoints.
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(2.0);
    const OdDbObjectId circleId = db->addOdDbObject(circle);
    circle.release();
    pe.leaveAHole = true;

    OdEdGripEditor editor(context);
    // The null id in the list is expected not to make selection fail.
    EXPECT_EQ(editor.select({line, circleId, OdDbObjectId()}), eOk);
    OdGePoint3dArray circlePoints;
    OdDbEntityPtr(circleId.openObject())->getGripPoints(circlePoints);
    // Two line grips plus one per circle point; the null entries from leaveAHole add nothing.
    ASSERT_EQ(editor.grips().size(), 2 + circlePoints.size());
    EXPECT_EQ(editor.grips()[1].data->gripPoint(), OdGePoint3d(10, 0, 0));
    // Extension grips carry index -1, while entity points carry their position in the entity's
    // point list and have no hot-grip function.
    EXPECT_EQ(editor.grips()[1].pointIndex, -1);
    EXPECT_EQ(editor.grips()[1].data->appDataOdRxClass(), OdDbLine::desc());
    EXPECT_EQ(editor.grips()[1].data->bitFlags(), 5u);
    EXPECT_EQ(editor.grips()[2].entity, circleId);
    EXPECT_EQ(editor.grips()[2].pointIndex, 0);
    EXPECT_EQ(editor.grips()[2].data->gripPoint(), circlePoints[0]);
    EXPECT_EQ(editor.grips()[2].data->hotGripFunc(), nullptr);
    // An index past the last grip throws.
    EXPECT_THROW(editor.hover(99), OdError);
}

TEST_F(GripEditorTest, PickingPassesContextFlags)
{
    // A second line shares the first one's end point.
    const OdDbObjectId other = addLine(OdGePoint3d(10, 0, 0), OdGePoint3d(10, 5, 0));
    struct Case
    {
        std::vector<std::size_t> picks;
        Strings expected;
        std::vector<bool> hot; // per grip after the picks
    };
    // Grips are numbered line end0, end1, then other end0, end1, so grips 1 and 2 share a point;
    // picking grip 1 passes flags 1, and picking grip 3 while grip 0 is hot passes flags 2, after
    // which grip 3 is expected to stay cold.
    const Case cases[] = {
        {{0}, {"hot end0 flags 0"}, {true, false, false, false}},
        {{1}, {"hot end1 flags 1"}, {false, true, false, false}},
        {{0, 3}, {"hot end0 flags 0", "hot end1 flags 2"}, {true, false, false, false}},
    };
    for (const Case& one : cases)
    {
        SCOPED_TRACE(one.expected.back());
        // A fresh editor per case, so no grip stays hot from the case before.
        OdEdGripEditor editor(context);
        editor.select({line, other});
        // Cleared after select so only the pick callbacks are compared.
        callLog().clear();
        for (std::size_t pick : one.picks)
            editor.pick(pick);
        EXPECT_EQ(callLog(), one.expected);
        for (std::size_t i = 0; i < one.hot.size(); ++i)
            EXPECT_EQ(editor.grips()[i].hot, one.hot[i]) << i;
    }
}

TEST_F(GripEditorTest, DragStepsRunAsCommandsAndMoveTheHotGrips)
{
    OdEdGripEditor editor(context);
    editor.select({line});
    // Grip 1 is the line's end at (10,0,0).
    editor.hover(1);
    editor.pick(1);
    callLog().clear();
    // Each drag step runs as its own GRIP_STRETCH command and the steps add up: (10,0,0) + (0,2,0)
    // + (1,0,0) = (11,2,0), while the start grip stays put.
    EXPECT_EQ(editor.drag(OdGeVector3d(0, 2, 0)), eOk);
    EXPECT_EQ(editor.drag(OdGeVector3d(1, 0, 0)), eOk);
    EXPECT_EQ(callLog(), (Strings{"start GRIP_STRETCH", "ended GRIP_STRETCH", "start GRIP_STRETCH", "ended GRIP_STRETCH"}));
    EXPECT_EQ(commands.lastContext, context.get());
    EXPECT_EQ(openLine(line)->endPoint(), OdGePoint3d(11, 2, 0));
    EXPECT_EQ(openLine(line)->startPoint(), OdGePoint3d(0, 0, 0));
    // The editor moves the hot grip's point along with the entity.
    EXPECT_EQ(editor.grips()[1].data->gripPoint(), OdGePoint3d(11, 2, 0));

    callLog().clear();
    // A refused move reaches the reactors as failed and is returned from drag, and the line keeps
    // its end.
    pe.moveAnswer = eInvalidInput;
    EXPECT_EQ(editor.drag(OdGeVector3d(1, 0, 0)), eInvalidInput);
    EXPECT_EQ(callLog(), (Strings{"start GRIP_STRETCH", "failed GRIP_STRETCH"}));
    EXPECT_EQ(openLine(line)->endPoint(), OdGePoint3d(11, 2, 0));

    callLog().clear();
    // Ending reports status 1 to each grip in grip order and empties the grip list.
    editor.end();
    EXPECT_EQ(callLog(), (Strings{"status end0 1", "status end1 1"}));
    EXPECT_TRUE(editor.grips().empty());
}

TEST_F(GripEditorTest, AnAbandonedOperationIsAborted)
{
    {
        OdEdGripEditor editor(context);
        editor.select({line});
        callLog().clear();
    }
    // Destroying the editor without end reports status 2 to each grip.
    EXPECT_EQ(callLog(), (Strings{"status end0 2", "status end1 2"}));
}

TEST_F(GripEditorTest, TooltipsDimensionsAndMenus)
{
    OdEdGripEditor editor(context);
    editor.select({line});
    EXPECT_EQ(std::wstring(editor.toolTip(0)), L"Start");
    EXPECT_EQ(std::wstring(editor.toolTip(1)), L"End");

    for (bool hot : {false, true})
    {
        // Hover (false) and hot (true) both reach the dimensions callback; the caller owns what
        // comes back.
        std::vector<std::unique_ptr<OdDbDimData>> dims = editor.dimensions(1, hot);
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_TRUE(dims[0]->hasDimension());
        EXPECT_EQ(dims[0]->bitFlags(), 33u);
        EXPECT_EQ(dims[0]->ownerId(), line);
        EXPECT_TRUE(OdDbAlignedDimension::cast(dims[0]->dimension())->xLine2Point().isEqualTo(OdGePoint3d(10, 0, 0)));
    }

    OdString name;
    OdRxObjectPtr menu;
    // With no hot grip there is nothing to ask for a menu, and the rightClick callback is not
    // called.
    EXPECT_EQ(editor.rightClick(name, menu), eNotApplicable);
    editor.pick(0);
    callLog().clear();
    EXPECT_EQ(editor.rightClick(name, menu), eOk);
    EXPECT_EQ(callLog(), Strings{"menu for 1 grips of 1 entities"});
    EXPECT_EQ(name, OdString(L"Ends"));
    EXPECT_FALSE(menu.isNull());
    g_chosenItem = 0;
    // The editor passes the chosen index to the handler that rightClick answered.
    editor.chooseMenuItem(2);
    EXPECT_EQ(g_chosenItem, 2u);
}

TEST_F(GripEditorTest, GripsDrawThroughTheirCallbacksInScreenSize)
{
    OdEdGripEditor editor(context);
    editor.select({line});
    editor.pick(1);
    OdGiRecordingViewportDraw draw;
    // 10 pixels per unit in x and 20 in y; the grip radius uses the smaller one.
    draw.setPixelsPerUnit(10.0, 20.0);
    const OdGeVector3d offset(0, 3, 0);
    // The offset places the hot grip's drag image.
    editor.draw(&draw, &offset);

    using Kind = OdGiRecordingViewportDraw::Primitive::Kind;
    // One circle per grip plus the drag image of the single hot grip.
    ASSERT_EQ(draw.count(Kind::kCircle), 3u);
    const auto& p = draw.primitives();
    EXPECT_EQ(p[0].center, OdGePoint3d(0, 0, 0));
    EXPECT_EQ(p[0].traits.color.colorIndex(), 5);
    EXPECT_EQ(p[1].center, OdGePoint3d(10, 0, 0));
    EXPECT_EQ(p[1].traits.color.colorIndex(), 2);
    EXPECT_EQ(p[2].center, OdGePoint3d(10, 3, 0)); // the drag image
    EXPECT_DOUBLE_EQ(p[0].radius, 0.5);            // 5 pixels at 10 pixels per unit
    EXPECT_EQ(p[0].traits.fillType, kOdGiFillAlways);
    EXPECT_EQ(p[0].normal, OdGeVector3d::kZAxis);
}
} // namespace
