// What an element is told while a per-insertion record is saved or loaded: the database and the mode.
#pragma once

class OdDbDatabase;

/// Handed to SaveInstance, LoadInstance, ComposeInstanceForLoad and DecomposeInstanceForSave.
class CFxDbCustBlockGraphInstanceContext
{
public:
    /// Bits of the mode.
    enum Mode
    {
        kNoObjectIds = 1,      ///< the record must survive a rebuilt block: no object ids in it
        kForEvaluate = 2,      ///< loaded values are replayed by an evaluation, not committed
        kComposingRequired = 4 ///< decompose before saving, compose after loading
    };

    CFxDbCustBlockGraphInstanceContext(OdDbDatabase* database, int mode) : m_mode(mode), m_pDatabase(database) {}
    CFxDbCustBlockGraphInstanceContext(const CFxDbCustBlockGraphInstanceContext&) = default;
    CFxDbCustBlockGraphInstanceContext& operator=(const CFxDbCustBlockGraphInstanceContext&) = default;
    virtual ~CFxDbCustBlockGraphInstanceContext();

    int GetMode() const { return m_mode; }
    OdDbDatabase* GetDatabase() const { return m_pDatabase; }
    /// Elements may write object ids into the record.
    bool IsObjectIdRequired() const { return (m_mode & kNoObjectIds) == 0; }
    bool IsForEvaluate() const { return (m_mode & kForEvaluate) != 0; }
    bool IsComposingRequired() const { return (m_mode & kComposingRequired) != 0; }

private:
    int m_mode;
    OdDbDatabase* m_pDatabase;
};
