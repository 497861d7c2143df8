// The data every entity files: its display properties.
#pragma once

#include "db/OdDbObjectImpl.h"
#include "gi/OdCmColor.h"

/// Display properties shared by all entities. Entity classes derive their data from this class.
class OdDbEntityImpl : public OdDbObjectImpl
{
public:
    OdCmColor m_color;                 ///< by layer unless set
    /// The palette index filed beside a true colour (DXF 62 with 420), kept as read for programs
    /// that show no true colours; kNoPaletteIndex when the file gave none, 7 for colours set here.
    OdInt16 m_trueColorIndex = 7;
    static constexpr OdInt16 kNoPaletteIndex = -1;
    OdString m_layer = L"0";
    OdString m_linetype = L"ByLayer";
    double m_linetypeScale = 1.0;
    OdInt16 m_lineWeight = -1;         ///< hundredths of a millimetre; -1 by layer, -2 by block, -3 default
    OdCmTransparency m_transparency;   ///< by layer unless set
    bool m_invisible = false;
};
