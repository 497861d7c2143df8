// Attributes of the geometry that follows: colour, layer, line weight, fill, transparency.
#pragma once

#include "base/OdString.h"
#include "gi/OdCmColor.h"

enum OdGiFillType
{
    kOdGiFillAlways = 1,
    kOdGiFillNever = 2
};

/// Traits applied to the geometry sent after they are set.
class OdGiSubEntityTraits
{
public:
    virtual ~OdGiSubEntityTraits() = default;

    virtual void setColor(OdUInt16 colorIndex) = 0;
    virtual void setTrueColor(const OdCmEntityColor& color) = 0;
    virtual OdCmEntityColor trueColor() const = 0;
    virtual void setLayer(const OdString& layerName) = 0;
    /// Line weight in hundredths of a millimetre; 0 is the thinnest line.
    virtual void setLineWeight(int lineWeight) = 0;
    virtual void setFillType(OdGiFillType fillType) = 0;
    virtual OdGiFillType fillType() const = 0;
    virtual void setTransparency(const OdCmTransparency& transparency) = 0;
    /// Drops any material (geometry is drawn in plain colours).
    virtual void setNoMaterial() {}
};
