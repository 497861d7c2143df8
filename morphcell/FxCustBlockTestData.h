// The test window of the block editor ("Test Block"): a document holding a reference of the block
// being edited, with the document it was opened from and the block's name.
#pragma once

#include "CFxString.h"

#include "db/OdDbObjectId.h"

#include <vector>

class CFxDocument;

/// Told around the copy of the edited block into a new test window, with the id of that block.
class CFxCustBlockTestModeReactor
{
public:
    virtual ~CFxCustBlockTestModeReactor() = default;
    /// Before the block is written out.
    virtual void BeforeCopyBlock(const OdDbObjectId& blockId) = 0;
    /// After the block is written out.
    virtual void AfterCopyBlock(const OdDbObjectId& blockId) = 0;
};

/// One open test window: its document, the document whose block editor opened it (null once that
/// one is gone) and the name of the block it shows.
class CFxCustBlockTestData
{
public:
    CFxCustBlockTestData(CFxDocument* testDocument, CFxDocument* sourceDocument, const CFxString& blockName);

    /// Makes the test window for the block edited in sourceDocument's block editor: a new document
    /// titled "Test Block Window - NAME" holding one reference of a copy of the block. Null when the
    /// editor is closed, the host has no document manager, or copying fails (a half-made window is
    /// closed once control is back in the event loop).
    static CFxCustBlockTestData* CreateTestDocument(CFxDocument* sourceDocument);
    /// The first valid name of: the editor's original block, the host's block-editor name (for the
    /// active document), the drawing file's base name, "block". A valid name is not empty and holds
    /// none of the characters <>/\ line feed :;?*|,=`.
    static CFxString GetBlockName(CFxDocument* document);
    static bool IsValidBlockName(const CFxString& name);

    /// Goes back to the source document and closes the test window later.
    void CloseTestDocument();
    /// Leaves the test window open as an ordinary document.
    void DetachTestDocument();

    CFxDocument* GetTestDocument() const { return m_testDocument; }
    CFxDocument* GetSourceDocument() const { return m_sourceDocument; }
    void ClearSourceDocument() { m_sourceDocument = nullptr; }
    const CFxString& GetBlockName() const { return m_blockName; }

    /// Adds reactor when not yet present; removes it when present (reactors are not owned).
    static void AddTestModeReactor(CFxCustBlockTestModeReactor* reactor);
    static void RemoveTestModeReactor(CFxCustBlockTestModeReactor* reactor);

private:
    /// Copies blockId of the source into testDocument and inserts it in model space.
    static void FillTestDocument(CFxDocument* sourceDocument, CFxDocument* testDocument, const OdDbObjectId& blockId,
                                 const CFxString& blockName);

    CFxDocument* m_testDocument;
    CFxDocument* m_sourceDocument;
    CFxString m_blockName;

    static std::vector<CFxCustBlockTestModeReactor*> m_vecTestModeReactors;
};
