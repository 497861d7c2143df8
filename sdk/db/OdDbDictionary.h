// Dictionaries: named entries that own database objects (the named objects dictionary, extension
// dictionaries, any dictionary an application makes).
#pragma once

#include "db/OdDbObject.h"

class OdDbDictionaryIterator;
using OdDbDictionaryIteratorPtr = OdSmartPtr<OdDbDictionaryIterator>;

/// Entries from a key to the id of an object the dictionary owns. Keys are compared with case
/// ignored (locale-independent) and keep the case they were given. Entries whose object is erased
/// are hidden: getAt, has, numEntries and iteration skip them until the object is unerased.
/// Iteration runs in ascending key order, case ignored. Erasing the dictionary erases its entries'
/// objects; unerasing brings them back.
class OdDbDictionary : public OdDbObject
{
    OD_RX_DECLARE_MEMBERS(OdDbDictionary);

public:
    OdDbDictionary();

    /// Opens the object under key; null when there is none or it cannot be opened.
    OdDbObjectPtr getAt(const OdString& key, OdDb::OpenMode mode) const;
    /// The id under key; the null id when there is none (status eKeyNotFound, else eOk).
    OdDbObjectId getAt(const OdString& key, OdResult* status = nullptr) const;
    /// The key of the entry holding id, or an empty text.
    OdString nameAt(const OdDbObjectId& id) const;
    bool has(const OdString& key) const;
    bool has(const OdDbObjectId& id) const;
    OdUInt32 numEntries() const;

    /// Puts object under key and answers its id. A non-resident object is added to the
    /// dictionary's database; the object's owner becomes the dictionary. An object that was under
    /// key before is erased. Needs write access; throws OdError(eInvalidInput) for an empty key,
    /// OdError(eNullObjectPointer) for a null object and OdError(eNullObjectId) when a non-resident
    /// dictionary is given a non-resident object.
    OdDbObjectId setAt(const OdString& key, OdDbObject* object);
    /// Removes the entry under key (its object stays, without owner) and answers its id, or the
    /// null id when there is none. Needs write access.
    OdDbObjectId remove(const OdString& key);
    /// Removes the entry holding id; answers whether there was one.
    bool remove(const OdDbObjectId& id);
    /// Gives the entry oldKey the key newKey; false when oldKey is absent or newKey taken.
    bool setName(const OdString& oldKey, const OdString& newKey);

    /// An iterator over the visible entries, in key order, as they are now.
    OdDbDictionaryIteratorPtr newIterator() const;

    OdDb::DuplicateRecordCloning mergeStyle() const override;
    void setMergeStyle(OdDb::DuplicateRecordCloning style);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult subErase(bool erasing) override;
};

using OdDbDictionaryPtr = OdSmartPtr<OdDbDictionary>;
