// A document of the host: one open drawing with its window title, file path, the block its block
// editor shows and its display setting.
#pragma once

#include "CFxString.h"

#include "db/OdDbDatabase.h"

/// One open drawing. Documents are made and destroyed by the document manager; a document whose
/// database was detached has none (GetDatabase() answers null).
class CFxDocument
{
public:
    explicit CFxDocument(OdDbDatabasePtr database, CFxString filePath = CFxString());
    CFxDocument(const CFxDocument&) = delete;
    CFxDocument& operator=(const CFxDocument&) = delete;
    virtual ~CFxDocument();

    /// The document's drawing, or null after it was detached.
    OdDbDatabase* GetDatabase() const { return m_database.get(); }
    /// The drawing file the document was read from (empty for a new drawing).
    const CFxString& GetFilePath() const { return m_filePath; }
    const CFxString& GetTitle() const { return m_title; }
    void SetTitle(const CFxString& title) { m_title = title; }

    /// The block the document's block editor shows; null while the editor is closed.
    const OdDbObjectId& GetActiveBlockId() const { return m_activeBlockId; }
    void SetActiveBlockId(const OdDbObjectId& blockId) { m_activeBlockId = blockId; }
    /// The name the block editor gives its block; empty when it has none.
    const CFxString& GetBlockEditorBlockName() const { return m_blockEditorBlockName; }
    void SetBlockEditorBlockName(const CFxString& name) { m_blockEditorBlockName = name; }

    /// The host's display setting of the document's window (carried over to the test window).
    int GetDisplaySetting() const { return m_displaySetting; }
    void SetDisplaySetting(int setting) { m_displaySetting = setting; }
    /// The display setting of an ordinary drawing window (this host shows model space only).
    static constexpr int kDefaultDisplaySetting = 1;

    /// Whether a command is running in the document: meanwhile the module changes no drawing of
    /// another document (its edits of such drawings are rolled back).
    bool IsCommandActive() const { return m_commandActive; }
    void SetCommandActive(bool active) { m_commandActive = active; }

private:
    friend class CFxDocumentManager;
    void DetachDatabase() { m_database.release(); }

    OdDbDatabasePtr m_database;
    CFxString m_filePath;
    CFxString m_title;
    OdDbObjectId m_activeBlockId;
    CFxString m_blockEditorBlockName;
    int m_displaySetting = kDefaultDisplaySetting;
    bool m_commandActive = false;
};

/// Questions about a drawing that its document answers.
class CFxDatabase
{
public:
    CFxDatabase() = delete;
    /// The block the block editor of database's document shows; null without document manager,
    /// document or open editor.
    static OdDbObjectId GetActiveBlockId(const OdDbDatabase* database);
};
