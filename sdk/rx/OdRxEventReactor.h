// Reactors of the global event object: clone, insert and write-block notifications.
#pragma once

#include "rx/OdRxObject.h"

class OdDbDatabase;
class OdDbIdMapping;
class OdDbObjectId;

/// Receives the notifications of odrxEvent(). Every notification does nothing here; reactors
/// override the ones they need. Notifications arrive on the thread that runs the operation.
///
/// A clone operation (OdDbDatabase::deepCloneObjects, wblockCloneObjects, wblock, insert) sends, in
/// this order: beginDeepClone; the objects are cloned; beginDeepCloneXlation, while the clones
/// still hold the ids of the originals (reactors may clone more objects with the same mapping,
/// assign pairs, open, change and rename clones); the ids of every clone are translated;
/// endDeepClone. When anything fails (an OdError from a clone or a reactor), abortDeepClone is sent
/// instead of the later notifications and the clones are removed afterwards. The abort
/// notifications (abortDeepClone, abortInsert, abortWblock) come while that failure is on its way
/// to the caller: a reactor must not throw from them.
class OdRxEventReactor : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdRxEventReactor);

public:
    /// A clone operation into destination starts; the mapping holds no clones yet.
    virtual void beginDeepClone(OdDbDatabase* destination, OdDbIdMapping& idMap);
    /// The objects are cloned; their ids are translated next.
    virtual void beginDeepCloneXlation(OdDbIdMapping& idMap);
    /// The operation failed; its clones are removed after this notification.
    virtual void abortDeepClone(OdDbIdMapping& idMap);
    /// The operation succeeded; every clone's ids are translated.
    virtual void endDeepClone(OdDbIdMapping& idMap);

    /// wblockCloneObjects from source starts (after beginDeepClone).
    virtual void beginWblockObjects(OdDbDatabase* source, OdDbIdMapping& idMap);

    /// OdDbDatabase::insert of source into destination as block blockName starts.
    virtual void beginInsert(OdDbDatabase* destination, const OdString& blockName, OdDbDatabase* source);
    /// The insert failed (after abortDeepClone when the clone itself failed).
    virtual void abortInsert(OdDbDatabase* destination);
    /// The insert into destination ended (after endDeepClone).
    virtual void endInsert(OdDbDatabase* destination);

    /// OdDbDatabase::wblock of the block blockId of source into the new database destination starts.
    virtual void beginWblock(OdDbDatabase* destination, OdDbDatabase* source, const OdDbObjectId& blockId);
    /// The write-block failed.
    virtual void abortWblock(OdDbDatabase* destination);
    /// The write-block into destination ended (after endDeepClone).
    virtual void endWblock(OdDbDatabase* destination);
};

using OdRxEventReactorPtr = OdSmartPtr<OdRxEventReactor>;
