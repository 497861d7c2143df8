// Value descriptions: snapping to lists, increments and bounds for distances and angles, the value
// set operations and what they keep, names unique across the graph, and filing with hostile data.
#include "../support/ParameterTestSupport.h"

#include "AssertionRecorder.h"
#include "OdErrorMatchers.h"

#include "database/FxCustBlockParameterValueInfoImpl.h"

#include "db/OdDbBinaryFiler.h"
#include "io/OdFlatMemStream.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace graphtest;
using namespace paramtest;

namespace
{
using Info = CFxCustBlockParameterValueInfo;

// Which kind of value set a snap case sets up: none, an increment, or a list.
enum class Limit
{
    kNone,
    kIncrement,
    kList
};

/// A distance parameter whose definition value is definition, or an angle parameter whose definition
/// value is definition (radians).
CFxCustBlockParameterPtr parameterWithDefinition(bool angle, double definition)
{
    if (angle)
    {
        AngleParameterPtr parameter = make<AngleParameter>();
        parameter->define(definition);
        return parameter;
    }
    DistanceParameterPtr parameter = make<DistanceParameter>();
    parameter->define(OdGePoint3d::kOrigin, OdGePoint3d(definition, 0, 0));
    return parameter;
}

/// Whether two values are the same for the value type (angles modulo one turn).
::testing::AssertionResult sameValue(bool angle, double expected, double actual)
{
    // For angles, remainder with 2π folds the difference into [-π, π], so for example an expected
    // 345° and an actual -15° differ by 0.
    double difference = actual - expected;
    if (angle)
        difference = std::remainder(difference, 2 * kPi);
    if (std::fabs(difference) <= 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

struct SnapCase
{
    const char* name;
    // Angle cases are written in degrees and converted to radians by toValue before use.
    bool angle; // values below in degrees
    Limit limit;
    // An increment case reads only steps[0]; a list case takes every entry.
    std::vector<double> steps; // the increment, or the list
    double minimum;
    // When empty, no maximum is set.
    std::optional<double> maximum;
    double definition;
    double input;
    double expected;
};

double toValue(bool angle, double value)
{
    return angle ? degrees(value) : value;
}

std::vector<uint8_t> bytesOf(const Info& info)
{
    // The copy filer writes the description's fields into a memory stream, and the stream's bytes
    // are returned, so two descriptions can be compared byte for byte.
    OdStaticRxObject<OdMemoryStream> stream;
    OdStaticRxObject<OdDbBinaryFiler> filer(&stream, OdDb::kCopyFiler, nullptr);
    info.dwgOutFields(&filer);
    return std::vector<uint8_t>(stream.data(), stream.data() + stream.size());
}

// What reading bytes into info ends with: the code of the OdError it throws, else the code it answers.
OdResult readInto(Info& info, const std::vector<uint8_t>& bytes)
{
    // The flat stream reads straight from the given bytes. resultOf turns an OdError thrown by
    // dwgInFields into its code, and a thrown code takes precedence over the returned one.
    OdStaticRxObject<OdFlatMemStream> stream(bytes.data(), bytes.size());
    OdStaticRxObject<OdDbBinaryFiler> filer(&stream, OdDb::kCopyFiler, nullptr);
    OdResult answer = eOk;
    const OdResult thrown = mctest::resultOf([&] { answer = info.dwgInFields(&filer); });
    return thrown != eOk ? thrown : answer;
}

/// Filed description bytes written field by field (so that tests can put in what no writer writes).
std::vector<uint8_t> descriptionBytes(OdInt32 limitType, double minimum, double maximum, double increment,
                                      const std::vector<double>& list, OdInt32 listCount)
{
    // The fields are written in this order: limit type, name, description, position, minimum,
    // maximum, increment, a bool, the list count, then the list entries. The count is passed apart
    // from the list so the two can disagree.
    OdStaticRxObject<OdMemoryStream> stream;
    OdStaticRxObject<OdDbBinaryFiler> filer(&stream, OdDb::kCopyFiler, nullptr);
    filer.wrInt32(limitType);
    filer.wrString(L"Distance7");
    filer.wrString(L"");
    filer.wrPoint3d(OdGePoint3d::kOrigin);
    filer.wrDouble(minimum);
    filer.wrDouble(maximum);
    filer.wrDouble(increment);
    filer.wrBool(true);
    filer.wrInt32(listCount);
    for (double value : list)
        filer.wrDouble(value);
    return std::vector<uint8_t>(stream.data(), stream.data() + stream.size());
}

class ValueInfoTest : public ::testing::Test
{
protected:
    void SetUp() override { registerParameterClasses(); }
};
} // namespace

TEST_F(ValueInfoTest, SnapsDistancesAndAnglesToListsIncrementsAndBounds)
{
    // An empty maximum for the cases that set none.
    const std::optional<double> none;
    // With increment 10 from the definition 25 the steps are ...5, 15, 25, 35, 45...: 31 lies 4
    // from 35 and 6 from 25, so it goes to 35. With a maximum of 50 the highest step is 45. With
    // bounds 24 to 26 only the step 25 fits.
    const SnapCase cases[] = {
        // Distances, increment 10 from the definition value 25, minimum 0.
        {"above the definition rounds to the closer step", false, Limit::kIncrement, {10}, 0, none, 25, 31, 35},
        {"near the definition stays on it", false, Limit::kIncrement, {10}, 0, none, 25, 29, 25},
        {"near the minimum takes the lowest step above it", false, Limit::kIncrement, {10}, 0, none, 25, 2, 5},
        {"below the minimum takes the lowest step", false, Limit::kIncrement, {10}, 0, none, 25, -7, 5},
        {"a half step rounds away from the definition (up)", false, Limit::kIncrement, {10}, 0, none, 25, 30, 35},
        {"a half step rounds away from the definition (down)", false, Limit::kIncrement, {10}, 0, none, 25, 20, 15},
        {"far away snaps without overflow", false, Limit::kIncrement, {10}, 0, none, 25, 1e12 + 1, 1e12 + 5},
        {"above the maximum takes the highest step", false, Limit::kIncrement, {10}, 0, 50.0, 25, 60, 45},
        {"within the maximum rounds", false, Limit::kIncrement, {10}, 0, 50.0, 25, 44, 45},
        {"no step within the bounds keeps the definition", false, Limit::kIncrement, {10}, 24, 26.0, 25, 40, 25},
        {"a zero increment keeps the value", false, Limit::kIncrement, {0}, 0, none, 25, 30, 30},
        {"a zero increment holds the value at the maximum", false, Limit::kIncrement, {0}, 0, 50.0, 25, 70, 50},
        {"a zero increment holds the value at the minimum", false, Limit::kIncrement, {0}, 5, none, 25, 1, 5},
        // Distances without limit.
        {"no limit raises a value below the minimum", false, Limit::kNone, {}, 0, none, 25, -3, 0},
        {"no limit keeps a value above the minimum", false, Limit::kNone, {}, 0, none, 25, 7.3, 7.3},
        {"no limit holds the value at the maximum", false, Limit::kNone, {}, 0, 50.0, 25, 70, 50},
        {"no limit with a maximum raises to the minimum", false, Limit::kNone, {}, 0, 50.0, 25, -3, 0},
        {"no limit keeps a value within the bounds", false, Limit::kNone, {}, 0, 50.0, 25, 30, 30},
        // Distance lists: the definition value 15 joins {10, 20}.
        {"a list entry closer than the others", false, Limit::kList, {10, 20}, 0, none, 15, 17.6, 20},
        {"between two entries the smaller wins", false, Limit::kList, {10, 20}, 0, none, 15, 17.5, 15},
        {"between two entries the smaller wins (low)", false, Limit::kList, {10, 20}, 0, none, 15, 12.5, 10},
        {"above the list", false, Limit::kList, {10, 20}, 0, none, 15, 100, 20},
        {"below the list", false, Limit::kList, {10, 20}, 0, none, 15, -5, 10},
        // Angle lists wrap around the turn.
        {"an angle list wraps to 0", true, Limit::kList, {0, 350}, 0, none, 0, 5, 0},
        {"an angle list near the last entry", true, Limit::kList, {0, 350}, 0, none, 0, 352, 350},
        {"an angle just short of a turn goes to 0", true, Limit::kList, {0, 350}, 0, none, 0, 356, 0},
        {"an angle of more than a turn is brought into one", true, Limit::kList, {0, 350}, 0, none, 0, 365, 0},
        // Angle increments of 15 degrees from 0.
        {"an angle rounds to the closer step", true, Limit::kIncrement, {15}, 0, none, 0, 50, 45},
        {"an angle just below a turn is the definition", true, Limit::kIncrement, {15}, 0, none, 0, 355, 0},
        {"a negative angle rounds the short way", true, Limit::kIncrement, {15}, 0, none, 0, -20, 345},
        {"an angle past the maximum takes the highest step", true, Limit::kIncrement, {15}, 0, 90.0, 0, 120, 90},
        {"an angle outside the range takes the closer bound step", true, Limit::kIncrement, {15}, 0, 90.0, 0, 300, 0},
        {"an angle within the range rounds", true, Limit::kIncrement, {15}, 0, 90.0, 0, 52, 45},
        // Angles without limit.
        {"an angle above its maximum", true, Limit::kNone, {}, 0, 90.0, 0, 100, 90},
        {"an angle closer to its minimum across 0", true, Limit::kNone, {}, 0, 90.0, 0, 350, 0},
        {"an angle within its range", true, Limit::kNone, {}, 0, 90.0, 0, 45, 45},
        {"an angle without maximum is brought into one turn", true, Limit::kNone, {}, 0, none, 0, 400, 40},
    };
    for (const SnapCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The definition value comes from the parameter's geometry: the distance to the second
        // point, or the angle itself.
        const CFxCustBlockParameterPtr parameter = parameterWithDefinition(c.angle, toValue(c.angle, c.definition));
        Info* info = parameter->GetValueInfoForModify(0);
        switch (c.limit)
        {
        case Limit::kNone: info->SetNone(parameter); break;
        case Limit::kIncrement: info->SetIncrement(toValue(c.angle, c.steps[0]), parameter); break;
        case Limit::kList:
        {
            OdArray<double> list;
            for (double value : c.steps)
                list.append(toValue(c.angle, value));
            info->SetList(list, parameter);
            break;
        }
        }
        // Bounds are set only for non-list cases; list cases are snapped by the list alone.
        if (c.limit != Limit::kList)
        {
            info->SetMinimum(toValue(c.angle, c.minimum), parameter);
            if (c.maximum)
            {
                const double maximum = toValue(c.angle, *c.maximum);
                // SetMaximum takes a pointer; passing nullptr clears the maximum, as the
                // set-operations test shows.
                info->SetMaximum(&maximum, parameter);
            }
        }
        // The angle list {0, 350}: 356 is 4 short of a full turn and 6 above 350, so it goes to 0.
        // In the bounded increment case, 300 lies 60 from 0 across the turn and 210 from 90, so it
        // goes to 0.
        const double snapped = info->GetClosestValue(toValue(c.angle, c.input), parameter);
        EXPECT_TRUE(sameValue(c.angle, toValue(c.angle, c.expected), snapped));
    }
}

TEST_F(ValueInfoTest, SnappingLeavesWhatItCannotPlace)
{
    DistanceParameterPtr parameter = make<DistanceParameter>();
    parameter->define(OdGePoint3d::kOrigin, OdGePoint3d(25, 0, 0));
    Info* info = parameter->GetValueInfoForModify(0);
    info->SetIncrement(10, parameter);

    // Without its parameter the increment has no definition value to count from.
    EXPECT_EQ(info->GetClosestValue(31, CFxCustBlockParameterPtr()), 31);
    // Values that are not finite have no closest step.
    const double infinity = std::numeric_limits<double>::infinity();
    // Infinity comes back unchanged; a NaN input comes back as NaN.
    EXPECT_EQ(info->GetClosestValue(infinity, parameter), infinity);
    EXPECT_TRUE(std::isnan(info->GetClosestValue(std::nan(""), parameter)));
    // Only distances and angles snap.
    PositionParameterPtr position = make<PositionParameter>();
    EXPECT_EQ(position->GetValueInfo(0)->GetClosestValue(31.7, position), 31.7);

    // An empty list is an inconsistency: reported, and the value stays.
    CFxCustBlockParameterValueInfoImpl::GetImpl(info)->m_limitType = Info::kLimitList;
    CFxCustBlockParameterValueInfoImpl::GetImpl(info)->m_list.clear();
    mctest::AssertionRecorder recorder;
    EXPECT_EQ(info->GetClosestValue(31, parameter), 31);
    // The recorder captures the failed assertion, whose expression text is "0".
    EXPECT_EQ(recorder.expressions(), std::vector<std::wstring>{L"0"});
}

TEST_F(ValueInfoTest, ValueSetOperationsKeepTheDefinitionValueReachable)
{
    DistanceParameterPtr parameter = make<DistanceParameter>();
    parameter->define(OdGePoint3d::kOrigin, OdGePoint3d(15, 0, 0));
    Info* info = parameter->GetValueInfoForModify(0);

    // 20 + 1e-11 is merged with 20 within the tolerance, the entries are sorted, and the
    // definition value 15 is added, giving {10, 15, 20}.
    info->SetList({20, 10, 20 + 1e-11}, parameter);
    OdArray<double> list;
    ASSERT_TRUE(info->GetList(list));
    EXPECT_EQ(list, (OdArray<double>{10, 15, 20}));
    double bound = 0;
    // In list mode neither a minimum nor an increment is reported.
    EXPECT_FALSE(info->GetMimimum(bound));
    EXPECT_FALSE(info->GetIncrement(bound));

    // An empty array keeps the list; entries that are not finite are dropped.
    info->SetList({}, parameter);
    info->SetList({std::nan(""), 30}, parameter);
    ASSERT_TRUE(info->GetList(list));
    // The new list replaces {10, 20}: NaN is dropped and the definition value 15 is added again
    // next to 30.
    EXPECT_EQ(list, (OdArray<double>{15, 30}));

    // Leaving list mode drops the definition value from the kept list.
    info->SetIncrement(-5, parameter);
    double increment = 0;
    ASSERT_TRUE(info->GetIncrement(increment));
    EXPECT_EQ(increment, 5);
    EXPECT_EQ(CFxCustBlockParameterValueInfoImpl::GetImpl(info)->m_list, (OdArray<double>{30}));
    // A NaN increment is ignored, and the step stays 5.
    info->SetIncrement(std::nan(""), parameter);
    ASSERT_TRUE(info->GetIncrement(increment));
    EXPECT_EQ(increment, 5);

    // Bounds that would exclude the definition value are moved onto it.
    const double belowDefinition = 12;
    // A maximum of 12 would leave out the definition value 15, so 15 is stored instead. Likewise
    // the minimum 18 becomes 15.
    info->SetMaximum(&belowDefinition, parameter);
    double maximum = 0;
    ASSERT_TRUE(info->GetMaximum(maximum));
    EXPECT_EQ(maximum, 15);
    info->SetMinimum(18, parameter);
    double minimum = 0;
    ASSERT_TRUE(info->GetMimimum(minimum));
    EXPECT_EQ(minimum, 15);
    info->SetMaximum(nullptr, parameter);
    EXPECT_FALSE(info->GetMaximum(maximum));

    // An angle step above a whole turn is one turn.
    AngleParameterPtr angle = make<AngleParameter>();
    angle->define(0);
    Info* angleInfo = angle->GetValueInfoForModify(0);
    // 7 radians is more than 2π, so the step is capped at one turn.
    angleInfo->SetIncrement(7, angle);
    ASSERT_TRUE(angleInfo->GetIncrement(increment));
    EXPECT_DOUBLE_EQ(increment, 2 * kPi);
    // Angle lists are brought into one turn.
    angleInfo->SetList({degrees(-10), degrees(370)}, angle);
    ASSERT_TRUE(angleInfo->GetList(list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NEAR(list[0], 0, 1e-12);
    EXPECT_NEAR(list[1], degrees(10), 1e-12);
    EXPECT_NEAR(list[2], degrees(350), 1e-12);
}

TEST_F(ValueInfoTest, NamesAreUniqueAmongTheDescriptionsOfTheWholeGraph)
{
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    DistanceParameterPtr first = make<DistanceParameter>();
    DistanceParameterPtr second = make<DistanceParameter>();
    graph->AppendNode(first);
    graph->AppendNode(second);
    // Appending to the graph gives each unnamed description the base name with the next free
    // number.
    EXPECT_EQ(first->GetValueInfo(0)->GetName(), L"Distance1");
    EXPECT_EQ(second->GetValueInfo(0)->GetName(), L"Distance2");

    // A taken name is replaced when the parameter joins the graph; a free one is kept.
    DistanceParameterPtr third = make<DistanceParameter>();
    // "Distance2" is already held by the second parameter, so appending replaces it with the next
    // free "Distance3". "Width" is free and is kept.
    third->GetValueInfoForModify(0)->SetName(L"Distance2", third);
    graph->AppendNode(third);
    EXPECT_EQ(third->GetValueInfo(0)->GetName(), L"Distance3");
    DistanceParameterPtr fourth = make<DistanceParameter>();
    fourth->GetValueInfoForModify(0)->SetName(L"Width", fourth);
    graph->AppendNode(fourth);
    EXPECT_EQ(fourth->GetValueInfo(0)->GetName(), L"Width");

    // A name is accepted for the description that already holds it, and refused when another holds
    // it, when it is empty, or when there is no graph.
    EXPECT_TRUE(Info::ValidateName(L"Distance2", graph.get(), second->GetValueInfo(0)));
    EXPECT_FALSE(Info::ValidateName(L"Distance2", graph.get(), nullptr));
    EXPECT_FALSE(Info::ValidateName(L"", graph.get(), nullptr));
    EXPECT_FALSE(Info::ValidateName(L"Free", static_cast<const CFxDbCustBlockGraph*>(nullptr), nullptr));
    // Distance1 to Distance3 are taken, so the generated name is Distance4, even for a description
    // that holds Distance1.
    EXPECT_EQ(first->GetValueInfo(0)->GenerateName(drawing.graphId), L"Distance4");
}

TEST_F(ValueInfoTest, TheXAndYPartsOfAPositionTakeTheirParentsName)
{
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    PositionParameterPtr parameter = make<PositionParameter>();
    graph->AppendNode(parameter);
    const Info* position = parameter->GetValueInfo(0);
    EXPECT_EQ(position->GetName(), L"Position1");
    EXPECT_TRUE(position->IsParent());
    ASSERT_EQ(position->GetChildren().size(), 2u);
    // Each child's name is built as the parent's name followed by " X" or " Y".
    EXPECT_EQ(parameter->GetValueInfo(1)->GetName(), L"Position1 X");
    EXPECT_EQ(parameter->GetValueInfo(2)->GetName(), L"Position1 Y");
    EXPECT_TRUE(parameter->GetValueInfo(1)->IsChild());
    EXPECT_EQ(parameter->GetValueInfo(1)->GetParent(), position);

    // Their own names are derived: setting one is reported.
    mctest::AssertionRecorder recorder;
    // A child's name is derived from its parent, so setting one trips an assertion and the name
    // stays "Position1 X".
    parameter->GetValueInfoForModify(1)->SetName(L"Across", parameter);
    EXPECT_EQ(recorder.expressions(), std::vector<std::wstring>{L"0"});
    EXPECT_EQ(parameter->GetValueInfo(1)->GetName(), L"Position1 X");
}

TEST_F(ValueInfoTest, TypeNamesAndValueSetUse)
{
    const struct
    {
        int type;
        const wchar_t* baseName;
        const wchar_t* typeName;
        bool valueSet;
    } rows[] = {
        {Info::kPosition, L"Position", L"Position", false},
        {Info::kXPosition, L"X Position", L"Undefined", false},
        {Info::kDistance, L"Distance", L"Distance", true},
        {Info::kYDistance, L"Y Distance", L"Y Distance", true},
        {Info::kAngle, L"Angle", L"Angle", true},
        {Info::kVisibility, L"Visibility", L"Visibility State", false},
        {Info::kBlockTable, L"Block Table", L"Block Table State", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.type);
        // A description made from a type alone belongs to no parent and has no children.
        const Info info(row.type);
        EXPECT_EQ(info.GetBaseName(), row.baseName);
        EXPECT_EQ(info.GetValueTypeName(), CFxString(row.typeName));
        EXPECT_EQ(info.UseValueSet(), row.valueSet);
        EXPECT_TRUE(info.IsStandAlone());
    }
    // Type 11 is in no row: its type name is "Undefined", and its base name is empty and trips the
    // "Implement me" assertion.
    const Info unknown(11);
    EXPECT_EQ(unknown.GetValueTypeName(), CFxString(L"Undefined"));
    mctest::AssertionRecorder recorder;
    EXPECT_TRUE(unknown.GetBaseName().isEmpty());
    EXPECT_EQ(recorder.expressions(), std::vector<std::wstring>{L"!\"Implement me!\""});
}

TEST_F(ValueInfoTest, FilingKeepsTheValueSetAndRefusesHostileOnes)
{
    DistanceParameterPtr parameter = make<DistanceParameter>();
    parameter->define(OdGePoint3d::kOrigin, OdGePoint3d(25, 0, 0));
    Info* info = parameter->GetValueInfoForModify(0);
    info->SetName(L"Width", parameter);
    info->SetDescription(L"door leaf");
    info->SetPosition(OdGePoint3d(1, 2, 3));
    info->SetIncrement(10, parameter);
    info->SetMinimum(5, parameter);
    const double maximum = 95;
    info->SetMaximum(&maximum, parameter);

    const std::vector<uint8_t> bytes = bytesOf(*info);
    // The state is changed before reading, so that the read must restore each filed field.
    info->SetNone(parameter);
    info->SetName(L"Other", parameter);
    // Writing the restored description gives back the same bytes.
    ASSERT_EQ(readInto(*info, bytes), eOk);
    EXPECT_EQ(bytesOf(*info), bytes);
    EXPECT_EQ(info->GetName(), L"Width");
    EXPECT_EQ(info->GetDescription(), L"door leaf");
    EXPECT_EQ(info->GetPosition(), OdGePoint3d(1, 2, 3));
    double value = 0;
    ASSERT_TRUE(info->GetMaximum(value));
    EXPECT_EQ(value, 95);
    // Increment 10 from the definition 25 takes 31 to 35, which shows the limit type and the step
    // were read back too.
    EXPECT_EQ(info->GetClosestValue(31, parameter), 35);

    const double nan = std::nan("");
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        OdResult expected;
    } hostile[] = {
        {"an unknown limit type", descriptionBytes(3, 0, 0, 0, {}, 0), eInvalidData},
        {"a negative list count", descriptionBytes(2, 0, 0, 0, {}, -1), eInvalidData},
        {"a list count beyond the data", descriptionBytes(2, 0, 0, 0, {1, 2}, 0x7fffffff), eEndOfFile},
        {"a NaN increment", descriptionBytes(1, 0, 0, nan, {}, 0), eInvalidData},
        {"a negative increment", descriptionBytes(1, 0, 0, -10, {}, 0), eInvalidData},
        {"an infinite maximum", descriptionBytes(0, 0, infinity, 0, {}, 0), eInvalidData},
        {"a NaN list entry", descriptionBytes(2, 0, 0, 0, {1, nan}, 2), eInvalidData},
    };
    for (const auto& c : hostile)
    {
        SCOPED_TRACE(c.name);
        // The target first gets the name "Kept". After a failed read it still has that name and no
        // limit type, so a refused read leaves the description as it was.
        Info target(Info::kDistance);
        target.SetName(L"Kept", CFxCustBlockParameterPtr());
        EXPECT_EQ(readInto(target, c.bytes), c.expected);
        EXPECT_EQ(target.GetName(), L"Kept");
        EXPECT_EQ(target.GetLimitType(), Info::kLimitNone);
    }
}
