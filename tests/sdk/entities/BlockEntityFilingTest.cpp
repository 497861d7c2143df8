// Filing of the block entities and objects: every class, with values away from its defaults,
// comes back unchanged from the native file.
#include "../db/BlockTestDrawing.h"

#include "base/OdMemoryStream.h"
#include "db/OdDbField.h"
#include "db/OdDbObjectFiling.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbMText.h"
#include "ge/OdGeMatrix3d.h"

#include <gtest/gtest.h>

#include <functional>

using namespace blocktest;

namespace
{
void styleText(OdDbText* text)
{
    text->setNormal({0, 0.6, 0.8});
    text->setPosition({1.5, -2.25, 3});
    text->setAlignmentPoint({4, 5, 6});
    text->setHeight(2.5);
    text->setRotation(0.3);
    text->setWidthFactor(0.75);
    text->setOblique(0.1);
    text->setThickness(0.5);
    text->mirrorInX(true);
    text->setTextString(L"Gr\u00FC\u00DFe 1/2");
    text->setTextStyleName(L"Narrow");
    text->setHorizontalMode(OdDb::kTextRight);
    text->setVerticalMode(OdDb::kTextTop);
    text->setColorIndex(3);
    text->setLayer(L"Notes");
}

OdDbMTextPtr styledMText()
{
    OdDbMTextPtr mtext = OdDbMText::createObject();
    mtext->setNormal({1, 0, 0});
    mtext->setLocation({1, 2, 3});
    mtext->setRotation(0.7);
    mtext->setTextHeight(1.25);
    mtext->setWidth(30);
    mtext->setHeight(12);
    mtext->setAttachment(OdDbMText::kMiddleCenter);
    mtext->setFlowDirection(OdDbMText::kTtoB);
    mtext->setContents(OdString(L"{\\H2;A}\\P") + OdString(300, L'x'));
    mtext->setTextStyleName(L"Wide");
    mtext->setLineSpacingStyle(2);
    mtext->setLineSpacingFactor(1.5);
    return mtext;
}

/// A drawing with one object of a class; maker answers the object's id.
struct FilingCase
{
    const char* title;
    std::function<OdDbObjectId(Drawing&)> make;
};

OdDbObjectId addToModel(Drawing& drawing, OdDbEntity* entity)
{
    return open<OdDbBlockTableRecord>(drawing.modelSpace(), OdDb::kForWrite)->appendOdDbEntity(entity);
}

/// A block "B" with a multi-line definition and a rotated, mirrored, tilted reference to it with
/// one attribute that has a field; answers the reference.
OdDbObjectId referenceWithAttribute(Drawing& drawing, OdDbObjectId* attributeId = nullptr)
{
    const OdDbObjectId block = drawing.addBlock(L"B", {1, 1, 0});
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    styleText(def);
    def->setTag(L"TAG");
    def->setPrompt(L"Value?");
    def->setInvisible(true);
    def->setPreset(true);
    def->setLockPositionInBlock(true);
    def->setFieldLength(12);
    def->setMTextAttributeDefinition(styledMText());
    open<OdDbBlockTableRecord>(block, OdDb::kForWrite)->appendOdDbEntity(def);

    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(block);
    reference->setPosition({5, 6, 7});
    reference->setRotation(1.2);
    reference->setScaleFactors({-2, 3, 4});
    reference->setNormal({0, 1, 1});
    const OdDbObjectId referenceId = addToModel(drawing, reference);
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setTextString(L"value");
    attribute->setAttributeFromBlock(def, reference->blockTransform());
    const OdDbObjectId id = reference->appendAttribute(attribute);
    OdDbFieldPtr field = OdDbField::createObject();
    field->setFieldCode(OdString(L"%<\\AcVar Date \\f \"") + OdString(260, L'M') + L"\">%");
    field->setValue(L"today");
    attribute->setField(L"TEXT", field);
    if (attributeId)
        *attributeId = id;
    return referenceId;
}

const FilingCase kFilingCases[] = {
    {"text",
     [](Drawing& d) {
         OdDbTextPtr text = OdDbText::createObject();
         styleText(text);
         return addToModel(d, text);
     }},
    {"multi-line text", [](Drawing& d) { return addToModel(d, styledMText()); }},
    {"attribute definition",
     [](Drawing& d) {
         OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
         styleText(def);
         def->setTag(L"T");
         def->setPrompt(L"P");
         def->setConstant(true);
         def->setVerifiable(true);
         return addToModel(d, def);
     }},
    {"block reference", [](Drawing& d) { return referenceWithAttribute(d); }},
    {"multi-line attribute with a field",
     [](Drawing& d) {
         OdDbObjectId attribute;
         referenceWithAttribute(d, &attribute);
         return attribute;
     }},
    {"field",
     [](Drawing& d) {
         OdDbObjectId attribute;
         referenceWithAttribute(d, &attribute);
         return open<OdDbAttribute>(attribute)->getField(L"TEXT");
     }},
    {"block table record",
     [](Drawing& d) {
         const OdDbObjectId block = d.addBlock(L"*U", {1, 2, 3});
         d.addText(block, {1, 1, 1});
         OdDbBlockTableRecordPtr record = open<OdDbBlockTableRecord>(block, OdDb::kForWrite);
         record->setComments(L"a block");
         return block;
     }},
};

/// Everything the object files (undo filing: ids of owned objects included).
std::vector<OdUInt8> stateOf(const OdDbObject* object)
{
    OdStaticRxObject<OdMemoryStream> stream;
    OdDbObjectFiling::write(object, &stream, OdDb::kUndoFiler, object->database());
    return std::vector<OdUInt8>(stream.data(), stream.data() + stream.size());
}
} // namespace

TEST(BlockEntityFiling, EveryClassComesBackFromTheNativeFile)
{
    for (const FilingCase& c : kFilingCases)
    {
        SCOPED_TRACE(c.title);
        Drawing drawing;
        const OdDbObjectId id = c.make(drawing);
        OdDbObjectPtr original = id.openObject();
        ASSERT_FALSE(original.isNull());
        OdDbDatabasePtr loaded = reloaded(drawing.db);
        ASSERT_FALSE(loaded.isNull());
        OdDbObjectPtr copy = loaded->getOdDbObjectId(id.getHandle()).openObject();
        ASSERT_FALSE(copy.isNull());
        EXPECT_EQ(copy->isA(), original->isA());
        EXPECT_EQ(stateOf(copy), stateOf(original));
    }
}
