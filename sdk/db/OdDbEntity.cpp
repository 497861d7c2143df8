// Entity display properties, their filing, and the dispatch of geometric operations to the grip
// protocol extension or to the entity class.
#include "db/OdDbEntity.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdDbEntityImpl.h"
#include "ge/OdGeExtents3d.h"
#include "ge/OdGeMatrix3d.h"
#include "grip/OdDbGripPointsPE.h"
#include "rx/OdRxClass.h"

OD_RX_NO_CONS_DEFINE_MEMBERS(OdDbEntity, OdDbObject)

namespace
{
// The grip protocol registered for the entity's class, if any.
OdDbGripPointsPE* gripProtocol(const OdDbEntity* entity)
{
    const OdRxClass* protocol = OdDbGripPointsPE::desc();
    // desc is null when the grip protocol class is not registered; then, as for a class with no
    // extension, every grip call falls back to the entity's own sub methods.
    return protocol ? static_cast<OdDbGripPointsPE*>(entity->isA()->queryExtension(protocol)) : nullptr;
}

constexpr int kSubclassMarker = 100;
} // namespace

OdDbEntity::OdDbEntity(OdDbEntityImpl* impl) : OdDbObject(impl)
{
}

OdDbEntityImpl* OdDbEntity::entityImpl() const
{
    return static_cast<OdDbEntityImpl*>(m_pImpl);
}

OdDbObjectId OdDbEntity::blockId() const
{
    // The entity's owner is taken as its block; no separate field is kept.
    return ownerId();
}

OdCmColor OdDbEntity::color() const
{
    assertReadEnabled();
    return entityImpl()->m_color;
}

void OdDbEntity::setColor(const OdCmColor& color)
{
    assertWriteEnabled();
    entityImpl()->m_color = color;
    // Setting any colour also sets the kept palette index to 7, so an index read with an earlier
    // true colour is not carried over.
    entityImpl()->m_trueColorIndex = 7;
}

OdUInt16 OdDbEntity::colorIndex() const
{
    return color().colorIndex();
}

void OdDbEntity::setColorIndex(OdUInt16 index)
{
    // Goes through setColor, so it needs write access and also sets the kept palette index as
    // setColor does.
    setColor(OdCmColor::fromIndex(index));
}

OdString OdDbEntity::layer() const
{
    assertReadEnabled();
    return entityImpl()->m_layer;
}

void OdDbEntity::setLayer(const OdString& layerName)
{
    assertWriteEnabled();
    entityImpl()->m_layer = layerName;
}

OdString OdDbEntity::linetype() const
{
    assertReadEnabled();
    return entityImpl()->m_linetype;
}

void OdDbEntity::setLinetype(const OdString& linetypeName)
{
    assertWriteEnabled();
    entityImpl()->m_linetype = linetypeName;
}

double OdDbEntity::linetypeScale() const
{
    assertReadEnabled();
    return entityImpl()->m_linetypeScale;
}

void OdDbEntity::setLinetypeScale(double scale)
{
    assertWriteEnabled();
    entityImpl()->m_linetypeScale = scale;
}

OdInt16 OdDbEntity::lineWeight() const
{
    assertReadEnabled();
    return entityImpl()->m_lineWeight;
}

void OdDbEntity::setLineWeight(OdInt16 lineWeight)
{
    assertWriteEnabled();
    entityImpl()->m_lineWeight = lineWeight;
}

OdCmTransparency OdDbEntity::transparency() const
{
    assertReadEnabled();
    return entityImpl()->m_transparency;
}

void OdDbEntity::setTransparency(const OdCmTransparency& transparency)
{
    assertWriteEnabled();
    entityImpl()->m_transparency = transparency;
}

OdDb::Visibility OdDbEntity::visibility() const
{
    assertReadEnabled();
    return entityImpl()->m_invisible ? OdDb::kInvisible : OdDb::kVisible;
}

OdResult OdDbEntity::setVisibility(OdDb::Visibility visibility, bool doSubents)
{
    assertWriteEnabled();
    // Any value other than kInvisible stores visible; the subclass hook runs after the flag is
    // set, and the answer is eOk whatever it does.
    entityImpl()->m_invisible = visibility == OdDb::kInvisible;
    subSetVisibility(visibility, doSubents);
    return eOk;
}

void OdDbEntity::setPropertiesFrom(const OdDbEntity* source)
{
    // A null source leaves this entity unchanged.
    if (!source)
        return;
    // The source must be readable and this entity writable before anything is copied.
    source->assertReadEnabled();
    assertWriteEnabled();
    const OdDbEntityImpl* from = source->entityImpl();
    OdDbEntityImpl* to = entityImpl();
    to->m_color = from->m_color;
    to->m_layer = from->m_layer;
    to->m_linetype = from->m_linetype;
    to->m_linetypeScale = from->m_linetypeScale;
    to->m_lineWeight = from->m_lineWeight;
    to->m_transparency = from->m_transparency;
    // The kept palette index is not copied, so a true colour taken from the source keeps this
    // entity's own index.
    to->m_invisible = from->m_invisible;
}

OdResult OdDbEntity::transformBy(const OdGeMatrix3d& transform)
{
    assertWriteEnabled();
    // Write access is checked here, so each subTransformBy override runs only after it has passed.
    return subTransformBy(transform);
}

OdResult OdDbEntity::getTransformedCopy(const OdGeMatrix3d& transform, OdSmartPtr<OdDbEntity>& copy) const
{
    assertReadEnabled();
    return subGetTransformedCopy(transform, copy);
}

OdResult OdDbEntity::getGeomExtents(OdGeExtents3d& extents) const
{
    assertReadEnabled();
    return subGetGeomExtents(extents);
}

OdResult OdDbEntity::getStretchPoints(OdGePoint3dArray& points) const
{
    assertReadEnabled();
    // A grip protocol registered for the class wins over the class's own sub overrides, here and
    // in the three grip calls below.
    if (OdDbGripPointsPE* protocol = gripProtocol(this))
        return protocol->getStretchPoints(this, points);
    return subGetStretchPoints(points);
}

OdResult OdDbEntity::moveStretchPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    assertWriteEnabled();
    if (OdDbGripPointsPE* protocol = gripProtocol(this))
        return protocol->moveStretchPointsAt(this, indices, offset);
    return subMoveStretchPointsAt(indices, offset);
}

OdResult OdDbEntity::getGripPoints(OdGePoint3dArray& points) const
{
    assertReadEnabled();
    if (OdDbGripPointsPE* protocol = gripProtocol(this))
        return protocol->getGripPoints(this, points);
    return subGetGripPoints(points);
}

OdResult OdDbEntity::moveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    assertWriteEnabled();
    if (OdDbGripPointsPE* protocol = gripProtocol(this))
        return protocol->moveGripPointsAt(this, indices, offset);
    return subMoveGripPointsAt(indices, offset);
}

OdResult OdDbEntity::explode(OdRxObjectPtrArray& entitySet) const
{
    assertReadEnabled();
    return subExplode(entitySet);
}

bool OdDbEntity::worldDraw(OdGiWorldDraw* worldDraw) const
{
    assertReadEnabled();
    // A null draw context answers false without calling the subclass.
    return worldDraw ? subWorldDraw(worldDraw) : false;
}

OdResult OdDbEntity::subTransformBy(const OdGeMatrix3d&)
{
    // The base answer is eNotApplicable, which subGetTransformedCopy passes on when a subclass
    // does not override this.
    return eNotApplicable;
}

OdResult OdDbEntity::subGetTransformedCopy(const OdGeMatrix3d& transform, OdSmartPtr<OdDbEntity>& copy) const
{
    // The copy is made by cloning and then transforming the clone; a clone that is not an entity
    // answers eNotApplicable.
    OdDbEntityPtr clone = OdDbEntity::cast(this->clone());
    if (clone.isNull())
        return eNotApplicable;
    const OdResult result = clone->transformBy(transform);
    // copy is replaced only on success; on failure it keeps whatever it held, and the result is
    // passed back.
    if (result == eOk)
        copy = clone;
    return result;
}

OdResult OdDbEntity::subGetGeomExtents(OdGeExtents3d&) const
{
    return eNotApplicable;
}

OdResult OdDbEntity::subGetStretchPoints(OdGePoint3dArray& points) const
{
    // Without a class-specific stretch, the stretch points are the grip points.
    return subGetGripPoints(points);
}

OdResult OdDbEntity::subMoveStretchPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    return subMoveGripPointsAt(indices, offset);
}

OdResult OdDbEntity::subGetGripPoints(OdGePoint3dArray&) const
{
    return eNotApplicable;
}

OdResult OdDbEntity::subMoveGripPointsAt(const OdArray<int>&, const OdGeVector3d&)
{
    return eNotApplicable;
}

OdResult OdDbEntity::subExplode(OdRxObjectPtrArray&) const
{
    return eNotApplicable;
}

bool OdDbEntity::subWorldDraw(OdGiWorldDraw*) const
{
    // The base draw answers true although it draws nothing.
    return true;
}

void OdDbEntity::subSetVisibility(OdDb::Visibility, bool)
{
}

void OdDbEntity::subAppendedToBlock()
{
}

bool OdDbEntity::subDefinesBlockAttribute() const
{
    return false;
}

OdResult OdDbEntity::dwgInFields(OdDbDwgFiler* filer)
{
    // The base object's fields come first, in the same order dwgOutFields writes them; a failure
    // there stops before any entity field is read.
    const OdResult result = OdDbObject::dwgInFields(filer);
    if (result != eOk)
        return result;
    OdDbEntityImpl* data = entityImpl();
    // Colour is filed as method, index and RGB; all three are always present, so the read stays
    // aligned with the write.
    const OdUInt8 method = filer->rdUInt8();
    const OdInt16 index = filer->rdInt16();
    const OdUInt32 rgb = filer->rdUInt32();
    if (method == OdCmEntityColor::kByColor)
    {
        // RGB is packed as 0x00RRGGBB: for 0x00FF8000, red is 255, green 128 and blue 0.
        data->m_color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8),
                             static_cast<OdUInt8>(rgb));
        // With a true colour the index is only kept as the palette index; otherwise it becomes the
        // colour's index.
        data->m_trueColorIndex = index;
    }
    else
        data->m_color.setColorIndex(static_cast<OdUInt16>(index));
    // Colour names, layer and linetype are filed as plain strings, not ids.
    data->m_color.setNames(filer->rdString());
    data->m_layer = filer->rdString();
    data->m_linetype = filer->rdString();
    data->m_linetypeScale = filer->rdDouble();
    data->m_lineWeight = filer->rdInt16();
    const OdUInt8 transparencyMethod = filer->rdUInt8();
    const OdUInt8 alpha = filer->rdUInt8();
    // A method above kByAlpha answers eInvalidData; the fields read before it stay set on the
    // entity.
    if (transparencyMethod > OdCmTransparency::kByAlpha)
        return eInvalidData;
    data->m_transparency.setMethod(static_cast<OdCmTransparency::transparencyMethod>(transparencyMethod));
    // The alpha byte is always read, to stay aligned, but it is applied only for kByAlpha.
    if (transparencyMethod == OdCmTransparency::kByAlpha)
        data->m_transparency.setAlpha(alpha);
    data->m_invisible = filer->rdBool();
    return eOk;
}

void OdDbEntity::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbObject::dwgOutFields(filer);
    const OdDbEntityImpl* data = entityImpl();
    // The field order here must match dwgInFields exactly.
    filer->wrUInt8(data->m_color.colorMethod());
    filer->wrInt16(data->m_color.isByColor() ? data->m_trueColorIndex
                                             : static_cast<OdInt16>(data->m_color.colorIndex()));
    filer->wrUInt32(data->m_color.rgb());
    filer->wrString(data->m_color.colorName());
    filer->wrString(data->m_layer);
    filer->wrString(data->m_linetype);
    filer->wrDouble(data->m_linetypeScale);
    filer->wrInt16(data->m_lineWeight);
    // Method and alpha are both always written; dwgInFields reads both before deciding what to
    // apply.
    filer->wrUInt8(data->m_transparency.method());
    filer->wrUInt8(data->m_transparency.alpha());
    filer->wrBool(data->m_invisible);
}

OdResult OdDbEntity::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbObject::dxfInFields(filer);
    if (result != eOk)
        return result;
    // The entity's group codes must start with the AcDbEntity subclass marker; without it, no
    // entity property is read.
    if (!filer->atSubclassData(L"AcDbEntity"))
        return eBadDxfSequence;
    OdDbEntityImpl* data = entityImpl();
    // kNoPaletteIndex stays unless a 62 item is read, and dxfOutFields then leaves 62 out for a
    // true colour.
    OdInt16 paletteIndex = OdDbEntityImpl::kNoPaletteIndex;
    // Properties may come in any order; the first item of the next subclass ends them.
    bool inProperties = true;
    while (inProperties && !filer->atEOF())
    {
        const int code = filer->nextItem();
        switch (code)
        {
        case 8: data->m_layer = filer->rdString(); break;
        case 6: data->m_linetype = filer->rdString(); break;
        case 62:
        {
            // A true colour (420) also carries a palette index, which must not win but is kept.
            const int index = filer->rdInt16();
            // The sign of a 62 index is dropped: -5 and 5 both give 5.
            paletteIndex = static_cast<OdInt16>(index < 0 ? -index : index);
            // If a 420 has already set a true colour, the index is only kept; if 62 comes first, a
            // later 420 sets the RGB colour over it.
            if (!data->m_color.isByColor())
                data->m_color.setColorIndex(static_cast<OdUInt16>(paletteIndex));
            break;
        }
        case 420:
        {
            const OdUInt32 rgb = static_cast<OdUInt32>(filer->rdInt32());
            data->m_color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8),
                                 static_cast<OdUInt8>(rgb));
            break;
        }
        case 430: data->m_color.setNames(filer->rdString()); break;
        case 370: data->m_lineWeight = filer->rdInt16(); break;
        case 48: data->m_linetypeScale = filer->rdDouble(); break;
        // Any non-zero 60 reads as invisible.
        case 60: data->m_invisible = filer->rdInt16() != 0; break;
        case 440:
        {
            const OdUInt32 value = static_cast<OdUInt32>(filer->rdInt32());
            // Bit 0x02000000 marks an alpha value in the low byte, so 0x020000FF sets alpha 255;
            // without the bit, transparency is left as it was.
            if ((value & 0x02000000u) != 0)
                data->m_transparency.setAlpha(static_cast<OdUInt8>(value & 0xFF));
            break;
        }
        case 67: // model/paper space flag: the owner tells
        case 410: // layout name
        case 347: // material
        case 348: // visual style
        case 284: // shadow mode
        case 390: // plot style
        case 380: // plot style type
        case 92:  // proxy graphics size
        case 310: // proxy graphics
            // These codes are consumed and ignored, so the loop goes on to the next item.
            break;
        default:
            // The first unknown code belongs to the next subclass, so it is pushed back for that
            // subclass's reader.
            filer->pushBackItem();
            inProperties = false;
            break;
        }
    }
    // The palette index is stored only for a true colour, matching dwgOutFields, which files it
    // only then.
    if (data->m_color.isByColor())
        data->m_trueColorIndex = paletteIndex;
    return eOk;
}

void OdDbEntity::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    const OdDbEntityImpl* data = entityImpl();
    // The subclass marker, code 100, is written first, as dxfInFields requires.
    filer->wrString(kSubclassMarker, L"AcDbEntity");
    filer->wrString(8, data->m_layer);
    // Defaults are left out: a ByLayer linetype, lineweight -1, linetype scale 1.0 and a visible
    // entity write no item.
    if (data->m_linetype.str() != L"ByLayer")
        filer->wrString(6, data->m_linetype);
    if (data->m_color.isByColor())
    {
        // A true colour writes 62 only when a palette index was kept, then 420 as 0x00RRGGBB, and
        // 430 for a non-empty colour name.
        if (data->m_trueColorIndex != OdDbEntityImpl::kNoPaletteIndex)
            filer->wrInt16(62, data->m_trueColorIndex);
        filer->wrInt32(420, static_cast<OdInt32>(data->m_color.rgb()));
        if (!data->m_color.colorName().isEmpty())
            filer->wrString(430, data->m_color.colorName());
    }
    else if (!data->m_color.isByLayer())
        filer->wrInt16(62, static_cast<OdInt16>(data->m_color.colorIndex()));
    if (data->m_lineWeight != -1)
        filer->wrInt16(370, data->m_lineWeight);
    if (data->m_linetypeScale != 1.0)
        filer->wrDouble(48, data->m_linetypeScale);
    if (data->m_invisible)
        filer->wrInt16(60, 1);
    // Transparency is written only for kByAlpha, with bit 0x02000000 set so that dxfInFields
    // recognises it.
    if (data->m_transparency.isByAlpha())
        filer->wrInt32(440, static_cast<OdInt32>(0x02000000u | data->m_transparency.alpha()));
}
