// The filer of clone operations: bytes in memory, ids in a list beside them.
#include "db/OdDbCloneFiler.h"

OdDbCloneFiler::OdDbCloneFiler(OdDb::FilerType type, OdDbDatabase* database)
    : OdDbBinaryFiler(nullptr, type, database)
{
    setStreamBuf(&m_bytes);
}

OdDbCloneFiler::~OdDbCloneFiler()
{
    // The stream member dies before the base's reference to it: let go of it first.
    setStreamBuf(nullptr);
}

void OdDbCloneFiler::rewind()
{
    m_bytes.rewind();
    m_nextId = 0;
}

void OdDbCloneFiler::wrId(const OdDbObjectId& id, OdDb::ReferenceType type)
{
    m_ids.push_back(FiledId{id, type});
}

OdDbObjectId OdDbCloneFiler::rdId(OdDb::ReferenceType type)
{
    if (m_nextId >= m_ids.size())
        throw OdError(eEndOfFile);
    const OdDbObjectId id = m_ids[m_nextId++].id;
    return translatesIds() ? translateId(id, type) : id;
}

OdDbObjectId OdDbCloneFiler::translateId(const OdDbObjectId& id, OdDb::ReferenceType type)
{
    return m_translation ? m_translation(id, type, m_nextId - 1) : id;
}
