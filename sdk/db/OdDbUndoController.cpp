// Transactions and undo records: first-write snapshots, commit into the enclosing scope, and
// rollback that restores objects in place.
#include "db/OdDbUndoController.h"

#include "db/OdDbDatabaseImpl.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbObjectFiling.h"
#include "io/OdFlatMemStream.h"
#include "io/OdMemoryStream.h"

#include <algorithm>

namespace
{
// Snapshots are written into one reused stream and copied out at their exact size.
OdMemoryStream& scratchStream()
{
    // One stream per thread; being static it is never freed by reference counting, and clear
    // resets it before each use.
    static thread_local OdStaticRxObject<OdMemoryStream> stream;
    return stream;
}
} // namespace

OdDbUndoController::OdDbUndoController(OdDbDatabaseImpl& database) : m_database(database) {}

OdDbUndoController::~OdDbUndoController() = default;

OdDbUndoController::Scope OdDbUndoController::openScope()
{
    Scope scope;
    // Serials grow from 1, so 0 is free to mean that nothing records.
    scope.serial = ++m_lastSerial;
    // Handle seed and modified flag as at the scope's start, put back by rollback.
    scope.handseed = m_database.m_handseed;
    scope.modified = m_database.m_modified;
    return scope;
}

OdDbUndoController::Scope* OdDbUndoController::recordingScope()
{
    // While rolling back nothing records, so restoring objects adds no snapshots to any scope.
    if (m_rollingBack)
        return nullptr;
    // A transaction takes precedence over undo records; outside transactions, disabled recording
    // means no scope records.
    if (!m_transactions.empty())
        return &m_transactions.back();
    if (!m_recordingDisabled && !m_undoRecords.empty())
        return &m_undoRecords.back();
    return nullptr;
}

void OdDbUndoController::updateSerial()
{
    const Scope* scope = recordingScope();
    // After startTransaction gives serial 7, an object stamped 7 is known to be saved in that
    // scope already.
    m_currentSerial = scope ? scope->serial : 0;
}

// ---- scopes ---------------------------------------------------------------------------------------

void OdDbUndoController::startTransaction()
{
    m_transactions.push_back(openScope());
    updateSerial();
}

void OdDbUndoController::endTransaction()
{
    if (m_transactions.empty())
        throw OdError(eInvalidContext);
    // Taken out first, so that after the pop back() is the parent scope.
    Scope inner = std::move(m_transactions.back());
    m_transactions.pop_back();
    // Committing merges into the next transaction, else into the latest undo record while
    // recording; otherwise the saved state is dropped with inner.
    if (!m_transactions.empty())
        mergeInto(inner, m_transactions.back());
    else if (!m_recordingDisabled && !m_undoRecords.empty())
        mergeInto(inner, m_undoRecords.back());
    updateSerial();
}

void OdDbUndoController::abortTransaction()
{
    if (m_transactions.empty())
        throw OdError(eInvalidContext);
    Scope inner = std::move(m_transactions.back());
    m_transactions.pop_back();
    // true: an aborted transaction puts the modified flag back; rollback also updates the serial.
    rollback(inner, true);
}

void OdDbUndoController::startUndoRecord()
{
    m_undoRecords.push_back(openScope());
    updateSerial();
}

void OdDbUndoController::undo()
{
    // Undo is refused while a transaction is open.
    if (!m_transactions.empty())
        throw OdError(eInvalidContext);
    if (m_undoRecords.empty())
        return;
    Scope record = std::move(m_undoRecords.back());
    m_undoRecords.pop_back();
    // false: after undo the database counts as modified.
    rollback(record, false);
}

void OdDbUndoController::clearUndo()
{
    // The recording scope may have been an undo record, hence the serial update.
    m_undoRecords.clear();
    updateSerial();
}

void OdDbUndoController::disableRecording(bool disable)
{
    m_recordingDisabled = disable;
    updateSerial();
}

// ---- recording ------------------------------------------------------------------------------------

void OdDbUndoController::recordWrite(OdDbObject* object)
{
    Scope* scope = recordingScope();
    if (!scope)
        return;
    // Stamped even when already saved, so the object's serial matches the scope recording now.
    OdDbObjectAccess::undoScope(object) = scope->serial;
    OdDbStub* stub = object->objectId().stub();
    // Saved once per scope: the first write holds the state from before the scope touched it. An
    // object added in this scope needs no snapshot, since rollback removes it.
    if (scope->addedSet.count(stub) || scope->saved.count(stub))
        return;
    OdMemoryStream& stream = scratchStream();
    stream.clear();
    OdDbObjectFiling::write(object, &stream, OdDb::kUndoFiler, m_database.m_pDatabase);
    // Stub flags are kept apart from the filed bytes and restored with them; the bytes are copied
    // out at the stream's exact size.
    scope->snapshots.push_back(Snapshot{stub, stub->flags, std::vector<OdUInt8>(stream.data(), stream.data() + stream.size())});
    scope->saved.insert(stub);
}

void OdDbUndoController::recordAdded(OdDbStub* stub)
{
    Scope* scope = recordingScope();
    if (!scope)
        return;
    // addedSet rejects duplicates; added keeps the order for removal newest first.
    if (scope->addedSet.insert(stub).second)
        scope->added.push_back(stub);
    // A stub with no object loaded is not stamped.
    if (stub->object)
        OdDbObjectAccess::undoScope(stub->object) = scope->serial;
}

void OdDbUndoController::recordParticipant(OdDbUndoParticipant* participant)
{
    Scope* scope = recordingScope();
    if (!scope || !participant)
        return;
    // One memento per participant per scope, taken at its first change, so rollback goes back to
    // the state before the scope.
    for (const ParticipantState& state : scope->participants)
        if (state.participant == participant)
            return;
    scope->participants.push_back(ParticipantState{participant, participant->saveUndoState()});
}

void OdDbUndoController::forgetParticipant(OdDbUndoParticipant* participant)
{
    // Dropped from every open scope, so no later rollback calls restoreUndoState on it.
    auto forget = [participant](Scope& scope) {
        auto& states = scope.participants;
        states.erase(std::remove_if(states.begin(), states.end(),
                                    [participant](const ParticipantState& s) { return s.participant == participant; }),
                     states.end());
    };
    std::for_each(m_transactions.begin(), m_transactions.end(), forget);
    std::for_each(m_undoRecords.begin(), m_undoRecords.end(), forget);
}

// ---- commit and rollback --------------------------------------------------------------------------

void OdDbUndoController::mergeInto(Scope& inner, Scope& outer)
{
    // The outer scope keeps its own, older state of an object; the inner one only fills gaps.
    for (Snapshot& snapshot : inner.snapshots)
    {
        OdDbStub* stub = snapshot.stub;
        // E.g. outer saved X at state A, then inner saved X at B: outer keeps A and B is dropped.
        // An object added in outer gets no snapshot.
        if (!outer.addedSet.count(stub) && outer.saved.insert(stub).second)
            outer.snapshots.push_back(std::move(snapshot));
        // Restamped with the outer serial, as outer now records and already holds the object's
        // state.
        if (stub->object)
            OdDbObjectAccess::undoScope(stub->object) = outer.serial;
    }
    for (OdDbStub* stub : inner.added)
    {
        if (outer.addedSet.insert(stub).second)
            outer.added.push_back(stub);
        if (stub->object)
            OdDbObjectAccess::undoScope(stub->object) = outer.serial;
    }
    for (ParticipantState& state : inner.participants)
    {
        // outer keeps its own, older memento when it already knows the participant.
        const bool known = std::any_of(outer.participants.begin(), outer.participants.end(),
                                       [&state](const ParticipantState& s) { return s.participant == state.participant; });
        if (!known)
            outer.participants.push_back(std::move(state));
    }
}

void OdDbUndoController::rollback(Scope& scope, bool restoreModifiedFlag)
{
    m_rollingBack = true;
    // Serial 0 while restoring, so nothing is stamped with a scope that records.
    m_currentSerial = 0;
    // Added objects are removed newest first.
    for (auto it = scope.added.rbegin(); it != scope.added.rend(); ++it)
        m_database.removeObject(*it);

    std::vector<OdDbObject*> restored;
    OdResult firstError = eOk;
    for (const Snapshot& snapshot : scope.snapshots)
    {
        OdDbObject* object = snapshot.stub->object;
        // Stubs with no object loaded are skipped.
        if (!object)
            continue;
        snapshot.stub->flags = snapshot.stubFlags;
        OdStaticRxObject<OdFlatMemStream> stream(snapshot.bytes.data(), snapshot.bytes.size());
        const OdResult answer = OdDbObjectFiling::read(object, &stream, OdDb::kUndoFiler, m_database.m_pDatabase);
        // Keeps going after a failure so every object is restored; the first error is thrown at
        // the end.
        if (answer != eOk && firstError == eOk)
            firstError = answer;
        restored.push_back(object);
    }
    // Participants are restored in reverse order of their first change.
    for (auto it = scope.participants.rbegin(); it != scope.participants.rend(); ++it)
        it->participant->restoreUndoState(*it->memento);

    m_database.m_handseed = scope.handseed;
    // Abort puts the flag back; undo always leaves the database marked modified.
    m_database.m_modified = restoreModifiedFlag ? scope.modified : true;
    m_rollingBack = false;
    updateSerial();
    // Reactors hear about it once every object is back, so that they see a consistent database.
    for (OdDbObject* object : restored)
        OdDbObjectAccess::notifyModifyUndone(object);
    // Thrown only after state, serial and notifications are done.
    if (firstError != eOk)
        throw OdError(firstError);
}
