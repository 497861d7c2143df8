// Fields: code and value, filing, and attaching fields to objects through extension dictionaries.
#include "db/OdDbField.h"

#include "db/OdDbDictionary.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbObjectImpl.h"
#include "db/OdDxfItems.h"
#include "db/OdDxfLongText.h"
#include "rx/OdRxClass.h"

OD_RX_DEFINE_MEMBERS_EX(
    OdDbField, OdDbObject, []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbField, kOdRxObjAttach); }, 0,
    0, 0, L"FIELD", OdString(), 0)

namespace
{
// Key under which an object's extension dictionary holds its dictionary of fields; fieldOf,
// attach, detach and hasFieldsOn all reach the fields through this entry.
const wchar_t kFieldDictionary[] = L"ACAD_FIELD";

// Data of one field: the code and its last evaluated text, filed in that order by both DWG and
// DXF.
class OdDbFieldImpl : public OdDbObjectImpl
{
public:
    OdString m_code;
    OdString m_value;
};

OdDbFieldImpl* impl(const OdDbField* field)
{
    // The cast holds because the only constructor shown hands an OdDbFieldImpl to the base.
    return static_cast<OdDbFieldImpl*>(OdDbObjectAccess::impl(field));
}

// The "ACAD_FIELD" dictionary of object, opened in mode; null when there is none.
OdDbDictionaryPtr fieldDictionary(const OdDbObject* object, OdDb::OpenMode mode)
{
    // The extension dictionary is only read here; mode applies only to the field dictionary opened
    // from it. When the open or the cast yields null, the answer is null.
    OdDbDictionaryPtr extension =
        OdDbDictionary::cast(object->extensionDictionary().openObject(OdDb::kForRead));
    return extension.isNull() ? OdDbDictionaryPtr()
                              : OdDbDictionary::cast(extension->getAt(kFieldDictionary, mode));
}
} // namespace

OdDbField::OdDbField() : OdDbObject(new OdDbFieldImpl) {}

OdString OdDbField::getFieldCode() const
{
    // Each accessor asserts the open state before touching the data: reads need read access and
    // setters need write access.
    assertReadEnabled();
    return impl(this)->m_code;
}

void OdDbField::setFieldCode(const OdString& code)
{
    assertWriteEnabled();
    impl(this)->m_code = code;
}

OdString OdDbField::getValue() const
{
    assertReadEnabled();
    return impl(this)->m_value;
}

void OdDbField::setValue(const OdString& value)
{
    assertWriteEnabled();
    impl(this)->m_value = value;
}

// ---- attaching ------------------------------------------------------------------------------------

OdDbObjectId OdDbField::fieldOf(const OdDbObject* object, const OdString& propertyName)
{
    OdDbDictionaryPtr fields = fieldDictionary(object, OdDb::kForRead);
    // A missing field dictionary gives the null id, the same answer as a property with no field.
    return fields.isNull() ? OdDbObjectId() : fields->getAt(propertyName);
}

OdDbObjectId OdDbField::attach(OdDbObject* object, const OdString& propertyName, OdDbField* field)
{
    // The field is checked before the object, so a null field throws eNullObjectPointer even for
    // an object that is not resident.
    if (!field)
        throw OdError(eNullObjectPointer);
    // The object must be resident because its extension dictionary, and the field dictionary
    // inside it, are database objects.
    if (!object->isDBRO())
        throw OdError(eNullObjectId);
    object->assertWriteEnabled();
    // Creates the extension dictionary when there is none, so the open that follows finds either
    // the existing one or the new one.
    object->createExtensionDictionary();
    OdDbDictionaryPtr extension =
        OdDbDictionary::cast(object->extensionDictionary().openObject(OdDb::kForWrite));
    if (extension.isNull())
        throw OdError(eNullObjectId);
    OdDbDictionaryPtr fields = OdDbDictionary::cast(extension->getAt(kFieldDictionary, OdDb::kForWrite));
    // The field dictionary is made on the first attach only; later attaches add to the same
    // dictionary.
    if (fields.isNull())
    {
        fields = OdDbDictionary::createObject();
        extension->setAt(kFieldDictionary, fields);
    }
    // The answer is the id setAt gives the field under propertyName.
    return fields->setAt(propertyName, field);
}

OdResult OdDbField::detach(OdDbObject* object, const OdString& propertyName)
{
    // Opened for write because an entry may be removed from it.
    OdDbDictionaryPtr fields = fieldDictionary(object, OdDb::kForWrite);
    OdDbObjectPtr field = fields.isNull() ? OdDbObjectPtr() : fields->getAt(propertyName, OdDb::kForWrite);
    // eKeyNotFound covers both a missing field dictionary and a missing entry; the object is then
    // left untouched.
    if (field.isNull())
        return eKeyNotFound;
    object->assertWriteEnabled();
    // The entry is removed first and the field, already open for write, is erased after; the
    // answer is what erase returns.
    fields->remove(propertyName);
    return field->erase();
}

bool OdDbField::hasFieldsOn(const OdDbObject* object)
{
    OdDbDictionaryPtr fields = fieldDictionary(object, OdDb::kForRead);
    // An empty field dictionary, as left after detaching every field, counts as no fields.
    return !fields.isNull() && fields->numEntries() != 0;
}

// ---- filing ---------------------------------------------------------------------------------------

OdResult OdDbField::dwgInFields(OdDbDwgFiler* filer)
{
    // The base fields come first; a failure there is passed on and code and value stay as they
    // were.
    const OdResult answer = OdDbObject::dwgInFields(filer);
    if (answer != eOk)
        return answer;
    // Code and then value, the same order dwgOutFields writes them.
    impl(this)->m_code = filer->rdString();
    impl(this)->m_value = filer->rdString();
    return eOk;
}

void OdDbField::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbObject::dwgOutFields(filer);
    filer->wrString(impl(this)->m_code);
    filer->wrString(impl(this)->m_value);
}

OdResult OdDbField::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult answer = OdDbObject::dxfInFields(filer);
    if (answer != eOk)
        return answer;
    // Without the AcDbField marker the answer is eBadDxfSequence and code and value are left
    // unchanged.
    if (!filer->atSubclassData(L"AcDbField"))
        return eBadDxfSequence;
    // code gathers groups 2 and 3 and value gathers groups 301 and 302, the long-text parts of
    // each.
    OdDxfLongText code(2, 3);
    OdDxfLongText value(301, 302);
    // The lambda answers true for each group it reads and false, without reading it, for any other
    // code.
    OdDxfItems::readWhile(filer,
                          [&](int itemCode)
                          {
                              if (code.take(filer, itemCode) || value.take(filer, itemCode))
                                  return true;
                              switch (itemCode)
                              {
                              case 1:
                                  filer->rdString();
                                  return true; // the evaluator: fields here hold text only
                              // The child-field count (90) and object count (97) are read and
                              // dropped; dxfOutFields always writes them as 0.
                              case 90:
                              case 97:
                                  filer->rdInt32();
                                  return true;
                              default:
                                  return false;
                              }
                          });
    impl(this)->m_code = code.text();
    impl(this)->m_value = value.text();
    return eOk;
}

void OdDbField::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbField");
    // The evaluator is always written as "_text", matching the reader, which skips group 1.
    filer->wrString(1, L"_text");
    OdDxfLongText::write(filer, 2, 3, impl(this)->m_code);
    filer->wrInt32(90, 0);
    filer->wrInt32(97, 0);
    OdDxfLongText::write(filer, 301, 302, impl(this)->m_value);
}
