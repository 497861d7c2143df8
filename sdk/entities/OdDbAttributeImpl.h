// The data shared by attributes and attribute definitions: tag, prompt, flags, lock position,
// multi-line contents, and the filing of the attribute subclass.
#pragma once

#include "db/OdDbDwgFields.h"
#include "entities/OdDbMText.h"
#include "entities/OdDbTextImpl.h"

class OdDbDxfFiler;
class OdGeMatrix3d;

class OdDbAttributeImpl : public OdDbTextImpl
{
public:
    enum Flags : OdUInt8
    {
        kInvisible = 1,
        kConstant = 2,
        kVerifiable = 4,
        kPreset = 8
    };

    bool hasFlag(Flags flag) const { return (m_flags & flag) != 0; }
    void setFlag(Flags flag, bool on)
    {
        m_flags = static_cast<OdUInt8>(on ? (m_flags | flag) : (m_flags & ~flag));
    }

    /// The multi-line contents follow the text's transforms and moves.
    OdResult transformMText(const OdGeMatrix3d& transform);
    void moveMText(const OdGeVector3d& offset);
    /// Multi-line contents made from the single-line text: its string, placed where the text starts.
    OdDbMTextPtr mtextFromText() const;
    /// Copies the text placement, tag, flags and lock position of a definition.
    void copyPlacementFrom(const OdDbAttributeImpl& definition);

    /// The attribute fields after the text's (the prompt only for definitions), then a flag for
    /// multi-line contents and, when set, their MText fields.
    void dwgOut(OdDbDwgFiler* filer, bool definition) const;
    OdResult dwgIn(OdDbDwgFiler* filer, bool definition);
    /// The attribute's binary fields after the text's, in filing order, up to the multi-line
    /// contents: read and written from this one list (see OdDbDwgFields).
    template <class Fields, class Data> static void fileFields(Fields fields, Data& data, bool definition)
    {
        fields(data.m_tag);
        if (definition)
            fields(data.m_prompt);
        fields(data.m_flags, data.m_lockPosition, data.m_fieldLength);
    }
    /// The AcDbAttribute or AcDbAttributeDefinition subclass group: 280 version, (3 prompt), 2 tag,
    /// 70 flags, 73 field length, 74 vertical mode, 280 lock position, then for multi-line
    /// contents 71 (2 attribute, 4 definition), 72 0, 101 "Embedded Object" and the MText items.
    void dxfOut(OdDbDxfFiler* filer, bool definition) const;
    OdResult dxfIn(OdDbDxfFiler* filer, bool definition);

    OdString m_tag;
    OdString m_prompt;
    OdUInt8 m_flags = 0;
    bool m_lockPosition = false;
    OdInt16 m_fieldLength = 0;
    /// The multi-line contents (a non-resident MText), or null for single-line text.
    OdDbMTextPtr m_mtext;
};
