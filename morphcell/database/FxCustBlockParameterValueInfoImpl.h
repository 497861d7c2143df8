// The data of a value description.
#pragma once

#include "database/FxCustBlockParameterValueInfo.h"

#include "base/OdArray.h"
#include "base/OdString.h"
#include "ge/OdGePoint3d.h"

#include <vector>

/// Fields of CFxCustBlockParameterValueInfo.
class CFxCustBlockParameterValueInfoImpl
{
public:
    static CFxCustBlockParameterValueInfoImpl* GetImpl(CFxCustBlockParameterValueInfo* info) { return info->m_pImpl; }
    static const CFxCustBlockParameterValueInfoImpl* GetImpl(const CFxCustBlockParameterValueInfo* info)
    {
        return info->m_pImpl;
    }

    int m_valueType = CFxCustBlockParameterValueInfo::kPosition;
    int m_limitType = CFxCustBlockParameterValueInfo::kLimitNone;
    OdString m_name;
    OdString m_description;
    OdGePoint3d m_position;
    double m_minimum = 0.0;
    /// Valid only while m_bHasMaximum is set.
    double m_maximum = 0.0;
    bool m_bHasMaximum = false;
    /// Never negative.
    double m_increment = 0.0;
    /// Ascending once set through SetList.
    OdArray<double> m_list;
    CFxCustBlockParameterValueInfo* m_pParent = nullptr;
    std::vector<CFxCustBlockParameterValueInfo*> m_children;
};
