// Layer colours read from the drawing's LAYER table records.
#include "McLayerColors.h"

#include "base/OdNumberText.h"
#include "db/OdDbSymbolTableIterator.h"
#include "dxf/OdDbDxfTable.h"
#include "dxf/OdDbDxfTableRecord.h"

#include <cstdlib>

namespace
{
constexpr OdUInt16 kForegroundIndex = 7;

// The colour a layer record's items give: its true colour, else its palette colour.
OdCmEntityColor recordColor(const OdDxfRawItems& items)
{
    OdCmEntityColor color;
    // Fallback when the record has no usable 62: palette colour 7.
    color.setColorIndex(kForegroundIndex);
    if (const OdDxfRawItem* index = items.find(62))
    {
        int value = 0;
        // Zero and magnitudes of 256 or more are ignored; a negative value, as on a switched-off
        // layer, keeps its absolute index.
        if (OdNumberText::parseInt(index->text.toUtf8(), value) && value != 0 && std::abs(value) < 256)
            color.setColorIndex(static_cast<OdUInt16>(std::abs(value)));
    }
    // A 420 true colour, read after 62, replaces the palette index; its integer packs red in bits
    // 16-23, green in 8-15 and blue in 0-7.
    if (const OdDxfRawItem* rgb = items.find(420))
    {
        OdUInt32 value = 0;
        if (OdNumberText::parseInt(rgb->text.toUtf8(), value))
            color.setRGB(static_cast<OdUInt8>(value >> 16), static_cast<OdUInt8>(value >> 8),
                         static_cast<OdUInt8>(value));
    }
    return color;
}
} // namespace

McLayerColors::McLayerColors(OdDbDatabase* database)
{
    const OdDbDxfTablePtr table = OdDbDxfTable::cast(OdDbDxfTable::find(database, L"LAYER").openObject());
    // Without a LAYER table the map stays empty, and colorOf gives colour 7 for every layer.
    if (table.isNull())
        return;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
        if (const OdDbDxfTableRecordPtr record = OdDbDxfTableRecord::cast(it->getRecord()))
            m_colors[record->getName().comparisonKey()] = recordColor(record->items());
}

OdCmEntityColor McLayerColors::colorOf(const OdString& layer) const
{
    const auto found = m_colors.find(layer.comparisonKey());
    if (found != m_colors.end())
        return found->second;
    OdCmEntityColor color;
    color.setColorIndex(kForegroundIndex);
    return color;
}
