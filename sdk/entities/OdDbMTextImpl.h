// The data of multi-line text.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "entities/OdDbMText.h"

// Holds the state kept behind OdDbMText's mtextImpl(). A new object starts top left, left to
// right, in the XY plane reading along X, with text height 1, no wrapping and the Standard style.
class OdDbMTextImpl : public OdDbEntityImpl
{
public:
    OdGePoint3d m_location;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    OdGeVector3d m_direction = OdGeVector3d::kXAxis;
    double m_textHeight = 1.0;
    double m_width = 0.0;
    double m_height = 0.0;
    OdDbMText::AttachmentPoint m_attachment = OdDbMText::kTopLeft;
    OdDbMText::FlowDirection m_flowDirection = OdDbMText::kLtoR;
    OdString m_contents;
    OdString m_textStyle = L"Standard";
    OdInt16 m_lineSpacingStyle = 1;
    double m_lineSpacingFactor = 1.0;
};
