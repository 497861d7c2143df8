// Point parameter: the position and its X and Y as values, and the drag of its grip.
#include "database/FxCustBlockPointParameter.h"

#include "database/FxCustBlockPointParameterImpl.h"

#include "CFxTranslate.h"

#include "db/OdResBuf.h"
#include "rx/OdRxClass.h"

#include <cmath>

OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockPointParameter, CFxCustBlockParameter)

namespace
{
enum Value : unsigned int
{
    kPositionValue = 0,
    kXValue = 1,
    kYValue = 2,
};

bool isReal(const OdResBuf* value)
{
    return value->restype() == OdResBuf::kRtDouble || value->restype() == OdResBuf::kDxfReal;
}
} // namespace

CFxCustBlockPointParameterImpl::CFxCustBlockPointParameterImpl() : CFxCustBlockParameterImpl(1)
{
    CFxCustBlockParameterValueInfo* position = CreateValueInfo(CFxCustBlockParameterValueInfo::kPosition);
    CreateValueInfo(CFxCustBlockParameterValueInfo::kXPosition, position);
    CreateValueInfo(CFxCustBlockParameterValueInfo::kYPosition, position);
}

CFxCustBlockPointParameter::CFxCustBlockPointParameter() : CFxCustBlockParameter(new CFxCustBlockPointParameterImpl) {}

OdString CFxCustBlockPointParameter::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "Point");
}

// The base evaluation runs first. Only grip 0's drag counts, and it is added to the updated
// position as it is, e.g. a point at (2,3,0) dragged by (1,0,0) ends at (3,3,0); a zero drag
// leaves the point as it was.
bool CFxCustBlockPointParameter::Evaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlockParameter::Evaluate(context))
        return false;
    const FiniteUpdateGuard guard(*this);
    const OdGeVector3d drag = GetGripDrag(0);
    if (!drag.isZeroLength())
        SetUpdatedPosition(0, GetUpdatedPosition(0) + drag);
    return true;
}

// All three values read the same updated position, and X and Y come back as runtime reals. Any
// other index goes to the base parameter.
OdResBufPtr CFxCustBlockPointParameter::GetValue(unsigned int index)
{
    const OdGePoint3d position = GetUpdatedPosition(0);
    switch (index)
    {
    case kPositionValue: return OdResBuf::newRb(OdResBuf::kRt3dPoint, position);
    case kXValue: return OdResBuf::newRb(OdResBuf::kRtDouble, position.x);
    case kYValue: return OdResBuf::newRb(OdResBuf::kRtDouble, position.y);
    default: return CFxCustBlockParameter::GetValue(index);
    }
}

// The base parameter gets the first chance at every index, so a value it accepts is never handled
// here. A null value, a wrong code for the index or an unknown index returns false and leaves the
// point unchanged; e.g. setting X to 4 on (1,2,0) stores (4,2,0).
bool CFxCustBlockPointParameter::SetValue(unsigned int index, OdResBufPtr value)
{
    if (CFxCustBlockParameter::SetValue(index, value))
        return true;
    if (value.isNull())
        return false;
    OdGePoint3d position = GetUpdatedPosition(0);
    if (index == kPositionValue && value->restype() == OdResBuf::kRt3dPoint)
        position = value->getPoint3d();
    else if (index == kXValue && isReal(value.get()))
        position.x = value->getDouble();
    else if (index == kYValue && isReal(value.get()))
        position.y = value->getDouble();
    else
        return false;
    // The whole point is checked, not only the changed coordinate, so setting X alone is refused
    // too when Y or Z is not finite.
    if (!position.isFinite())
        return false;
    SetUpdatedPosition(0, position);
    return true;
}

unsigned int CFxCustBlockPointParameter::GetRequiredDefinitionPointCount() const
{
    return 1;
}
