// Value descriptions: names unique across the graph, value sets and snapping to them, filing.
#include "database/FxCustBlockParameterValueInfo.h"

#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockParameterImpl.h"
#include "database/FxCustBlockParameterValueInfoImpl.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "CFxNumberFormatter.h"
#include "CFxTranslate.h"
#include "FxAssertReporter.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdResBuf.h"
#include "ge/OdGeContext.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace
{
// Every comparison in this file uses this tolerance (1e-10), so values closer than this count as
// equal.
constexpr double kEps = CFxCustBlockParameterValueInfo::kTolerance;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

/// Brings an angle into [-eps, 2 pi + eps] by whole turns. Zero, subnormal and infinite values (and
/// NaN) are left alone. Far-away values take one fmod instead of a step per turn.
double normaliseAngle(double value)
{
    // std::isnormal is false for zero, subnormal, infinite and NaN values. Returning these early
    // keeps the loops below from running forever, because an infinite value minus 2 pi stays
    // infinite.
    if (!std::isnormal(value))
        return value;
    // Beyond four turns, fmod brings the value into (-2 pi, 2 pi) and keeps its sign, so each loop
    // below needs at most one step. For example, 100 becomes about 100 - 15 * 6.283 = 5.752.
    if (std::fabs(value) > 4 * kTwoPi)
        value = std::fmod(value, kTwoPi);
    // A negative angle gains a turn (-1 becomes about 5.283) and one above a turn loses one (7
    // becomes about 0.717). Values within eps of 0 or 2 pi stay where they are, so both 0 and 2 pi
    // can come out.
    while (value < -kEps)
        value += kTwoPi;
    while (value > kTwoPi + kEps)
        value -= kTwoPi;
    return value;
}

/// The arithmetic of one value type: plain reals, or angles on the circle.
struct ValueSpace
{
    // True selects circular arithmetic modulo 2 pi; false selects plain real arithmetic.
    bool angle;

    double normalise(double value) const { return angle ? normaliseAngle(value) : value; }

    // For angles this is the shorter way round: the normalised difference is replaced by its
    // complement above pi. For a = 0.1 and b = 6.2, a - b = -6.1 normalises to about 0.183, which
    // is below pi and is kept.
    double distance(double a, double b) const
    {
        if (!angle)
            return std::fabs(a - b);
        const double difference = normaliseAngle(a - b);
        return difference > kPi + kEps ? kTwoPi - difference : difference;
    }

    /// Whether value lies in [minimum, maximum] (no upper bound for a null maximum); for angles the
    /// range runs counter-clockwise from the minimum to the maximum.
    bool inRange(double value, double minimum, const double* maximum) const
    {
        // For reals the range is the closed interval, widened by eps at each end.
        if (!angle)
            return value >= minimum - kEps && (!maximum || value <= *maximum + kEps);
        // The high end is lifted by a turn when it is not above the low end, so the arc can run
        // past 2 pi. For min 5 and max 1, high becomes 7.283; the value 0.5 is shifted to 6.783
        // and lies inside. Equal min and max give a whole turn.
        const double low = normaliseAngle(minimum);
        double high = maximum ? normaliseAngle(*maximum) : 0.0;
        if (maximum && high <= low + kEps)
            high += kTwoPi;
        double v = normaliseAngle(value);
        if (v < low - kEps)
            v += kTwoPi;
        return v >= low - kEps && (!maximum || v <= high + kEps);
    }

    /// first, unless second is closer to target by more than eps.
    double closer(double target, double first, double second) const
    {
        // Ties and near-ties keep first, so callers pass the preferred default first.
        return distance(second, target) < distance(first, target) - kEps ? second : first;
    }
};

// Covers types 3 to 6 (the three distances and the angle). Every value-set operation is gated on
// this through UseValueSet.
bool isNumericType(int type)
{
    return type >= CFxCustBlockParameterValueInfo::kDistance && type <= CFxCustBlockParameterValueInfo::kAngle;
}

// Each value type has two names: baseName is translated for generated names, and typeName is
// returned as it is.
struct TypeNames
{
    const char* baseName;
    const wchar_t* typeName;
};

// The table is indexed by value type, so entry i must stay in the same order as ValueType value i.
const TypeNames kTypeNames[] = {
    {"Position", L"Position"},
    {"X Position", L"Undefined"},
    {"Y Position", L"Undefined"},
    {"Distance", L"Distance"},
    {"X Distance", L"X Distance"},
    {"Y Distance", L"Y Distance"},
    {"Angle", L"Angle"},
    {"Mirror State", L"Mirror State"},
    {"Visibility", L"Visibility State"},
    {"Table", L"Value State"},
    {"Block Table", L"Block Table State"},
};

// Any type outside the table answers null, and callers fall back on their own defaults.
const TypeNames* namesOf(int type)
{
    if (type < 0 || type >= static_cast<int>(std::size(kTypeNames)))
        return nullptr;
    return &kTypeNames[type];
}

/// Calls visit(description) for every value description of every parameter of graph.
template <class Visit> void forEachValueInfo(const CFxDbCustBlockGraph* graph, Visit visit)
{
    // Walks every node of the graph's implementation; only nodes that are parameters are visited.
    for (const auto& node : CFxDbCustBlockGraphImpl::GetImpl(graph)->m_nodes)
    {
        // The cast gives null for nodes that are not parameters, and these are skipped.
        const CFxCustBlockParameter* parameter = CFxCustBlockParameter::cast(node.second.get()).get();
        if (!parameter)
            continue;
        const CFxCustBlockParameterImpl* data =
            static_cast<const CFxCustBlockParameterImpl*>(CFxCustBlockElementImpl::GetImpl(parameter));
        // Descriptions are visited in the parameter's own index order.
        const unsigned int count = data->GetValueInfoCount();
        for (unsigned int i = 0; i < count; ++i)
            visit(data->GetValueInfo(i));
    }
}

// An empty array counts as all finite.
bool allFinite(const OdArray<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}
} // namespace

// ---- life -----------------------------------------------------------------------------------------

CFxCustBlockParameterValueInfo::CFxCustBlockParameterValueInfo(int type, CFxCustBlockParameterValueInfo* parent)
    : m_pImpl(new CFxCustBlockParameterValueInfoImpl)
{
    // The type is fixed here. A child adds itself to the parent's children, but the destructor
    // deletes only m_pImpl, so that list holds pointers it does not own.
    m_pImpl->m_valueType = type;
    m_pImpl->m_pParent = parent;
    if (parent)
        parent->m_pImpl->m_children.push_back(this);
}

// Copies every field and then drops the family links, so the copy is neither a child of the same
// parent nor the holder of the original's children.
CFxCustBlockParameterValueInfo::CFxCustBlockParameterValueInfo(const CFxCustBlockParameterValueInfo& other)
    : m_pImpl(new CFxCustBlockParameterValueInfoImpl(*other.m_pImpl))
{
    m_pImpl->m_pParent = nullptr;
    m_pImpl->m_children.clear();
}

CFxCustBlockParameterValueInfo::~CFxCustBlockParameterValueInfo()
{
    // m_pImpl belongs to this object alone, since assignment is deleted and the copy constructor
    // makes a new one.
    delete m_pImpl;
}

// ---- filing ---------------------------------------------------------------------------------------

OdResult CFxCustBlockParameterValueInfo::dwgInFields(OdDbDwgFiler* filer)
{
    // The read order must match dwgOutFields exactly. Everything goes into locals first, so a
    // refused record touches no field.
    const OdInt32 limitType = filer->rdInt32();
    const OdString name = filer->rdString();
    const OdString description = filer->rdString();
    const OdGePoint3d position = filer->rdPoint3d();
    const double minimum = filer->rdDouble();
    const double maximum = filer->rdDouble();
    const double increment = filer->rdDouble();
    const bool hasMaximum = filer->rdBool();
    const OdInt32 count = filer->rdInt32();
    // The limit type and count are checked before any entry is read, so a negative count never
    // reaches the loop.
    if (limitType < kLimitNone || limitType > kLimitList || count < 0)
        return eInvalidData;
    // Entries one by one: a count larger than the data runs into its end instead of allocating.
    OdArray<double> list;
    for (OdInt32 i = 0; i < count; ++i)
        list.append(filer->rdDouble());
    // Snapping computes with these; NaN or infinite bounds and steps have no closest value.
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !std::isfinite(increment) || increment < 0.0 ||
        !allFinite(list))
        return eInvalidData;

    // Fields are committed only after every check has passed. The value type is not filed and
    // keeps its value from construction.
    m_pImpl->m_limitType = limitType;
    m_pImpl->m_name = name;
    m_pImpl->m_description = description;
    m_pImpl->m_position = position;
    m_pImpl->m_minimum = minimum;
    m_pImpl->m_maximum = maximum;
    m_pImpl->m_increment = increment;
    m_pImpl->m_bHasMaximum = hasMaximum;
    m_pImpl->m_list = list;
    return eOk;
}

void CFxCustBlockParameterValueInfo::dwgOutFields(OdDbDwgFiler* filer) const
{
    // Writes the fields in the order dwgInFields reads them, with the list size narrowed to
    // OdInt32 as the count.
    filer->wrInt32(m_pImpl->m_limitType);
    filer->wrString(m_pImpl->m_name);
    filer->wrString(m_pImpl->m_description);
    filer->wrPoint3d(m_pImpl->m_position);
    filer->wrDouble(m_pImpl->m_minimum);
    filer->wrDouble(m_pImpl->m_maximum);
    filer->wrDouble(m_pImpl->m_increment);
    filer->wrBool(m_pImpl->m_bHasMaximum);
    filer->wrInt32(static_cast<OdInt32>(m_pImpl->m_list.size()));
    for (double value : m_pImpl->m_list)
        filer->wrDouble(value);
}

// Neither DXF method reads or writes anything.
OdResult CFxCustBlockParameterValueInfo::dxfInFields(OdDbDxfFiler*)
{
    return eOk;
}

void CFxCustBlockParameterValueInfo::dxfOutFields(OdDbDxfFiler*) const {}

// ---- fields ---------------------------------------------------------------------------------------

int CFxCustBlockParameterValueInfo::GetValueType() const
{
    return m_pImpl->m_valueType;
}

void CFxCustBlockParameterValueInfo::SetValueType(int type)
{
    // Stores the type directly, without the write check, and leaves the value-set fields as they
    // are; value-set operations then depend on the new type.
    m_pImpl->m_valueType = type;
}

int CFxCustBlockParameterValueInfo::GetLimitType() const
{
    return m_pImpl->m_limitType;
}

OdString CFxCustBlockParameterValueInfo::GetName() const
{
    // A child of type X or Y position derives its name from its parent, recursively, and its
    // stored m_name is not used. A parent named "Position1" gives "Position1 X".
    if (const CFxCustBlockParameterValueInfo* parent = m_pImpl->m_pParent)
    {
        if (m_pImpl->m_valueType == kXPosition)
            return parent->GetName() + L" X";
        if (m_pImpl->m_valueType == kYPosition)
            return parent->GetName() + L" Y";
    }
    return m_pImpl->m_name;
}

void CFxCustBlockParameterValueInfo::SetName(const OdString& name, OdSmartPtr<CFxCustBlockParameter> parameter)
{
    if (m_pImpl->m_pParent && (m_pImpl->m_valueType == kXPosition || m_pImpl->m_valueType == kYPosition))
        FX_ASSERT(0);
    // An unchanged name returns before the write check, so setting the same name needs no write
    // access.
    if (name == m_pImpl->m_name)
        return;
    AssertWriteEnabled(parameter.get());
    m_pImpl->m_name = name;
}

const OdString& CFxCustBlockParameterValueInfo::GetDescription() const
{
    return m_pImpl->m_description;
}

void CFxCustBlockParameterValueInfo::SetDescription(const OdString& description)
{
    m_pImpl->m_description = description;
}

const OdGePoint3d& CFxCustBlockParameterValueInfo::GetPosition() const
{
    return m_pImpl->m_position;
}

void CFxCustBlockParameterValueInfo::SetPosition(const OdGePoint3d& position)
{
    m_pImpl->m_position = position;
}

bool CFxCustBlockParameterValueInfo::GetIncrement(double& increment) const
{
    // Each getter answers false and leaves its out-parameter untouched when the current mode has
    // no such value.
    if (m_pImpl->m_limitType != kLimitIncrement)
        return false;
    increment = m_pImpl->m_increment;
    return true;
}

bool CFxCustBlockParameterValueInfo::GetList(OdArray<double>& values) const
{
    if (m_pImpl->m_limitType != kLimitList)
        return false;
    values = m_pImpl->m_list;
    return true;
}

bool CFxCustBlockParameterValueInfo::GetMimimum(double& minimum) const
{
    // The minimum is reported in the none and increment modes.
    if (m_pImpl->m_limitType == kLimitList)
        return false;
    minimum = m_pImpl->m_minimum;
    return true;
}

bool CFxCustBlockParameterValueInfo::GetMaximum(double& maximum) const
{
    // m_maximum means nothing unless m_bHasMaximum is set, so both conditions are checked.
    if (m_pImpl->m_limitType == kLimitList || !m_pImpl->m_bHasMaximum)
        return false;
    maximum = m_pImpl->m_maximum;
    return true;
}

// ---- value sets -----------------------------------------------------------------------------------

bool CFxCustBlockParameterValueInfo::DefinitionValue(CFxCustBlockParameter* parameter, double& value) const
{
    // This description's index is found by pointer identity among the parameter's descriptions,
    // and the definition value at that index is read. A missing parameter, a missing index, a null
    // result buffer or a non-real type all answer false.
    if (!parameter)
        return false;
    const unsigned int count = parameter->GetValueInfoCount();
    for (unsigned int i = 0; i < count; ++i)
    {
        if (parameter->GetValueInfo(i) != this)
            continue;
        const OdResBufPtr definition = parameter->GetDefinitionValue(i);
        if (definition.isNull())
            return false;
        switch (definition->restype())
        {
        case OdResBuf::kRtDouble:
        case OdResBuf::kRtAngle:
        case OdResBuf::kDxfReal:
        case OdResBuf::kDxfAngle: value = definition->getDouble(); return true;
        default: return false;
        }
    }
    return false;
}

void CFxCustBlockParameterValueInfo::AssertWriteEnabled(CFxCustBlockParameter* parameter)
{
    if (parameter)
        parameter->AssertWriteEnabled();
}

// When a definition value is known, entries within eps of it are dropped and the rest are sorted
// ascending. For example, {3, 2, 1} with definition 2 becomes {1, 3}; without a definition only
// the sorting happens.
void CFxCustBlockParameterValueInfo::CleanList(double definition, bool hasDefinition)
{
    OdArray<double>& list = m_pImpl->m_list;
    if (hasDefinition)
    {
        OdArray<double> kept;
        kept.reserve(list.size());
        for (double value : list)
        {
            if (std::fabs(value - definition) > kEps)
                kept.append(value);
        }
        list = kept;
    }
    std::sort(list.begin(), list.end());
}

void CFxCustBlockParameterValueInfo::SetNone(OdSmartPtr<CFxCustBlockParameter> parameter)
{
    if (!UseValueSet())
        return;
    double definition = 0.0;
    // The definition value is read before the write check, and nothing is written until
    // AssertWriteEnabled has run.
    const bool hasDefinition = DefinitionValue(parameter.get(), definition);
    AssertWriteEnabled(parameter.get());
    // The bounds are kept, so none mode still clamps to the minimum and any maximum in
    // GetClosestValue.
    m_pImpl->m_limitType = kLimitNone;
    CleanList(definition, hasDefinition);
    m_pImpl->m_increment = 0.0;
}

void CFxCustBlockParameterValueInfo::SetIncrement(double step, OdSmartPtr<CFxCustBlockParameter> parameter)
{
    if (!UseValueSet() || !std::isfinite(step))
        return;
    double definition = 0.0;
    const bool hasDefinition = DefinitionValue(parameter.get(), definition);
    AssertWriteEnabled(parameter.get());
    m_pImpl->m_limitType = kLimitIncrement;
    CleanList(definition, hasDefinition);
    // Dropping the sign keeps m_increment non-negative. For angles, anything above 2 pi + eps (for
    // example 7 or 6.3) becomes exactly 2 pi.
    double increment = std::fabs(step);
    if (m_pImpl->m_valueType == kAngle && increment > kTwoPi + kEps)
        increment = kTwoPi;
    m_pImpl->m_increment = increment;
}

void CFxCustBlockParameterValueInfo::SetList(const OdArray<double>& values, OdSmartPtr<CFxCustBlockParameter> parameter)
{
    if (!UseValueSet())
        return;
    const ValueSpace space{m_pImpl->m_valueType == kAngle};
    double definition = 0.0;
    const bool hasDefinition = DefinitionValue(parameter.get(), definition);

    std::vector<double> entries;
    // An empty argument reuses the current list, so SetList with no values reapplies
    // normalisation, deduplication and the definition value to the list already held.
    const OdArray<double>& source = values.isEmpty() ? m_pImpl->m_list : values;
    entries.reserve(source.size() + 1);
    for (double value : source)
    {
        if (std::isfinite(value))
            entries.push_back(value);
    }
    // The definition value is added only when no entry lies within eps of it.
    if (hasDefinition && std::isfinite(definition) &&
        std::none_of(entries.begin(), entries.end(),
                     [definition](double value) { return std::fabs(value - definition) <= kEps; }))
        entries.push_back(definition);
    // Angles are normalised before sorting so that the order and the duplicate check work within
    // one turn; -pi/2 becomes 3 pi/2. Because 0 and 2 pi both survive normalisation, both can
    // remain.
    if (space.angle)
    {
        for (double& value : entries)
            value = space.normalise(value);
    }
    std::sort(entries.begin(), entries.end());
    OdArray<double> list;
    list.reserve(static_cast<unsigned int>(entries.size()));
    for (double value : entries)
    {
        // Each entry is compared with the last one kept. For 1, 1 + 0.6e-10 and 1 + 1.2e-10, the
        // second is dropped and the third (1.2e-10 above the kept 1) is kept.
        if (list.isEmpty() || std::fabs(value - list.last()) > kEps)
            list.append(value);
    }

    // The write check runs only after the new list has been built.
    AssertWriteEnabled(parameter.get());
    m_pImpl->m_minimum = 0.0;
    m_pImpl->m_maximum = 0.0;
    m_pImpl->m_bHasMaximum = false;
    m_pImpl->m_increment = 0.0;
    m_pImpl->m_list = list;
    m_pImpl->m_limitType = kLimitList;
    // An empty list only happens with no finite values and no definition value. The mode is
    // already list, so UseValueSet passes and SetNone switches the mode to none.
    if (list.isEmpty())
        SetNone(parameter);
}

void CFxCustBlockParameterValueInfo::SetMinimum(double minimum, OdSmartPtr<CFxCustBlockParameter> parameter)
{
    // Bounds do not apply in list mode and are left untouched.
    if (!UseValueSet() || m_pImpl->m_limitType == kLimitList || !std::isfinite(minimum))
        return;
    double definition = 0.0;
    if (DefinitionValue(parameter.get(), definition))
    {
        if (m_pImpl->m_valueType != kAngle)
        {
            // For reals, a minimum above the definition value is lowered to it: with definition 5,
            // a minimum of 7 becomes 5, and 3 stays 3.
            if (minimum > definition + kEps)
                minimum = definition;
        }
        else if (m_pImpl->m_bHasMaximum &&
                 !ValueSpace{true}.inRange(definition, minimum, &m_pImpl->m_maximum))
        {
            // For angles, the check only runs when a maximum exists. With min 0.8, max 1 and
            // definition 0.5, the value 0.5 shifts to 6.78 and falls outside the arc, so the
            // minimum becomes 0.5.
            minimum = definition;
        }
    }
    AssertWriteEnabled(parameter.get());
    m_pImpl->m_minimum = minimum;
}

void CFxCustBlockParameterValueInfo::SetMaximum(const double* maximum, OdSmartPtr<CFxCustBlockParameter> parameter)
{
    if (!UseValueSet() || m_pImpl->m_limitType == kLimitList)
        return;
    if (!maximum)
    {
        // Removing the maximum also zeroes the stored value.
        AssertWriteEnabled(parameter.get());
        m_pImpl->m_bHasMaximum = false;
        m_pImpl->m_maximum = 0.0;
        return;
    }
    if (!std::isfinite(*maximum))
        return;
    double value = *maximum;
    double definition = 0.0;
    // The new maximum is tested against the current minimum. For reals with minimum 0 and
    // definition 10, a maximum of 8 is stored as 10.
    if (DefinitionValue(parameter.get(), definition) &&
        !ValueSpace{m_pImpl->m_valueType == kAngle}.inRange(definition, m_pImpl->m_minimum, &value))
        value = definition;
    AssertWriteEnabled(parameter.get());
    m_pImpl->m_maximum = value;
    m_pImpl->m_bHasMaximum = true;
}

double CFxCustBlockParameterValueInfo::GetClosestValue(double value, OdSmartPtr<CFxCustBlockParameter> parameter) const
{
    // Types without value sets, and NaN or infinite input, pass through unchanged.
    if (!UseValueSet() || !std::isfinite(value))
        return value;
    const CFxCustBlockParameterValueInfoImpl& set = *m_pImpl;
    const ValueSpace space{set.m_valueType == kAngle};
    const double v = space.normalise(value);
    // A null maximum means no upper bound in every inRange call below.
    const double* maximum = set.m_bHasMaximum ? &set.m_maximum : nullptr;

    if (set.m_limitType == kLimitList)
    {
        // An empty list answers the normalised value after the assertion.
        if (set.m_list.isEmpty())
        {
            FX_ASSERT(0);
            return v;
        }
        // Of equally close entries the first (the smallest) stays.
        double best = set.m_list[0];
        double bestDistance = space.distance(best, v);
        // The strict comparison keeps the earliest of near-equal entries. With list {1, 3} and
        // value 2, the answer is 1.
        for (unsigned int i = 1; i < set.m_list.size(); ++i)
        {
            const double distance = space.distance(set.m_list[i], v);
            if (distance < bestDistance - kEps)
            {
                best = set.m_list[i];
                bestDistance = distance;
            }
        }
        return best;
    }

    if (set.m_limitType == kLimitIncrement)
    {
        double base = 0.0;
        // Increment mode snaps around the definition value; without one, the normalised value is
        // returned unsnapped.
        if (!DefinitionValue(parameter.get(), base))
            return v;
        const double step = set.m_increment;
        // A zero increment only clamps to the bounds, comparing plain values even for angles.
        if (step <= kEps)
        {
            if (maximum && v > *maximum)
                return *maximum;
            return v < set.m_minimum ? set.m_minimum : v;
        }
        // The number of steps stays a real: a value far away from the definition snaps without
        // overflowing an integer.
        const double k = std::round(space.distance(v, base) / step);
        double candidate = space.closer(v, base + k * step, base - k * step);
        // A candidate that overflowed to infinity gives up, and the value is returned as it is.
        if (!std::isfinite(candidate))
            return v;

        // The slack from the library's geometric tolerance lets a quotient that lands just below a
        // whole number count as reaching it.
        const double tolerance = space.angle ? OdGeContext::gTol.equalPoint() : OdGeContext::gTol.equalVector();
        // For minimum 0.7 with base 2 and step 0.5: n = trunc(2.6) = 2, the candidates are 3.0 and
        // 0.5, and 0.5 is closer. It lies below the minimum, so the step up gives lowest = 1.0.
        const double n = std::trunc(space.distance(set.m_minimum, base) / step + tolerance);
        double lowest = space.closer(set.m_minimum, base + n * step, base - (n + 1) * step);
        // If even one step up is outside the range, no step fits, and the definition value itself
        // is returned.
        if (!space.inRange(lowest, set.m_minimum, maximum))
        {
            lowest += step;
            if (!space.inRange(lowest, set.m_minimum, maximum))
                return base;
        }
        if (!maximum)
        {
            // Without a maximum, a real candidate below lowest is raised to it, and then the
            // nearer of candidate and lowest is taken.
            if (!space.angle && candidate < lowest - kEps)
                candidate = lowest;
            return space.closer(v, candidate, lowest);
        }

        // For maximum 4.2 with base 2 and step 0.5: m = trunc(4.4 + 1) = 5, the candidates are 4.5
        // and 0, and 4.5 is closer. It lies out of range, so highest becomes 4.0.
        const double m = std::trunc(space.distance(*maximum, base) / step + tolerance + 1.0);
        double highest = space.closer(*maximum, base + m * step, base + (1.0 - m) * step);
        if (!space.inRange(highest, set.m_minimum, maximum))
        {
            highest -= step;
            if (!space.inRange(highest, set.m_minimum, maximum))
                return base;
        }
        // A candidate outside [lowest, highest] moves to the nearer end. Continuing the example,
        // the value 5 gives candidate 5.0, which moves to 4.0.
        if (!space.inRange(candidate, lowest, &highest))
            candidate = space.closer(candidate, lowest, highest);
        else if (!space.angle && candidate < lowest - kEps)
            candidate = lowest;
        // An end replaces the candidate only when it is strictly nearer the value by more than
        // eps.
        candidate = space.closer(v, candidate, lowest);
        return space.closer(v, candidate, highest);
    }

    // In none mode, a value out of range goes to the nearer bound, and ties keep the minimum. With
    // min 0 and max 10, the value 12 gives 10.
    if (maximum && !space.inRange(v, set.m_minimum, maximum))
        return space.closer(v, set.m_minimum, *maximum);
    // Without a maximum, a real below the minimum is lifted to it; angles stay unchanged.
    if (!space.angle && v < set.m_minimum - kEps)
        return set.m_minimum;
    return v;
}

// ---- family ---------------------------------------------------------------------------------------

const CFxCustBlockParameterValueInfo* CFxCustBlockParameterValueInfo::GetParent() const
{
    return m_pImpl->m_pParent;
}

CFxCustBlockParameterValueInfo* CFxCustBlockParameterValueInfo::GetParentForModify()
{
    // The ForModify accessors return the stored pointer or vector itself, so edits change the
    // family directly and the other side is not updated.
    return m_pImpl->m_pParent;
}

const std::vector<CFxCustBlockParameterValueInfo*>& CFxCustBlockParameterValueInfo::GetChildren() const
{
    return m_pImpl->m_children;
}

std::vector<CFxCustBlockParameterValueInfo*>& CFxCustBlockParameterValueInfo::GetChildrenForModify()
{
    return m_pImpl->m_children;
}

bool CFxCustBlockParameterValueInfo::IsChild() const
{
    return m_pImpl->m_pParent != nullptr;
}

bool CFxCustBlockParameterValueInfo::IsParent() const
{
    return !m_pImpl->m_children.empty();
}

bool CFxCustBlockParameterValueInfo::IsStandAlone() const
{
    // A description is stand-alone when it has neither a parent nor children.
    return !IsChild() && !IsParent();
}

// ---- type names and naming ------------------------------------------------------------------------

bool CFxCustBlockParameterValueInfo::UseValueSet() const
{
    // The answer depends only on the value type, not on the limit mode.
    return isNumericType(m_pImpl->m_valueType);
}

OdString CFxCustBlockParameterValueInfo::GetBaseName() const
{
    const TypeNames* names = namesOf(m_pImpl->m_valueType);
    if (!names)
    {
        FX_ASSERT(!"Implement me!");
        return OdString();
    }
    // The untranslated base name is looked up under context "value_type".
    return CFxTranslate::TrOd("value_type", names->baseName);
}

CFxString CFxCustBlockParameterValueInfo::GetValueTypeName() const
{
    const TypeNames* names = namesOf(m_pImpl->m_valueType);
    // X and Y position also map to "Undefined" in the table.
    return CFxString(names ? names->typeName : L"Undefined");
}

OdString CFxCustBlockParameterValueInfo::GenerateName(const CFxDbCustBlockGraph* graph) const
{
    if (!graph)
        return OdString();
    // The names in use, gathered once: each candidate is then one look-up.
    std::unordered_set<std::wstring> taken;
    // Every name in the graph is collected through GetName, including this description's own and
    // the derived child names, so the result also differs from the current name.
    forEachValueInfo(graph, [&taken](const CFxCustBlockParameterValueInfo* info) { taken.insert(info->GetName().str()); });
    const OdString baseName = GetBaseName();
    const CFxNumberFormatter& formatter = CFxNumberFormatter::Get(graph->database());
    // Counts up from 1 and returns the first candidate that is not empty and not taken. With
    // "Distance1" and "Distance2" in use, the next base-plus-number candidate is returned.
    for (OdInt64 number = 1;; ++number)
    {
        const OdString candidate = baseName + formatter.FormatInteger(number);
        if (!candidate.isEmpty() && taken.count(candidate.str()) == 0)
            return candidate;
    }
}

OdString CFxCustBlockParameterValueInfo::GenerateName(const OdDbObjectId& graphId) const
{
    // An id that does not open as a graph gives null and hence an empty name.
    const CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(graphId.openObject(OdDb::kForRead));
    return GenerateName(graph.get());
}

bool CFxCustBlockParameterValueInfo::ValidateName(const OdString& name, const CFxDbCustBlockGraph* graph,
                                                  const CFxCustBlockParameterValueInfo* self)
{
    // An empty name or a null graph is never valid.
    if (name.isEmpty() || !graph)
        return false;
    bool unique = true;
    forEachValueInfo(graph, [&](const CFxCustBlockParameterValueInfo* info) {
        // Names are compared through GetName, so derived child names count too; self is excluded
        // by pointer identity.
        if (unique && info != self && info->GetName() == name)
            unique = false;
    });
    return unique;
}

bool CFxCustBlockParameterValueInfo::ValidateName(const OdString& name, const OdDbObjectId& graphId,
                                                  const CFxCustBlockParameterValueInfo* self)
{
    // An id that does not open as a graph gives null and hence false.
    const CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite));
    return ValidateName(name, graph.get(), self);
}
