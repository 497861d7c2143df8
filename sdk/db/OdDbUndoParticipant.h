// The hook through which side tables of a database (indexes, counters) take part in undo and
// transaction rollback.
#pragma once

#include <memory>

/// A part of a database's state that is not kept in objects, for example an index from blocks to
/// their references. Before it changes, the participant calls
/// OdDbDatabase::recordUndoParticipant(this); the database then asks it once per transaction and
/// undo record for a memento of its state, and hands the memento back when that scope is aborted
/// or undone. A participant that goes away first calls OdDbDatabase::forgetUndoParticipant(this).
class OdDbUndoParticipant
{
public:
    /// A saved state; participants derive their own.
    class Memento
    {
    public:
        virtual ~Memento() = default;
    };

    virtual ~OdDbUndoParticipant() = default;
    /// The state to come back to.
    virtual std::unique_ptr<Memento> saveUndoState() const = 0;
    /// Goes back to a state saved by saveUndoState.
    virtual void restoreUndoState(const Memento& memento) = 0;
};
