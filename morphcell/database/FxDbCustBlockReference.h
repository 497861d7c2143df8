// The programming interface of one block reference of a customizable block: its properties, its
// block instance and master, a reset to the block's defaults and the turn into a plain block.
#pragma once

#include "database/FxDbCustBlockReferenceProperty.h"

#include "base/OdArray.h"
#include "db/OdDbObjectId.h"

#include <memory>

class OdDbBlockReference;

/// One block reference, held by its id. Every operation reaches the drawing's block storage through
/// the utilities service (CFxCustBlockUtilsImpl); without the service, and for an id that is not a
/// block reference of a customizable block, every operation answers false, a null id or nothing,
/// and changes nothing.
class CFxDbCustBlockReference
{
public:
    explicit CFxDbCustBlockReference(const OdDbObjectId& referenceId);
    /// The reference's id; the null id for a null reference.
    explicit CFxDbCustBlockReference(const OdDbBlockReference* reference);
    /// The copy holds the same id in a cell of its own.
    CFxDbCustBlockReference(const CFxDbCustBlockReference& other);
    CFxDbCustBlockReference& operator=(const CFxDbCustBlockReference& other);
    virtual ~CFxDbCustBlockReference();

    OdDbObjectId GetBlockReferenceId() const;
    /// Whether the reference's block has a storage entry and a graph that is not empty.
    bool IsCustomBlock() const;
    /// Whether the block blockId has a storage entry and a graph that is not empty.
    static bool IsCustomBlock(const OdDbObjectId& blockId);
    /// The master of the reference's block; null when it is not a customizable reference.
    OdDbObjectId GetMasterBlockTableRecord() const;
    /// The block instance the reference shows: its block when that is customizable and not the
    /// master; null otherwise.
    OdDbObjectId GetAnonymousBlockTableRecord() const;
    /// Brings the reference back to the block's defaults: it leaves its block instance for the
    /// master (the block instance goes when nothing else shows it).
    void ResetBlock();
    /// Gives the reference a plain block of its own, with its current geometry, named name ("*U"
    /// gives a fresh anonymous name): the customization goes, other references stay as they are.
    /// False, with the drawing as before, for a reference that is not customizable or a name the
    /// drawing refuses (taken or invalid).
    bool ConvertToStaticBlock(const OdString& name);
    /// ConvertToStaticBlock with a fresh anonymous name.
    bool ConvertToStaticBlock();
    /// properties is emptied, then receives one property per parameter value of the block's master
    /// graph (parameters in ascending element id, their values in order), child values (the X and Y
    /// parts of a position) left out.
    void GetBlockProperties(OdArray<CFxDbCustBlockReferencePropertyPtr>& properties) const;

private:
    CFxDbCustBlockReference();

    /// The reference's block; null when the id is not a block reference.
    OdDbObjectId BlockOfReference() const;

    std::unique_ptr<OdDbObjectId> m_pId;
};
