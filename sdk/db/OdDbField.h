// Fields: a field code and its evaluated text, attached to a property of an object (the text of
// an attribute, for example) through the object's extension dictionary.
#pragma once

#include "db/OdDbObject.h"

/// A field: its code (for example "%<\AcVar Date>%") and the text it last evaluated to. Fields are
/// attached to objects under a property name ("TEXT" for a text string): the object's extension
/// dictionary holds a dictionary "ACAD_FIELD" that owns the fields by property name.
class OdDbField : public OdDbObject
{
    OD_RX_DECLARE_MEMBERS(OdDbField);

public:
    OdDbField();

    OdString getFieldCode() const;
    void setFieldCode(const OdString& code);
    /// The evaluated text.
    OdString getValue() const;
    void setValue(const OdString& value);

    /// The field attached to object under propertyName; null when there is none.
    static OdDbObjectId fieldOf(const OdDbObject* object, const OdString& propertyName);
    /// Attaches field to object (resident, open for write) under propertyName; an earlier field
    /// there is erased. Throws OdError(eNullObjectPointer) for a null field and
    /// OdError(eNullObjectId) when object is not resident.
    static OdDbObjectId attach(OdDbObject* object, const OdString& propertyName, OdDbField* field);
    /// Erases the field under propertyName; eKeyNotFound when there is none.
    static OdResult detach(OdDbObject* object, const OdString& propertyName);
    /// Whether object has any field attached.
    static bool hasFieldsOn(const OdDbObject* object);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// 100 AcDbField, 1 evaluator "_text", 2 code (3 before it for the parts of a long code),
    /// 90 0 child fields, 97 0 objects, 301 value (302 before it for the parts of a long value).
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
};

using OdDbFieldPtr = OdSmartPtr<OdDbField>;
