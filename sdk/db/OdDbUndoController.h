// Transactions and undo records of one database: what each scope saved, and how a scope is
// committed into its parent or rolled back.
#pragma once

#include "db/OdDbObjectId.h"
#include "db/OdDbUndoParticipant.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class OdDbDatabaseImpl;
class OdDbObject;

/// Scopes are transactions (a stack) over undo records (a list). The scope that records changes is
/// the innermost transaction, or, outside transactions, the latest undo record while recording is
/// enabled. Each scope saves, once, the filed state of every object written in it (undo filer), the
/// stubs of the objects added in it, the handle seed and modified flag at its start and the state of
/// every participant that changed in it.
class OdDbUndoController
{
public:
    explicit OdDbUndoController(OdDbDatabaseImpl& database);
    ~OdDbUndoController();
    OdDbUndoController(const OdDbUndoController&) = delete;
    OdDbUndoController& operator=(const OdDbUndoController&) = delete;

    void startTransaction();
    void endTransaction();
    void abortTransaction();
    int numActiveTransactions() const { return static_cast<int>(m_transactions.size()); }

    void startUndoRecord();
    void undo();
    bool hasUndo() const { return !m_undoRecords.empty(); }
    void clearUndo();
    void disableRecording(bool disable);
    bool isRecordingDisabled() const { return m_recordingDisabled; }

    /// The serial number of the recording scope, 0 when nothing records. Objects remember the serial
    /// of the scope that saved them, so that only their first write in a scope costs anything.
    OdUInt64 currentSerial() const { return m_currentSerial; }
    /// Saves the object's state in the recording scope unless it saved it already or the object was
    /// added in it.
    void recordWrite(OdDbObject* object);
    /// Notes an object added to the database.
    void recordAdded(OdDbStub* stub);
    void recordParticipant(OdDbUndoParticipant* participant);
    void forgetParticipant(OdDbUndoParticipant* participant);

private:
    struct Snapshot
    {
        OdDbStub* stub;
        OdUInt32 stubFlags;
        std::vector<OdUInt8> bytes;
    };
    struct ParticipantState
    {
        OdDbUndoParticipant* participant;
        std::unique_ptr<OdDbUndoParticipant::Memento> memento;
    };
    struct Scope
    {
        OdUInt64 serial = 0;
        OdDbHandle handseed;
        bool modified = false;
        std::vector<Snapshot> snapshots;
        std::unordered_set<OdDbStub*> saved;
        std::vector<OdDbStub*> added;
        std::unordered_set<OdDbStub*> addedSet;
        std::vector<ParticipantState> participants;
    };

    Scope openScope();
    Scope* recordingScope();
    void updateSerial();
    void mergeInto(Scope& inner, Scope& outer);
    void rollback(Scope& scope, bool restoreModifiedFlag);

    OdDbDatabaseImpl& m_database;
    std::vector<Scope> m_transactions;
    std::vector<Scope> m_undoRecords;
    bool m_recordingDisabled = false;
    bool m_rollingBack = false;
    OdUInt64 m_currentSerial = 0;
    OdUInt64 m_lastSerial = 0;
};
