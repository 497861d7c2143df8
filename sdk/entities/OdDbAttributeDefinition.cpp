// Attribute definitions: tag, prompt, flags, multi-line contents, drawing and filing.
#include "entities/OdDbAttributeDefinition.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbAttributeImpl.h"
#include "ge/OdGeExtents3d.h"
#include "rx/OdRxClass.h"

OD_RX_DEFINE_MEMBERS_EX(
    OdDbAttributeDefinition, OdDbText,
    []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbAttributeDefinition, kOdRxObjAttach); }, 0, 0, 0,
    L"ATTDEF", OdString(), 0)

OdDbAttributeDefinition::OdDbAttributeDefinition() : OdDbText(new OdDbAttributeImpl) {}

// The cast holds because the constructor hands OdDbText an OdDbAttributeImpl.
OdDbAttributeImpl* OdDbAttributeDefinition::attributeImpl() const
{
    return static_cast<OdDbAttributeImpl*>(textImpl());
}

// ---- properties -----------------------------------------------------------------------------------

OdString OdDbAttributeDefinition::tag() const
{
    assertReadEnabled();
    return attributeImpl()->m_tag;
}

void OdDbAttributeDefinition::setTag(const OdString& tag)
{
    assertWriteEnabled();
    attributeImpl()->m_tag = tag;
}

OdString OdDbAttributeDefinition::prompt() const
{
    assertReadEnabled();
    // The prompt is kept in the same impl type that attributes use, next to the tag.
    return attributeImpl()->m_prompt;
}

void OdDbAttributeDefinition::setPrompt(const OdString& prompt)
{
    assertWriteEnabled();
    attributeImpl()->m_prompt = prompt;
}

bool OdDbAttributeDefinition::isInvisible() const
{
    assertReadEnabled();
    // The flags share one bit set in the impl; unlike OdDbAttribute, this class also has setters
    // for verifiable and preset.
    return attributeImpl()->hasFlag(OdDbAttributeImpl::kInvisible);
}

void OdDbAttributeDefinition::setInvisible(bool invisible)
{
    assertWriteEnabled();
    attributeImpl()->setFlag(OdDbAttributeImpl::kInvisible, invisible);
}

bool OdDbAttributeDefinition::isConstant() const
{
    assertReadEnabled();
    return attributeImpl()->hasFlag(OdDbAttributeImpl::kConstant);
}

void OdDbAttributeDefinition::setConstant(bool constant)
{
    assertWriteEnabled();
    attributeImpl()->setFlag(OdDbAttributeImpl::kConstant, constant);
}

bool OdDbAttributeDefinition::isVerifiable() const
{
    assertReadEnabled();
    return attributeImpl()->hasFlag(OdDbAttributeImpl::kVerifiable);
}

void OdDbAttributeDefinition::setVerifiable(bool verifiable)
{
    assertWriteEnabled();
    attributeImpl()->setFlag(OdDbAttributeImpl::kVerifiable, verifiable);
}

bool OdDbAttributeDefinition::isPreset() const
{
    assertReadEnabled();
    return attributeImpl()->hasFlag(OdDbAttributeImpl::kPreset);
}

void OdDbAttributeDefinition::setPreset(bool preset)
{
    assertWriteEnabled();
    attributeImpl()->setFlag(OdDbAttributeImpl::kPreset, preset);
}

bool OdDbAttributeDefinition::lockPositionInBlock() const
{
    assertReadEnabled();
    return attributeImpl()->m_lockPosition;
}

void OdDbAttributeDefinition::setLockPositionInBlock(bool locked)
{
    assertWriteEnabled();
    attributeImpl()->m_lockPosition = locked;
}

OdInt16 OdDbAttributeDefinition::fieldLength() const
{
    assertReadEnabled();
    return attributeImpl()->m_fieldLength;
}

void OdDbAttributeDefinition::setFieldLength(OdInt16 length)
{
    assertWriteEnabled();
    attributeImpl()->m_fieldLength = length;
}

// ---- multi-line contents --------------------------------------------------------------------------

bool OdDbAttributeDefinition::isMTextAttributeDefinition() const
{
    assertReadEnabled();
    return !attributeImpl()->m_mtext.isNull();
}

OdDbMTextPtr OdDbAttributeDefinition::getMTextAttributeDefinition() const
{
    assertReadEnabled();
    const OdDbMTextPtr& mtext = attributeImpl()->m_mtext;
    // A clone is handed out, so changes the caller makes do not reach the definition.
    return mtext.isNull() ? OdDbMTextPtr() : OdDbMText::cast(mtext->clone());
}

void OdDbAttributeDefinition::setMTextAttributeDefinition(const OdDbMText* mtext)
{
    assertWriteEnabled();
    // The definition keeps its own clone and does not hold the caller's object.
    attributeImpl()->m_mtext = mtext ? OdDbMText::cast(mtext->clone()) : OdDbMTextPtr();
}

void OdDbAttributeDefinition::convertIntoMTextAttributeDefinition(bool multiLine)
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

OdResult OdDbAttributeDefinition::subTransformBy(const OdGeMatrix3d& transform)
{
    const OdResult answer = OdDbText::subTransformBy(transform);
    // The contents are transformed only once the text has moved.
    return answer == eOk ? attributeImpl()->transformMText(transform) : answer;
}

OdResult OdDbAttributeDefinition::subGetGeomExtents(OdGeExtents3d& extents) const
{
    const OdDbAttributeImpl* data = attributeImpl();
    // A non-constant definition measures its tag, since the tag is what it draws. A false answer
    // from stringExtents becomes eNotApplicable.
    if (!data->hasFlag(OdDbAttributeImpl::kConstant))
        return stringExtents(data->m_tag, extents) ? eOk : eNotApplicable;
    // A constant definition measures what it shows: its multi-line contents if it has any,
    // otherwise the single-line text.
    if (!data->m_mtext.isNull())
        return data->m_mtext->getGeomExtents(extents);
    return OdDbText::subGetGeomExtents(extents);
}

OdResult OdDbAttributeDefinition::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    const OdResult answer = OdDbText::subMoveGripPointsAt(indices, offset);
    // Only grip 0, the position, carries the multi-line contents along, by the same offset.
    if (answer == eOk && indices.contains(0))
        attributeImpl()->moveMText(offset);
    return answer;
}

bool OdDbAttributeDefinition::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    const OdDbAttributeImpl* data = attributeImpl();
    // A non-constant definition draws its tag. A constant one draws its value, using multi-line
    // contents in preference to the text string.
    if (!data->hasFlag(OdDbAttributeImpl::kConstant))
        drawString(worldDraw, data->m_tag);
    else if (!data->m_mtext.isNull())
        data->m_mtext->worldDraw(worldDraw);
    else
        drawString(worldDraw, data->m_textString);
    // This answer is true even when the MText did the drawing; the MText's own answer is not
    // passed on.
    return true;
}

bool OdDbAttributeDefinition::subDefinesBlockAttribute() const
{
    // Every attribute definition answers true here.
    return true;
}

// ---- filing ---------------------------------------------------------------------------------------

OdResult OdDbAttributeDefinition::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult answer = OdDbText::dwgInFields(filer);
    // Passing true selects the definition's side of the shared impl reader; OdDbAttribute passes
    // false.
    return answer == eOk ? attributeImpl()->dwgIn(filer, true) : answer;
}

void OdDbAttributeDefinition::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbText::dwgOutFields(filer);
    attributeImpl()->dwgOut(filer, true);
}

OdResult OdDbAttributeDefinition::dxfInFields(OdDbDxfFiler* filer)
{
    // The order matches OdDbAttribute: entity, then text body, then the attribute group, stopping
    // at the first answer other than eOk.
    OdResult answer = OdDbEntity::dxfInFields(filer);
    if (answer == eOk)
        answer = dxfInTextBody(filer);
    return answer == eOk ? attributeImpl()->dxfIn(filer, true) : answer;
}

void OdDbAttributeDefinition::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    dxfOutTextBody(filer);
    // The groups are written in the same order dxfInFields reads them.
    attributeImpl()->dxfOut(filer, true);
}
