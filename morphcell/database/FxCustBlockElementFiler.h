// The filer an element writes its own fields through when it is put into (or rebuilt from) its
// proxy form: values go into a flat byte stream, object ids into four arrays kept beside it.
#pragma once

#include "db/OdFlatFiler.h"

/// A flat filer whose object ids bypass the byte stream. Writing an id appends it to the array of its
/// kind; reading an id takes the next entry of that kind's array and throws OdError_InvalidIndex when
/// the array is exhausted. Every other value is in the stream exactly as the flat filer writes it.
class CFxCustBlockElementFiler : public OdFlatFiler
{
public:
    /// A filer over stream whose ids are read from and written to the four arrays (which must outlive
    /// the filer).
    CFxCustBlockElementFiler(OdStreamBuf* stream, OdArray<OdDbObjectId>& softOwnershipIds,
                             OdArray<OdDbObjectId>& hardOwnershipIds, OdArray<OdDbObjectId>& softPointerIds,
                             OdArray<OdDbObjectId>& hardPointerIds, OdDbDatabase* database = nullptr);

    /// Text travels through the host's string type before the flat filer writes or after it reads.
    OdString rdString() override;
    void wrString(const OdString& value) override;

protected:
    void wrId(const OdDbObjectId& id, OdDb::ReferenceType type) override;
    OdDbObjectId rdId(OdDb::ReferenceType type) override;

private:
    OdArray<OdDbObjectId>& idsOfKind(OdDb::ReferenceType type);

    OdArray<OdDbObjectId>& m_softOwnershipIds;
    OdArray<OdDbObjectId>& m_hardOwnershipIds;
    OdArray<OdDbObjectId>& m_softPointerIds;
    OdArray<OdDbObjectId>& m_hardPointerIds;
    unsigned int m_readPositions[4] = {0, 0, 0, 0};
};
