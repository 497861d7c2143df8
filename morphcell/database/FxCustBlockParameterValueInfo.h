// The description of one value of a parameter (a distance, an angle, a position, a state): its name
// in the property palette and its value set, the list or the steps a changed value snaps to.
#pragma once

#include "base/OdArray.h"
#include "base/OdResult.h"
#include "base/OdString.h"
#include "db/OdDbObjectId.h"
#include "ge/OdGePoint3d.h"
#include "rx/OdSmartPtr.h"

#include "CFxString.h"

#include <vector>

class CFxCustBlockParameter;
class CFxCustBlockParameterValueInfoImpl;
class CFxDbCustBlockGraph;
class OdDbDwgFiler;
class OdDbDxfFiler;

/// One value of a parameter. The value type is fixed when the description is made; the value set
/// (none, increment with minimum and maximum, or list) applies to the numeric types only (distances
/// and angles, see UseValueSet) and every value-set operation leaves the other types alone. Angles
/// are radians and compare modulo 2 pi; values compare within 1e-10.
///
/// A description belongs to its parameter's data, which makes it (CFxCustBlockParameterImpl::
/// CreateValueInfo); a child description (the X or Y part of a position) knows its parent and the
/// parent its children. Operations that take the owning parameter use it for the definition value
/// (the value with every point at its defined position) and, when it changes filed data, for the
/// write check of its graph; a null parameter skips both.
class CFxCustBlockParameterValueInfo
{
public:
    /// What the value is. Types 3 to 6 are numeric and use value sets.
    enum ValueType
    {
        kPosition = 0,
        kXPosition = 1,
        kYPosition = 2,
        kDistance = 3,
        kXDistance = 4,
        kYDistance = 5,
        kAngle = 6,
        kMirrorState = 7,
        kVisibility = 8,
        kTable = 9,
        kBlockTable = 10,
    };
    /// How the value is restricted.
    enum LimitType
    {
        kLimitNone = 0,      ///< minimum and optional maximum only
        kLimitIncrement = 1, ///< steps of the increment from the definition value, within the bounds
        kLimitList = 2,      ///< one of the listed values
    };
    /// The tolerance of value comparisons.
    static constexpr double kTolerance = 1e-10;

    /// A description of type, a child of parent when one is given (the parent lists it then).
    explicit CFxCustBlockParameterValueInfo(int type, CFxCustBlockParameterValueInfo* parent = nullptr);
    /// A copy of every field but the family links (no parent, no children).
    CFxCustBlockParameterValueInfo(const CFxCustBlockParameterValueInfo& other);
    CFxCustBlockParameterValueInfo& operator=(const CFxCustBlockParameterValueInfo&) = delete;
    virtual ~CFxCustBlockParameterValueInfo();

    /// Limit type, name, description, position, minimum, maximum, increment, has-maximum flag, list
    /// count and entries (the value type is the kind's). Refuses (eInvalidData) an unknown limit
    /// type, a negative or non-finite increment, non-finite bounds or list entries and a negative
    /// list count; the description is then left as it was.
    virtual OdResult dwgInFields(OdDbDwgFiler* filer);
    virtual void dwgOutFields(OdDbDwgFiler* filer) const;
    /// Descriptions have no DXF form: nothing is read or written, and the answer is eOk.
    virtual OdResult dxfInFields(OdDbDxfFiler* filer);
    virtual void dxfOutFields(OdDbDxfFiler* filer) const;

    int GetValueType() const;
    void SetValueType(int type);
    int GetLimitType() const;

    /// The name; a child of type X (Y) position answers its parent's name followed by " X" (" Y").
    OdString GetName() const;
    /// Stores name (a child of type X or Y position reports the assertion "0": its name is derived).
    void SetName(const OdString& name, OdSmartPtr<CFxCustBlockParameter> parameter);
    const OdString& GetDescription() const;
    void SetDescription(const OdString& description);
    /// Where the block editor shows the value's label.
    const OdGePoint3d& GetPosition() const;
    void SetPosition(const OdGePoint3d& position);

    /// The increment, only in increment mode.
    bool GetIncrement(double& increment) const;
    /// The list, only in list mode.
    bool GetList(OdArray<double>& values) const;
    /// The minimum, except in list mode.
    bool GetMimimum(double& minimum) const;
    /// The maximum, when one is set and not in list mode.
    bool GetMaximum(double& maximum) const;

    /// No limit: the definition value leaves the kept list, which is sorted; the increment is 0;
    /// the bounds stay.
    void SetNone(OdSmartPtr<CFxCustBlockParameter> parameter);
    /// Increment mode with |step| (at most 2 pi for angles); the list is cleaned as by SetNone and
    /// the bounds stay. A step that is not finite changes nothing.
    void SetIncrement(double step, OdSmartPtr<CFxCustBlockParameter> parameter);
    /// List mode with values (an empty array keeps the current list) plus the definition value,
    /// angles brought into one turn, sorted, entries within 1e-10 of their predecessor and entries
    /// that are not finite dropped; bounds and increment are cleared. An empty result means no limit.
    void SetList(const OdArray<double>& values, OdSmartPtr<CFxCustBlockParameter> parameter);
    /// The minimum (not in list mode), moved to the definition value when it would exclude it. A
    /// value that is not finite changes nothing.
    void SetMinimum(double minimum, OdSmartPtr<CFxCustBlockParameter> parameter);
    /// The maximum (not in list mode); null removes it. A maximum that would exclude the definition
    /// value becomes the definition value; one that is not finite changes nothing.
    void SetMaximum(const double* maximum, OdSmartPtr<CFxCustBlockParameter> parameter);

    /// The value of the set closest to value: the nearest list entry (of equally near entries the
    /// smallest), the nearest step of the increment from the definition value within the bounds, or
    /// value held within the bounds. Other types, a missing definition value in increment mode and
    /// values that are not finite answer value unchanged; an empty list reports the assertion "0".
    double GetClosestValue(double value, OdSmartPtr<CFxCustBlockParameter> parameter) const;

    const CFxCustBlockParameterValueInfo* GetParent() const;
    CFxCustBlockParameterValueInfo* GetParentForModify();
    const std::vector<CFxCustBlockParameterValueInfo*>& GetChildren() const;
    std::vector<CFxCustBlockParameterValueInfo*>& GetChildrenForModify();
    bool IsChild() const;
    bool IsParent() const;
    bool IsStandAlone() const;

    /// Whether the type uses value sets (distances and angles).
    bool UseValueSet() const;
    /// The translated base of generated names ("Distance", "Angle", ...; context "value_type");
    /// an unknown type reports the assertion "!\"Implement me!\"" and answers an empty text.
    OdString GetBaseName() const;
    /// The type's name ("Distance", "Visibility State", ...; "Undefined" for unknown types).
    CFxString GetValueTypeName() const;

    /// A name no other description of any parameter of graph carries: the base name followed by
    /// 1, 2, 3, ... as the drawing's number formatter writes them.
    OdString GenerateName(const CFxDbCustBlockGraph* graph) const;
    /// As above, with the graph opened for read.
    OdString GenerateName(const OdDbObjectId& graphId) const;
    /// Whether name may be used by self in graph: not empty, a graph is given, and no description of
    /// any parameter of graph other than self carries it (exact comparison).
    static bool ValidateName(const OdString& name, const CFxDbCustBlockGraph* graph,
                             const CFxCustBlockParameterValueInfo* self);
    /// As above, with the graph opened for write.
    static bool ValidateName(const OdString& name, const OdDbObjectId& graphId,
                             const CFxCustBlockParameterValueInfo* self);

private:
    friend class CFxCustBlockParameterValueInfoImpl;

    /// The owning parameter's definition value for this description, when it is a real or an angle.
    bool DefinitionValue(CFxCustBlockParameter* parameter, double& value) const;
    /// The write check of the owning parameter's graph (nothing without a parameter).
    static void AssertWriteEnabled(CFxCustBlockParameter* parameter);
    /// Drops the definition value from the list and sorts it.
    void CleanList(double definition, bool hasDefinition);

    CFxCustBlockParameterValueInfoImpl* m_pImpl;
};
