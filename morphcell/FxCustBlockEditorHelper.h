// The edit scope on one block reference of a customizable block: every change of an insertion's
// values (a grip drag step, a typed property value) runs inside one.
#pragma once

#include "CFxString.h"

#include "db/OdDbDatabase.h"
#include "db/OdDbObjectId.h"
#include "rx/OdSmartPtr.h"

class CFxDbCustBlockGraph;
class OdDbBlockReference;

/// The edit scope on one block reference, made by CFxCustBlockUtilsImpl::CreateEditorHelper.
///
/// It starts a transaction on the reference's drawing and hands out the block's graph with the
/// reference's values loaded (a clone, never the master graph). The first request for write access
/// gives the reference a block instance of its own when its block is the master or a block instance
/// other references show, so a change never reaches another insertion. Ending the scope evaluates
/// the graph on that block instance, stores its values and commits; when the constraints cannot be
/// resolved (or anything else of the step fails) the transaction is aborted and the drawing is as
/// it was before the scope, the reference's block included.
///
/// The reference is not owned: the caller keeps it open (for write when values are to change) for
/// the scope's life. A null reference, one outside a drawing and one whose block is not
/// customizable give a scope without graph that changes nothing.
class CFxCustBlockEditorHelper
{
public:
    CFxCustBlockEditorHelper(const CFxCustBlockEditorHelper&) = delete;
    CFxCustBlockEditorHelper& operator=(const CFxCustBlockEditorHelper&) = delete;
    /// Ends the scope (End) unless it has ended.
    virtual ~CFxCustBlockEditorHelper();

    /// The block's graph with the reference's values: false (graph untouched) when the scope has
    /// none. Read mode changes nothing; write mode first gives the reference a block instance of its
    /// own when needed and marks the scope modified. The graph is fetched once and shared by every
    /// later call.
    bool GetGraph(OdSmartPtr<CFxDbCustBlockGraph>& graph, OdDb::OpenMode mode);
    /// Ends the scope now, as its destruction would: a modified scope evaluates the graph on its
    /// block, stores the values and commits, else everything is rolled back. True when the changes
    /// were committed or there were none to commit; false when they were rolled back (a failed
    /// evaluation or constraint solve, an SDK error, or a foreign drawing the host does not let
    /// change now). A second call answers the first call's answer.
    bool End();
    /// Ends the scope rolling everything back (a change that turned out not to be wanted, such as a
    /// value the parameter refused).
    void Cancel();

    /// The block the scope works on: the reference's block when it is customizable, the reference's
    /// own block instance after the first write access; null otherwise.
    const OdDbObjectId& GetBlockId() const { return m_blockId; }
    /// Whether write access was asked for.
    bool IsModified() const { return m_modified; }
    /// Whether the reference lives in another drawing than the active document's.
    bool IsForeignDatabase() const { return m_foreignDatabase; }
    /// "One or more constraints cannot be resolved. ...": what the user is told when a scope is
    /// rolled back because the block's constraints were not solved.
    static CFxString ConstraintsMessage();

private:
    friend class CFxCustBlockUtilsImpl;

    explicit CFxCustBlockEditorHelper(OdDbBlockReference* reference);

    /// Write access the first time: the reference's own block instance when needed.
    bool MakeBlockPrivate();
    /// Evaluates, stores the values and commits; false (nothing committed) on failure.
    bool EvaluateAndStore();
    /// Tells the user that the constraints could not be resolved.
    void ShowConstraintsMessage() const;
    /// Aborts the transaction when it is still open and lets go of the drawing.
    void Close(bool commit);

    OdDbBlockReference* m_pReference;
    OdDbObjectId m_blockId;
    OdSmartPtr<CFxDbCustBlockGraph> m_graph;
    bool m_modified = false;
    bool m_foreignDatabase = false;
    OdDbDatabasePtr m_database;
    bool m_ended = false;
    bool m_committed = false;
};
