// The engine behind deep clone and write-block clone: cloning objects with an id mapping,
// following what they own and point at, translating the clones' ids, and the notifications.
#pragma once

#include "db/OdDbCloneFiler.h"
#include "db/OdDbIdMapping.h"
#include "db/OdDbObject.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class OdRxEventReactor;

/// One clone operation (deepCloneObjects, wblockCloneObjects and the operations built on them).
/// It lives on the operation's id mapping from its first call to its end (several calls when
/// translation is deferred). For the SDK's cloning code; see docs/cloning.md for the rules.
///
/// The operation runs inside a transaction of the destination database: when it fails, the
/// transaction is aborted, which removes every clone and puts back whatever the clones changed
/// (owners' lists of entries, anonymous-name counters, the block -> reference index).
class OdDbCloneOperation
{
public:
    enum class Kind
    {
        kDeepClone,   ///< within one database; follows ownership; unmapped ids stay
        kWblockClone, ///< into any database; follows ownership and hard pointers; unmapped ids of
                      ///< the source become null
    };

    /// Objects to clone as primaries and the owner they go into.
    struct Step
    {
        OdDbObjectIdArray ids;
        OdDbObjectId ownerId;
    };

    /// A record of the source that does not go into the destination under its own name: into
    /// ownerId's table under name, or, with onto set, onto that existing record of the destination
    /// (which keeps its id, owner and name and takes the source's contents, as with kDrcReplace).
    struct RecordTarget
    {
        OdDbObjectId source;
        OdString name;
        OdDbObjectId onto;
    };

    /// Clones ids (objects of source) into the owner ownerId with mapping; see
    /// OdDbDatabase::deepCloneObjects and wblockCloneObjects. Throws OdError when the arguments are
    /// wrong (nothing happens then) or when the operation failed (after abortDeepClone and the
    /// removal of the clones).
    static void cloneObjects(OdDbDatabase* source, const OdDbObjectIdArray& ids, const OdDbObjectId& ownerId,
                             OdDbIdMapping& mapping, Kind kind, OdDb::DuplicateRecordCloning policy,
                             OdDb::DeepCloneType context, bool deferXlation);

    /// One whole operation over several steps (OdDbDatabase::wblock and insert), records placed as
    /// targets say; throws as cloneObjects does.
    static void cloneSteps(OdDbDatabase* source, const std::vector<Step>& steps, OdDbIdMapping& mapping, Kind kind,
                           OdDb::DuplicateRecordCloning policy, OdDb::DeepCloneType context,
                           const std::vector<RecordTarget>& targets);

    /// The default OdDbObject::deepClone (wblock false) and wblockClone (wblock true): answers the
    /// clone, open for write, or, for an object mapped already, the object it maps to, open for read.
    /// Null outside an operation, for an object that is not database-resident or whose class makes
    /// no objects.
    static OdDbObjectPtr cloneObject(const OdDbObject* source, OdDbIdMapping& mapping, OdDbObject* owner,
                                     bool primary, bool wblock);

    /// Tells every event reactor through notify (odrxEvent()).
    static void notifyReactors(const std::function<void(OdRxEventReactor*)>& notify);

    OdDbCloneOperation(OdDbIdMapping& mapping, Kind kind, OdDbDatabase* source, OdDbDatabase* destination);

private:
    /// Where a clone goes.
    struct Placement
    {
        enum class Kind
        {
            kOwnedByClone, ///< its owner is a clone that lists the source: add it to the database only
            kInto,         ///< put it into the owner (a table, dictionary, block or nothing)
            kMapOnto,      ///< do not clone: map the source onto existing
            kReplace,      ///< fill existing with the source's fields instead of making a new object
        };
        Kind kind = Kind::kInto;
        OdDbObjectId existing;
        OdString name;                   ///< record name or dictionary key for kInto
        bool takenName = false;          ///< kInto a symbol table under a name it has already
    };

    static OdDbDatabase* checkArguments(OdDbDatabase* source, const std::vector<Step>& steps, Kind kind);
    static OdDbCloneOperation* start(OdDbDatabase* source, OdDbDatabase* destination, OdDbIdMapping& mapping,
                                     Kind kind, OdDb::DuplicateRecordCloning policy, OdDb::DeepCloneType context,
                                     const std::vector<RecordTarget>& targets);
    void begin();
    void clonePrimaries(const OdDbObjectIdArray& ids, const OdDbObjectId& ownerId);
    void translateAndEnd();
    void abort();

    OdDbObjectPtr clone(const OdDbObject* source, OdDbObject* owner, bool primary, bool wblock);
    Placement place(const OdDbObject* source, const OdDbObject* owner) const;
    Placement placeRecord(const OdDbObject* source, const OdDbObject* table) const;
    Placement placeAnonymousBlock(const OdDbObject* source, const OdDbObject* table) const;
    Placement placeEntry(const OdDbObject* source, const OdDbObject* dictionary) const;
    bool ownerListsSource(const OdDbObject* source, const OdDbObject* owner) const;
    OdDbObjectId putIntoOwner(OdDbObject* clone, OdDbObject* owner, const Placement& placement);
    void emptyForReplacement(OdDbObject* existing);
    void follow(const OdDbObject* source, OdDbObject* clone, const std::vector<OdDbCloneFiler::FiledId>& ids,
                bool wblock);
    void cloneReferenced(const OdDbObject* target);

    void premapStandardObjects();
    void translateClones();
    void translate(OdDbObject* object, const OdDbIdPair& pair);
    OdDbObjectId translatedId(const OdDbObjectId& id, std::size_t index, std::size_t translatedCount,
                              const OdDbIdPair& pair) const;
    void checkTakenNames() const;
    bool isFilled(const OdDbObjectId& id) const { return m_filledSet.count(id.stub()) != 0; }

    OdDbIdMapping& m_mapping;
    Kind m_kind;
    OdDbDatabase* m_source;
    OdDbDatabase* m_destination;
    /// Handles from here on were made during the operation (clones made by reactors included).
    OdUInt64 m_startSeed = 0;
    /// Objects this operation filled (new clones and replaced records): their ids get translated.
    std::unordered_set<OdDbStub*> m_filledSet;
    /// Clones added to a table under a name it had already; they must be renamed before the end.
    std::vector<OdDbObjectId> m_takenNames;
    /// Records placed otherwise than by name (RecordTarget), by source.
    std::unordered_map<OdDbStub*, RecordTarget> m_recordTargets;
};
