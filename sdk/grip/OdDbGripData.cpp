// One grip of an entity as the editor shows it.
#include "grip/OdDbGripData.h"

// Flags, the alternate base point and the callbacks not passed keep their member defaults.
OdDbGripData::OdDbGripData(const OdGePoint3d& point, void* appData, OdRxClass* appDataClass, GripOperationPtr hotGrip,
                           GripOperationPtr hover, GripOpStatusPtr opStatus)
    : m_gripPoint(point), m_appData(appData), m_appDataClass(appDataClass), m_hotGrip(hotGrip), m_hover(hover),
      m_opStatus(opStatus)
{
}

void OdDbGripData::setAlternateBasePoint(const OdGePoint3d* point)
{
    // The point is copied, so the caller's point need not outlive the grip.
    if (point)
        m_alternateBasePoint = *point;
    else
        m_alternateBasePoint.reset();
}
