// One entry of an id mapping: an object of the source and what it became in the destination.
#pragma once

#include "db/OdDbObjectId.h"

/// A key (an object of the source database) and its value (the object that stands for it in the
/// destination), with three flags:
/// - cloned: the value is a copy made by the operation (otherwise the key was mapped onto an
///   object the destination already had, or onto nothing);
/// - primary: the key was asked for by the caller, not reached through ownership or pointers;
/// - owner translated: the value's owner is already the right object of the destination; when it
///   is clear, translation maps the value's owner id through the mapping like any other id.
class OdDbIdPair
{
public:
    OdDbIdPair() = default;
    explicit OdDbIdPair(const OdDbObjectId& key) : m_key(key) {}
    OdDbIdPair(const OdDbObjectId& key, const OdDbObjectId& value, bool isCloned, bool isPrimary = false,
               bool isOwnerXlated = true)
        : m_key(key), m_value(value), m_cloned(isCloned), m_primary(isPrimary), m_ownerXlated(isOwnerXlated)
    {
    }

    const OdDbObjectId& key() const { return m_key; }
    const OdDbObjectId& value() const { return m_value; }
    bool isCloned() const { return m_cloned; }
    bool isPrimary() const { return m_primary; }
    bool isOwnerXlated() const { return m_ownerXlated; }

    void setKey(const OdDbObjectId& key) { m_key = key; }
    void setValue(const OdDbObjectId& value) { m_value = value; }
    void setIsCloned(bool isCloned) { m_cloned = isCloned; }
    void setIsPrimary(bool isPrimary) { m_primary = isPrimary; }
    void setIsOwnerXlated(bool isOwnerXlated) { m_ownerXlated = isOwnerXlated; }

    friend bool operator==(const OdDbIdPair& a, const OdDbIdPair& b)
    {
        return a.m_key == b.m_key && a.m_value == b.m_value && a.m_cloned == b.m_cloned &&
               a.m_primary == b.m_primary && a.m_ownerXlated == b.m_ownerXlated;
    }

private:
    OdDbObjectId m_key;
    OdDbObjectId m_value;
    bool m_cloned = false;
    bool m_primary = false;
    bool m_ownerXlated = true;
};
