// Test-only parameter kinds with values (a distance, an angle, a position with X and Y parts) and an
// action tied to a point, for the tests of the parameter base, value sets and grips. Included by one
// test file per executable, after nothing else that defines run-time classes.
#pragma once

#include "GraphTestSupport.h"

#include "database/FxCustBlockAction.h"
#include "database/FxCustBlockActionImpl.h"
#include "database/FxCustBlockParameterValueInfo.h"

#include "ge/OdGeVector3d.h"

#include <cmath>

namespace paramtest
{
constexpr double kPi = 3.141592653589793;

inline double degrees(double value)
{
    return value * kPi / 180.0;
}

/// Two points; value 0 is their distance (5001), set by moving point 1 along the current direction.
class DistanceParameter : public CFxCustBlockParameter
{
    OD_RX_DECLARE_MEMBERS(DistanceParameter);

public:
    DistanceParameter() : CFxCustBlockParameter(new CFxCustBlockParameterImpl(2))
    {
        parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kDistance);
    }
    OdString GetBaseName() const override { return L"Linear"; }
    OdResBufPtr GetValue(unsigned int index) override
    {
        if (index != 0)
            return CFxCustBlockParameter::GetValue(index);
        return OdResBuf::newRb(OdResBuf::kRtDouble, GetUpdatedPosition(0).distanceTo(GetUpdatedPosition(1)));
    }
    bool SetValue(unsigned int index, OdResBufPtr value) override
    {
        if (CFxCustBlockParameter::SetValue(index, value))
            return true;
        if (index != 0 || value.isNull() || value->restype() != OdResBuf::kRtDouble)
            return false;
        OdGeVector3d direction = GetUpdatedPosition(1) - GetUpdatedPosition(0);
        direction = direction.isZeroLength() ? OdGeVector3d::kXAxis : direction.normal();
        SetUpdatedPosition(1, GetUpdatedPosition(0) + direction * std::fabs(value->getDouble()));
        return true;
    }
    /// Places both points at their definition (no graph needed).
    void define(const OdGePoint3d& start, const OdGePoint3d& end)
    {
        SetDefinedPosition(0, start);
        SetDefinedPosition(1, end);
    }
};
GRAPHTEST_RX_DEFINE_NAMED(DistanceParameter, CFxCustBlockParameter, L"TestDistanceParameter")
using DistanceParameterPtr = OdSmartPtr<DistanceParameter>;

/// Two points; value 0 is the angle of point 1 about point 0 from the X axis (5004, in [0, 2 pi)).
class AngleParameter : public CFxCustBlockParameter
{
    OD_RX_DECLARE_MEMBERS(AngleParameter);

public:
    AngleParameter() : CFxCustBlockParameter(new CFxCustBlockParameterImpl(2))
    {
        parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kAngle);
    }
    OdString GetBaseName() const override { return L"Rotation"; }
    OdResBufPtr GetValue(unsigned int index) override
    {
        if (index != 0)
            return CFxCustBlockParameter::GetValue(index);
        const OdGeVector3d arm = GetUpdatedPosition(1) - GetUpdatedPosition(0);
        double angle = std::atan2(arm.y, arm.x);
        if (angle < 0)
            angle += 2 * kPi;
        return OdResBuf::newRb(OdResBuf::kRtAngle, angle);
    }
    /// Point 0 at the origin, point 1 on the unit circle at angle.
    void define(double angle)
    {
        SetDefinedPosition(0, OdGePoint3d::kOrigin);
        SetDefinedPosition(1, OdGePoint3d(std::cos(angle), std::sin(angle), 0.0));
    }
};
GRAPHTEST_RX_DEFINE_NAMED(AngleParameter, CFxCustBlockParameter, L"TestAngleParameter")
using AngleParameterPtr = OdSmartPtr<AngleParameter>;

/// One point; a position value with its X and Y parts as children.
class PositionParameter : public CFxCustBlockParameter
{
    OD_RX_DECLARE_MEMBERS(PositionParameter);

public:
    PositionParameter() : CFxCustBlockParameter(new CFxCustBlockParameterImpl(1))
    {
        CFxCustBlockParameterValueInfo* position =
            parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kPosition);
        parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kXPosition, position);
        parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kYPosition, position);
    }
    OdString GetBaseName() const override { return L"Point"; }
};
GRAPHTEST_RX_DEFINE_NAMED(PositionParameter, CFxCustBlockParameter, L"TestPositionParameter")
using PositionParameterPtr = OdSmartPtr<PositionParameter>;

/// An action driven by one point of its parameter, or by none.
class PointAction : public CFxCustBlockAction
{
    OD_RX_DECLARE_MEMBERS(PointAction);

public:
    PointAction() : CFxCustBlockAction(new CFxCustBlockActionImpl) {}
    bool HasParameterPointIndex() const override { return tiedToPoint; }

    bool tiedToPoint = true;
};
GRAPHTEST_RX_DEFINE_NAMED(PointAction, CFxCustBlockAction, L"TestPointAction")
using PointActionPtr = OdSmartPtr<PointAction>;

/// The module's classes, the graph test classes and the ones above, once per test program.
inline void registerParameterClasses()
{
    graphtest::registerClasses();
    if (!DistanceParameter::desc())
    {
        DistanceParameter::rxInit();
        AngleParameter::rxInit();
        PositionParameter::rxInit();
        PointAction::rxInit();
    }
}

/// An action appended to the parameter's graph, following it through point index (or no point).
inline PointActionPtr connectAction(CFxDbCustBlockGraph* graph, CFxCustBlockParameter* parameter,
                                    unsigned int index, bool tiedToPoint = true)
{
    PointActionPtr action = graphtest::make<PointAction>();
    graph->AppendNode(action);
    action->tiedToPoint = tiedToPoint;
    action->SetParameter(parameter->GetElementId());
    action->SetParameterPointIndex(index);
    return action;
}
} // namespace paramtest
