// The colours of a drawing's layers, for drawing entities whose colour is "by layer".
#pragma once

#include "base/OdString.h"
#include "gi/OdCmColor.h"

#include <string>
#include <unordered_map>

class OdDbDatabase;

/// The colour of each layer of a drawing's LAYER table (group 62, or the true colour 420 when
/// the record has one), found by name with case ignored. A layer switched off keeps its colour
/// (a negative 62 gives its absolute value).
class McLayerColors
{
public:
    McLayerColors() = default;
    explicit McLayerColors(OdDbDatabase* database);

    /// The colour of layer; palette colour 7 for a layer the drawing does not have.
    OdCmEntityColor colorOf(const OdString& layer) const;

private:
    std::unordered_map<std::wstring, OdCmEntityColor> m_colors;
};
