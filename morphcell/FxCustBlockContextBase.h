// The block editing context of one document: which block the block editor opened and which one it
// edits. The host's full service supplies a derived context with real behaviour.
#pragma once

#include "db/OdDbObjectId.h"

class CFxDocument;
class OdDbDatabase;

/// The block editing context of a document whose block editor is open. The original block is the
/// block definition the user opened; the current block the one being edited. Every virtual
/// operation of this class does nothing, except EraseCurrent().
class CFxCustBlockContextBase
{
public:
    CFxCustBlockContextBase(CFxDocument* document, const OdDbObjectId& originalBlockId, const OdDbObjectId& currentBlockId);
    CFxCustBlockContextBase(const CFxCustBlockContextBase&) = delete;
    CFxCustBlockContextBase& operator=(const CFxCustBlockContextBase&) = delete;
    virtual ~CFxCustBlockContextBase();

    virtual void Begin(bool flag);
    virtual void End(bool flag);
    virtual void BeginCopyFromCurrent();
    virtual void EndCopyFromCurrent();
    /// Takes the current block out of the drawing's storage (its entry; the block stays).
    virtual void EraseCurrent();
    virtual void ShowIcons(const OdArray<OdDbObjectId>* ids);
    virtual void HideIcons(const OdArray<OdDbObjectId>* ids);
    virtual void ResetIcons(const OdArray<OdDbObjectId>* ids);

    CFxDocument* GetDocument() const { return m_document; }
    /// The document's drawing; null without document.
    OdDbDatabase* GetDatabase() const;
    const OdDbObjectId& GetOriginalBlockId() const { return m_originalBlockId; }
    void SetOriginalBlockId(const OdDbObjectId& blockId) { m_originalBlockId = blockId; }
    const OdDbObjectId& GetCurrentBlockId() const { return m_currentBlockId; }
    /// The master graph of the current block; null when there is none (the storage is made when
    /// create is set).
    OdDbObjectId GetGraphId(bool create) const;
    /// The drawing's storage; null when there is none and create is clear.
    OdDbObjectId GetStorageId(bool create) const;

private:
    CFxDocument* m_document;
    OdDbObjectId m_originalBlockId;
    OdDbObjectId m_currentBlockId;
};
