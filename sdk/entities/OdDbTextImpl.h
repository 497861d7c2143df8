// The data of single-line text (shared by attributes and attribute definitions).
#pragma once

#include "db/OdDbEntityImpl.h"
#include "entities/OdDbText.h"
#include "entities/OdDbTextFrame.h"

class OdDbTextImpl : public OdDbEntityImpl
{
public:
    OdGePoint3d m_position;
    OdGePoint3d m_alignmentPoint;
    OdDbTextFrame m_frame;
    double m_thickness = 0.0;
    OdString m_textString;
    OdString m_textStyle = L"Standard";
    OdDb::TextHorzMode m_horizontalMode = OdDb::kTextLeft;
    OdDb::TextVertMode m_verticalMode = OdDb::kTextBase;
};
