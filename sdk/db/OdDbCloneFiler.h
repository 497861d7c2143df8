// The filer of clone operations: object fields as bytes, ids beside them so that they can cross
// databases and be translated.
#pragma once

#include "db/OdDbBinaryFiler.h"
#include "io/OdMemoryStream.h"

#include <functional>
#include <vector>

/// A binary filer whose ids never become handles: every id written through the four id calls is
/// kept, with its reference kind, in a list beside the bytes, and read back from that list in the
/// same order. A clone can so hold ids of another database until they are translated. Reading
/// passes each id through the translation set with setTranslation (index = position in the list);
/// without one, ids come back as they were written. For the SDK's cloning code.
class OdDbCloneFiler : public OdDbBinaryFiler
{
public:
    struct FiledId
    {
        OdDbObjectId id;
        OdDb::ReferenceType type;
    };
    using Translation = std::function<OdDbObjectId(const OdDbObjectId& id, OdDb::ReferenceType type, std::size_t index)>;

    OdDbCloneFiler(OdDb::FilerType type, OdDbDatabase* database);
    ~OdDbCloneFiler() override;

    /// Back to the start of the bytes and of the ids, to read what was written.
    void rewind();
    /// The ids written so far, in order.
    const std::vector<FiledId>& ids() const { return m_ids; }
    void setTranslation(Translation translation) { m_translation = std::move(translation); }

protected:
    void wrId(const OdDbObjectId& id, OdDb::ReferenceType type) override;
    /// The next id of the list; OdError(eEndOfFile) when a reader asks for more ids than were written.
    OdDbObjectId rdId(OdDb::ReferenceType type) override;
    OdDbObjectId translateId(const OdDbObjectId& id, OdDb::ReferenceType type) override;

private:
    OdStaticRxObject<OdMemoryStream> m_bytes;
    std::vector<FiledId> m_ids;
    std::size_t m_nextId = 0;
    Translation m_translation;
};
