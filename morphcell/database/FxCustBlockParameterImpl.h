// The data common to every parameter kind: its points with their positions and grips, the flags,
// the palette order and the value descriptions.
#pragma once

#include "database/FxCustBlockElementIdConnection.h"
#include "database/FxCustBlockElementImpl.h"
#include "database/FxCustBlockParameterValueInfo.h"

#include "ge/OdGePoint3d.h"

#include <memory>
#include <vector>

/// Element data plus the fields every parameter has. Each kind's data makes its fixed number of
/// points and its value descriptions in its constructor.
class CFxCustBlockParameterImpl : public CFxCustBlockElementImpl
{
public:
    /// One moving point: the grip shown for it and its three positions.
    struct PointRecord
    {
        /// The grip element of this point (0 = none); the parameter takes input from it.
        CFxCustBlockElementIdInConnection grip;
        /// The point in the master block.
        OdGePoint3d defined;
        /// Where the point is in this insertion.
        OdGePoint3d current;
        /// Where it has been asked to go.
        OdGePoint3d updated;
    };

    explicit CFxCustBlockParameterImpl(unsigned int pointCount = 0);
    /// Copies every field; the value descriptions are copied with their parent and child links.
    CFxCustBlockParameterImpl(const CFxCustBlockParameterImpl& other);
    CFxCustBlockParameterImpl& operator=(const CFxCustBlockParameterImpl&) = delete;
    ~CFxCustBlockParameterImpl() override;

    /// Clears every grip connection that names the removed element.
    void OnConnectionRemoved(int id) override;
    /// The value descriptions in the kind's fixed order (the base: in the order they were made).
    virtual unsigned int GetValueInfoCount() const;
    virtual CFxCustBlockParameterValueInfo* GetValueInfo(unsigned int index) const;
    /// Current and updated position of every point become its defined position.
    virtual void ResetPointPositions();

    /// Makes a description of type owned by this data, a child of parent when one is given.
    CFxCustBlockParameterValueInfo* CreateValueInfo(CFxCustBlockParameterValueInfo::ValueType type,
                                                    CFxCustBlockParameterValueInfo* parent = nullptr);

    std::vector<PointRecord> m_points;
    /// A chained parameter's current positions do not follow transformations.
    bool m_bChain = false;
    bool m_bPropertyVisible = true;
    /// Place among the parameters in the property palette (0 = none).
    int m_order = 0;
    /// Where the block editor shows the parameter's action icon.
    OdGePoint3d m_activityIconPosition;

private:
    std::vector<std::unique_ptr<CFxCustBlockParameterValueInfo>> m_valueInfos;
};
