// Attributes of block references: tag, flags, placement from their definition, multi-line
// contents, drawing and filing.
#include "entities/OdDbAttribute.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdDbObjectAccess.h"
#include "entities/OdDbAttributeImpl.h"
#include "ge/OdGeExtents3d.h"
#include "rx/OdRxClass.h"

OD_RX_DEFINE_MEMBERS_EX(
    OdDbAttribute, OdDbText,
    []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbAttribute, kOdRxObjAttach); }, 0, 0, 0, L"ATTRIB",
    OdString(), 0)

OdDbAttribute::OdDbAttribute() : OdDbText(new OdDbAttributeImpl) {}

// The cast holds because the constructor hands OdDbText an OdDbAttributeImpl.
OdDbAttributeImpl* OdDbAttribute::attributeImpl() const
{
    return static_cast<OdDbAttributeImpl*>(textImpl());
}

// ---- properties -----------------------------------------------------------------------------------

OdString OdDbAttribute::tag() const
{
    assertReadEnabled();
    return attributeImpl()->m_tag;
}

void OdDbAttribute::setTag(const OdString& tag)
{
    assertWriteEnabled();
    attributeImpl()->m_tag = tag;
}

bool OdDbAttribute::isInvisible() const
{
    assertReadEnabled();
    // The flags share one bit set in the impl, read with hasFlag and written with setFlag.
    return attributeImpl()->hasFlag(OdDbAttributeImpl::kInvisible);
}

void OdDbAttribute::setInvisible(bool invisible)
{
    assertWriteEnabled();
    attributeImpl()->setFlag(OdDbAttributeImpl::kInvisible, invisible);
}

bool OdDbAttribute::isConstant() const
{
    assertReadEnabled();
    return attributeImpl()->hasFlag(OdDbAttributeImpl::kConstant);
}

void OdDbAttribute::setConstant(bool constant)
{
    assertWriteEnabled();
    attributeImpl()->setFlag(OdDbAttributeImpl::kConstant, constant);
}

bool OdDbAttribute::isVerifiable() const
{
    assertReadEnabled();
    return attributeImpl()->hasFlag(OdDbAttributeImpl::kVerifiable);
}

bool OdDbAttribute::isPreset() const
{
    assertReadEnabled();
    return attributeImpl()->hasFlag(OdDbAttributeImpl::kPreset);
}

bool OdDbAttribute::lockPositionInBlock() const
{
    assertReadEnabled();
    return attributeImpl()->m_lockPosition;
}

void OdDbAttribute::setLockPositionInBlock(bool locked)
{
    assertWriteEnabled();
    attributeImpl()->m_lockPosition = locked;
}

OdInt16 OdDbAttribute::fieldLength() const
{
    assertReadEnabled();
    return attributeImpl()->m_fieldLength;
}

void OdDbAttribute::setFieldLength(OdInt16 length)
{
    assertWriteEnabled();
    attributeImpl()->m_fieldLength = length;
}

OdResult OdDbAttribute::setAttributeFromBlock(const OdDbAttributeDefinition* definition,
                                              const OdGeMatrix3d& blockTransform)
{
    // A null definition is refused before any access check or change.
    if (!definition)
        return eNullObjectPointer;
    definition->assertReadEnabled();
    assertWriteEnabled();
    // The definition's data is reached through OdDbObjectAccess and read as an OdDbAttributeImpl,
    // the type its constructor creates.
    const auto& from = *static_cast<const OdDbAttributeImpl*>(OdDbObjectAccess::impl(definition));
    OdDbAttributeImpl* to = attributeImpl();

    // What can fail is worked out before anything changes: a transform the text cannot follow
    // leaves the attribute as it was, not half placed.
    OdDbTextFrame placedFrame = from.m_frame;
    if (!placedFrame.transformBy(blockTransform))
        return eNotApplicable;
    OdDbMTextPtr mtext;
    // The definition's contents are cloned, so placing them never moves the definition's own.
    if (!from.m_mtext.isNull())
        mtext = OdDbMText::cast(from.m_mtext->clone());
    else if (!to->m_mtext.isNull())
        // Multi-line contents of a now single-line definition stay, placed where its text goes.
        mtext = from.mtextFromText();
    if (!mtext.isNull())
    {
        // The attribute's own multi-line contents replace those taken from the definition; the
        // rest of the definition's MText is kept.
        if (!to->m_mtext.isNull())
            mtext->setContents(to->m_mtext->contents());
        // A failing transform of the contents also returns before any field of the attribute is
        // written.
        const OdResult placed = mtext->transformBy(blockTransform);
        if (placed != eOk)
            return placed;
    }

    // The text is saved before properties and placement are copied, then put back. An empty one
    // takes the definition's text instead: "" against a definition text of "N/A" gives "N/A".
    const OdString keptText = to->m_textString;
    setPropertiesFrom(definition);
    to->copyPlacementFrom(from);
    to->m_textString = keptText.isEmpty() ? from.m_textString : keptText;
    // This is null when neither side is multi-line, which leaves the attribute single-line.
    to->m_mtext = mtext;
    // The text alone: its contents are placed already. The frame was tried above, so this succeeds.
    return OdDbText::subTransformBy(blockTransform);
}

// ---- multi-line contents --------------------------------------------------------------------------

bool OdDbAttribute::isMTextAttribute() const
{
    assertReadEnabled();
    return !attributeImpl()->m_mtext.isNull();
}

OdDbMTextPtr OdDbAttribute::getMTextAttribute() const
{
    assertReadEnabled();
    const OdDbMTextPtr& mtext = attributeImpl()->m_mtext;
    // A clone is handed out, so changes the caller makes do not reach the attribute.
    return mtext.isNull() ? OdDbMTextPtr() : OdDbMText::cast(mtext->clone());
}

void OdDbAttribute::setMTextAttribute(const OdDbMText* mtext)
{
    assertWriteEnabled();
    // The attribute keeps its own clone and does not hold the caller's object.
    attributeImpl()->m_mtext = mtext ? OdDbMText::cast(mtext->clone()) : OdDbMTextPtr();
}

void OdDbAttribute::convertIntoMTextAttribute(bool multiLine)
{
    assertWriteEnabled();
    OdDbAttributeImpl* data = attributeImpl();
    // Dropping the contents leaves the single-line text string as it was. Asking for multi-line
    // when contents already exist changes nothing.
    if (!multiLine)
        data->m_mtext.release();
    else if (data->m_mtext.isNull())
        data->m_mtext = data->mtextFromText();
}

// ---- geometry -------------------------------------------------------------------------------------

OdResult OdDbAttribute::subTransformBy(const OdGeMatrix3d& transform)
{
    const OdResult answer = OdDbText::subTransformBy(transform);
    // The contents are transformed only once the text has moved.
    return answer == eOk ? attributeImpl()->transformMText(transform) : answer;
}

OdResult OdDbAttribute::subGetGeomExtents(OdGeExtents3d& extents) const
{
    const OdDbMTextPtr& mtext = attributeImpl()->m_mtext;
    // When multi-line contents exist, they give the extents in place of the single-line text.
    return mtext.isNull() ? OdDbText::subGetGeomExtents(extents) : mtext->getGeomExtents(extents);
}

OdResult OdDbAttribute::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    const OdResult answer = OdDbText::subMoveGripPointsAt(indices, offset);
    // Only grip 0, the position, carries the multi-line contents along, by the same offset.
    if (answer == eOk && indices.contains(0))
        attributeImpl()->moveMText(offset);
    return answer;
}

bool OdDbAttribute::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    const OdDbAttributeImpl* data = attributeImpl();
    // An invisible attribute returns true without drawing anything.
    if (data->hasFlag(OdDbAttributeImpl::kInvisible))
        return true;
    if (!data->m_mtext.isNull())
        return data->m_mtext->worldDraw(worldDraw);
    drawString(worldDraw, data->m_textString);
    return true;
}

// ---- filing ---------------------------------------------------------------------------------------

OdResult OdDbAttribute::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult answer = OdDbText::dwgInFields(filer);
    // The impl's reader and writer are shared with OdDbAttributeDefinition, which passes true
    // where this passes false.
    return answer == eOk ? attributeImpl()->dwgIn(filer, false) : answer;
}

void OdDbAttribute::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbText::dwgOutFields(filer);
    attributeImpl()->dwgOut(filer, false);
}

OdResult OdDbAttribute::dxfInFields(OdDbDxfFiler* filer)
{
    // Reading starts from OdDbEntity rather than OdDbText::dxfInFields. It then reads the text
    // group with dxfInTextBody and the attribute group after it, and each step runs only if the
    // one before answered eOk.
    OdResult answer = OdDbEntity::dxfInFields(filer);
    if (answer == eOk)
        answer = dxfInTextBody(filer);
    return answer == eOk ? attributeImpl()->dxfIn(filer, false) : answer;
}

void OdDbAttribute::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    // The groups are written in the same order dxfInFields reads them.
    dxfOutTextBody(filer);
    attributeImpl()->dxfOut(filer, false);
}
