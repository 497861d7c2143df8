// The data every entity files: its display properties.
#pragma once

#include "base/OdSharedName.h"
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
    // Shared: most entities of a drawing repeat a few names, and "ByLayer" is too long to be kept
    // inside a string object.
    OdSharedName m_layer = layerZero();
    OdSharedName m_linetype = byLayer();
    double m_linetypeScale = 1.0;
    OdInt16 m_lineWeight = -1;         ///< hundredths of a millimetre; -1 by layer, -2 by block, -3 default
    OdCmTransparency m_transparency;   ///< by layer unless set
    bool m_invisible = false;

private:
    // The defaults, looked up once rather than for each entity made.
    static const OdSharedName& layerZero()
    {
        static const OdSharedName name(OdString(L"0"));
        return name;
    }
    static const OdSharedName& byLayer()
    {
        static const OdSharedName name(OdString(L"ByLayer"));
        return name;
    }
};
