// Attribute data shared by attributes and their definitions: multi-line contents that follow the
// text, and the filing of the attribute subclass.
#include "entities/OdDbAttributeImpl.h"

#include "db/OdDbDxfFiler.h"
#include "db/OdDxfItems.h"
#include "ge/OdGeMatrix3d.h"

namespace
{
// The string that marks embedded MText items under code 101; dxfIn compares it exactly, so any
// other 101 string leaves the attribute single-line.
const wchar_t kEmbeddedObject[] = L"Embedded Object";
// Values written under code 71 for multi-line contents, chosen by whether an attribute or a
// definition is filed; dxfIn reads and drops 71.
constexpr OdInt16 kMultiLineAttribute = 2;
constexpr OdInt16 kMultiLineDefinition = 4;
} // namespace

// Without multi-line contents there is nothing to transform, so the result is eOk; otherwise the
// MText's own result is passed back.
OdResult OdDbAttributeImpl::transformMText(const OdGeMatrix3d& transform)
{
    return m_mtext.isNull() ? eOk : m_mtext->transformBy(transform);
}

// Only the MText location moves; its direction, height and contents stay as they are.
void OdDbAttributeImpl::moveMText(const OdGeVector3d& offset)
{
    if (!m_mtext.isNull())
        m_mtext->setLocation(m_mtext->location() + offset);
}

// Builds a fresh MText that no database holds. It takes the text string, frame normal, direction,
// height and style name, and puts its location at the text's position.
OdDbMTextPtr OdDbAttributeImpl::mtextFromText() const
{
    OdDbMTextPtr mtext = OdDbMText::createObject();
    mtext->setContents(m_textString);
    mtext->setNormal(m_frame.normal);
    mtext->setDirection(m_frame.direction());
    mtext->setTextHeight(m_frame.height);
    mtext->setTextStyleName(m_textStyle);
    // Single-line text starts on its baseline: the first line's baseline is the bottom of one line.
    mtext->setAttachment(OdDbMText::kBottomLeft);
    mtext->setLocation(m_position);
    return mtext;
}

// The text string, prompt and multi-line contents are not copied, so an attribute keeps its own
// value and contents while taking the definition's placement.
void OdDbAttributeImpl::copyPlacementFrom(const OdDbAttributeImpl& definition)
{
    m_position = definition.m_position;
    m_alignmentPoint = definition.m_alignmentPoint;
    m_frame = definition.m_frame;
    m_thickness = definition.m_thickness;
    m_textStyle = definition.m_textStyle;
    m_horizontalMode = definition.m_horizontalMode;
    m_verticalMode = definition.m_verticalMode;
    m_tag = definition.m_tag;
    m_flags = definition.m_flags;
    m_lockPosition = definition.m_lockPosition;
    m_fieldLength = definition.m_fieldLength;
}

// ---- binary ---------------------------------------------------------------------------------------

void OdDbAttributeImpl::dwgOut(OdDbDwgFiler* filer, bool definition) const
{
    // The order is the listed fields, then the multi-line flag, then the MText fields; dwgIn reads
    // in this same order, so the two must change together.
    fileFields(OdDbDwgFields::Writer(filer), *this, definition);
    filer->wrBool(!m_mtext.isNull());
    if (!m_mtext.isNull())
        m_mtext->dwgOutMTextFields(filer);
}

OdResult OdDbAttributeImpl::dwgIn(OdDbDwgFiler* filer, bool definition)
{
    // Reading goes through the same fileFields list as writing, so fields stay in step as long as
    // both use that one template.
    fileFields(OdDbDwgFields::Reader(filer), *this, definition);
    // Only definitions have a prompt.
    if (!definition)
        m_prompt = OdString();
    // A false flag drops any contents from an earlier read, so a re-read single-line attribute
    // loses stale multi-line contents.
    if (!filer->rdBool())
    {
        m_mtext.release();
        return eOk;
    }
    // The contents are read into a new MText and stored only when the read succeeds; the MText
    // result is returned either way.
    OdDbMTextPtr mtext = OdDbMText::createObject();
    const OdResult answer = mtext->dwgInMTextFields(filer);
    if (answer == eOk)
        m_mtext = mtext;
    return answer;
}

// ---- DXF ------------------------------------------------------------------------------------------

void OdDbAttributeImpl::dxfOut(OdDbDxfFiler* filer, bool definition) const
{
    filer->wrSubclassMarker(definition ? L"AcDbAttributeDefinition" : L"AcDbAttribute");
    // This first 280 is always 0. On read, a 280 that comes before the tag is taken as this value
    // and ignored.
    filer->wrInt8(280, 0);
    if (definition)
        filer->wrString(3, m_prompt);
    filer->wrString(2, m_tag);
    filer->wrInt16(70, m_flags);
    // Field length and vertical mode are left out at their defaults, 0 and kTextBase; dxfIn starts
    // vertical at kTextBase, so leaving them out reads back the same.
    if (m_fieldLength != 0)
        filer->wrInt16(73, m_fieldLength);
    if (m_verticalMode != OdDb::kTextBase)
        filer->wrInt16(74, static_cast<OdInt16>(m_verticalMode));
    filer->wrInt8(280, m_lockPosition ? 1 : 0);
    if (m_mtext.isNull())
        return;
    // 72 is always 0, and 101 is followed by the MText items themselves.
    filer->wrInt16(71, definition ? kMultiLineDefinition : kMultiLineAttribute);
    filer->wrInt16(72, 0);
    filer->wrString(101, kEmbeddedObject);
    m_mtext->dxfOutMTextFields(filer);
}

OdResult OdDbAttributeImpl::dxfIn(OdDbDxfFiler* filer, bool definition)
{
    // A wrong subclass marker fails with eBadDxfSequence before any item is read.
    if (!filer->atSubclassData(definition ? L"AcDbAttributeDefinition" : L"AcDbAttribute"))
        return eBadDxfSequence;
    bool tagRead = false;
    bool embedded = false;
    // Held as a plain integer so that an out-of-range value from the file can be rejected after
    // the loop instead of being cast first.
    OdInt16 vertical = OdDb::kTextBase;
    OdDxfItems::readWhile(filer,
                          [&](int code)
                          {
                              switch (code)
                              {
                              case 280:
                              {
                                  // The same code carries the version before the tag and the lock flag after
                                  // it.
                                  const OdInt8 value = filer->rdInt8();
                                  if (tagRead)
                                      m_lockPosition = value != 0;
                                  return true;
                              }
                              case 3:
                                  m_prompt = filer->rdString();
                                  return true;
                              case 2:
                                  m_tag = filer->rdString();
                                  tagRead = true;
                                  return true;
                              case 70:
                                  // Only the four Flags bits are kept: for example 0x13 becomes 3,
                                  // that is invisible and constant.
                                  m_flags = static_cast<OdUInt8>(filer->rdInt16() & 0x0F);
                                  return true;
                              case 73:
                                  m_fieldLength = filer->rdInt16();
                                  return true;
                              case 74:
                                  vertical = filer->rdInt16();
                                  return true;
                              // The attribute kind and a repeated alignment point of newer files: the
                              // embedded object tells the kind, and the alignment point came with the text.
                              case 71:
                              case 72:
                                  filer->rdInt16();
                                  return true;
                              case 11:
                                  filer->rdPoint3d();
                                  return true;
                              case 101:
                                  // Returning false hands the 101 item back and ends the loop,
                                  // whatever string it carries.
                                  embedded = filer->rdString() == kEmbeddedObject;
                                  return false;
                              default:
                                  return false;
                              }
                          });
    // An out-of-range vertical mode fails with eInvalidData. The tag, prompt, flags and lock
    // already read are kept, while the vertical mode and contents stay unchanged.
    if (vertical < OdDb::kTextBase || vertical > OdDb::kTextTop)
        return eInvalidData;
    m_verticalMode = static_cast<OdDb::TextVertMode>(vertical);
    // Old contents are dropped before the embedded object is checked, so a record without one
    // reads back as single-line.
    m_mtext.release();
    if (!embedded)
        return eOk;
    filer->nextItem(); // the 101 item pushed back above
    OdDbMTextPtr mtext = OdDbMText::createObject();
    const OdResult answer = mtext->dxfInMTextFields(filer);
    if (answer == eOk)
        m_mtext = mtext;
    return answer;
}
