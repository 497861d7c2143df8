// What a property of a customizable block reference is: the name, type, units and allowed values
// of one parameter value, as a reference lists it.
#pragma once

#include "base/OdArray.h"
#include "base/OdString.h"
#include "db/OdResBuf.h"

/// The description of one property of a block reference: one value (value info) of one parameter.
struct CFxDbBlkElementPropertyDescriptor
{
    /// The value info's name.
    OdString m_name;
    /// The index of the value info in its parameter.
    OdInt32 m_valueIndex = 0;
    /// An OdResBuf::ValueType: the type of the parameter's value (kRtNone when it has none), kRtString
    /// for visibility states.
    OdInt32 m_propertyType = OdResBuf::kRtNone;
    /// The parameter is not valid, so its value cannot be changed.
    bool m_readOnly = false;
    /// The parameter's IsPropertyVisible.
    bool m_visibleInProperties = true;
    /// The value info's description.
    OdString m_description;
    /// 1 when allowed values were collected, else 0.
    OdInt32 m_listFlag = 0;
    /// A CFxDbCustBlockReferenceProperty::UnitsType.
    OdInt32 m_unitsType = 0;
    /// The values the property may take, in order (empty when any value of its set may be given).
    OdArray<OdResBufPtr> m_allowedValues;

    // The value set of a distance or an angle (beyond the list above, which holds a list's values):
    // what a typed value snaps to. Other values keep the defaults.

    /// A CFxCustBlockParameterValueInfo::LimitType.
    OdInt32 m_limitType = 0;
    /// The step, in increment mode (0 otherwise).
    double m_increment = 0.0;
    /// Whether the value has a lower bound (m_minimum), and an upper one (m_maximum); never in list
    /// mode.
    bool m_hasMinimum = false;
    double m_minimum = 0.0;
    bool m_hasMaximum = false;
    double m_maximum = 0.0;
};
