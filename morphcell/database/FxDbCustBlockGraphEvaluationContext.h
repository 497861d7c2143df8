// What an element is told while a graph evaluates: the block whose entities change and the mode.
#pragma once

#include "db/OdDbObjectId.h"

/// Handed to BeginEvaluate, Evaluate, EndEvaluate and Reset of every element.
class CFxDbCustBlockGraphEvaluationContext
{
public:
    /// Bits of the mode.
    enum Mode
    {
        kIgnoreBlockEntities = 1,  ///< actions leave the block's entities alone
        kAfterBlockRedefine = 2,   ///< values are replayed on a freshly rebuilt block
        kModifyBlockReferences = 4 ///< elements may also change the block references
    };

    CFxDbCustBlockGraphEvaluationContext(const OdDbObjectId& currentBlockId, int mode)
        : m_mode(mode), m_currentBlockId(currentBlockId)
    {
    }
    CFxDbCustBlockGraphEvaluationContext(const CFxDbCustBlockGraphEvaluationContext&) = default;
    CFxDbCustBlockGraphEvaluationContext& operator=(const CFxDbCustBlockGraphEvaluationContext&) = default;
    virtual ~CFxDbCustBlockGraphEvaluationContext();

    int GetMode() const { return m_mode; }
    /// The block whose entities are being changed.
    const OdDbObjectId& GetCurrentBlockId() const { return m_currentBlockId; }
    bool IgnoreBlockEntities() const { return (m_mode & kIgnoreBlockEntities) != 0; }
    bool IsAfterBlockRedefine() const { return (m_mode & kAfterBlockRedefine) != 0; }
    bool ModifyBlockReferences() const { return (m_mode & kModifyBlockReferences) != 0; }

private:
    int m_mode;
    OdDbObjectId m_currentBlockId;
};
