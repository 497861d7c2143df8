// Entity display properties survive copying, and grip/stretch calls prefer the class's grip protocol.
#include "db/OdDbEntity.h"
#include "db/OdDbEntityImpl.h"
#include "ge/OdGeMatrix3d.h"
#include "grip/OdDbGripPointsPE.h"
#include "rx/OdRxClass.h"

#include <gtest/gtest.h>

namespace entitytest
{
// A minimal entity whose only behaviour of its own is one grip point at (1, 2, 3), so a test can
// tell its answers from those of a registered protocol.
class Marker : public OdDbEntity
{
    OD_RX_DECLARE_MEMBERS(Marker);

public:
    Marker() : OdDbEntity(new OdDbEntityImpl) {}

protected:
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override
    {
        points.append(OdGePoint3d(1, 2, 3));
        return eOk;
    }
};

// Registers Marker with a creation function that returns a new Marker. SetUp and TearDown call
// rxInit and rxUninit, so each test registers the class again.
OD_RX_DEFINE_MEMBERS_EX(Marker, OdDbEntity, []() -> OdRxObjectPtr { return OdRxObjectPtr(new Marker, kOdRxObjAttach); },
                        0, 0, 0, OdString(), OdString(), 0)

// Answers stretch points of its own; the remaining operations are not used by the test.
class StretchProtocol : public OdDbGripPointsPE
{
public:
    OdResult getGripPoints(const OdDbEntity*, OdDbGripDataPtrArray&, double, int, const OdGeVector3d&, int) const override
    {
        return eNotApplicable;
    }
    OdResult getGripPoints(const OdDbEntity*, OdGePoint3dArray&) const override { return eNotApplicable; }
    OdResult moveGripPointsAt(OdDbEntity*, const OdDbVoidPtrArray&, const OdGeVector3d&, int) override
    {
        return eNotApplicable;
    }
    OdResult moveGripPointsAt(OdDbEntity*, const OdArray<int>&, const OdGeVector3d&) override { return eNotApplicable; }
    // The only operation that answers a point, (9, 9, 9), which is different from Marker's own
    // grip point.
    OdResult getStretchPoints(const OdDbEntity*, OdGePoint3dArray& points) const override
    {
        points.append(OdGePoint3d(9, 9, 9));
        return eOk;
    }
    OdResult moveStretchPointsAt(OdDbEntity*, const OdArray<int>&, const OdGeVector3d&) override { return eOk; }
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
    OdResult getGripPointsAtSubentPath(const OdDbEntity*, const OdDbFullSubentPath&, OdDbGripDataPtrArray&, double,
                                       int, const OdGeVector3d&, OdUInt32) const override
    {
        return eNotApplicable;
    }
    OdResult moveGripPointsAtSubentPaths(OdDbEntity*, const OdDbFullSubentPathArray&, const OdDbVoidPtrArray&,
                                         const OdGeVector3d&, OdUInt32) override
    {
        return eNotApplicable;
    }
};
} // namespace entitytest
using namespace entitytest;

struct OdDbEntityTest : ::testing::Test
{
    void SetUp() override { Marker::rxInit(); }
    void TearDown() override { Marker::rxUninit(); }
};

// clone of an entity that is in no database keeps the layer, colour, lineweight, visibility and
// transparency. Marker::cast checks that the clone is still a Marker.
TEST_F(OdDbEntityTest, PropertiesSurviveANonResidentCopy)
{
    OdSmartPtr<Marker> marker = Marker::createObject();
    marker->setLayer(L"Doors");
    marker->setColor(OdCmColor::fromRGB(10, 20, 30));
    marker->setLineWeight(35);
    marker->setVisibility(OdDb::kInvisible);
    marker->setTransparency(OdCmTransparency(128));
    OdSmartPtr<Marker> copy = Marker::cast(marker->clone());
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy->layer(), L"Doors");
    EXPECT_EQ(copy->color(), marker->color());
    EXPECT_EQ(copy->lineWeight(), 35);
    EXPECT_EQ(copy->visibility(), OdDb::kInvisible);
    EXPECT_EQ(copy->transparency().alpha(), 128);
}

// With no protocol registered, stretch points are the entity's grip points. Once the protocol is
// added to Marker's class, its stretch point is used, and transformBy by the identity is expected
// to return eNotApplicable.
TEST_F(OdDbEntityTest, StretchPointsComeFromTheGripProtocolWhenOneIsRegistered)
{
    OdSmartPtr<Marker> marker = Marker::createObject();
    OdGePoint3dArray points;
    ASSERT_EQ(marker->getStretchPoints(points), eOk); // falls back to the grip points
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], OdGePoint3d(1, 2, 3));

    // OdStaticRxObject lets a stack object be registered without reference counting deleting it.
    // delX removes it again before the object goes out of scope, so Marker's class keeps no
    // pointer to a destroyed object.
    OdStaticRxObject<StretchProtocol> protocol;
    Marker::desc()->addX(OdDbGripPointsPE::desc(), &protocol);
    points.clear();
    ASSERT_EQ(marker->getStretchPoints(points), eOk);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], OdGePoint3d(9, 9, 9));
    EXPECT_EQ(marker->transformBy(OdGeMatrix3d::kIdentity), eNotApplicable);
    Marker::desc()->delX(OdDbGripPointsPE::desc());
}
