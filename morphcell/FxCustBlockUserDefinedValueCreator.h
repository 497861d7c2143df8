// The registration point of the host's creator of user-defined values for the block editor. The
// module keeps the creator for the host's editor and never calls it.
#pragma once

/// A creator of user-defined values, supplied by the host's block editor. Its operations are the
/// editor's own business; the module only keeps the one registered (not owned).
class CFxCustBlockUserDefinedValueCreator
{
public:
    virtual ~CFxCustBlockUserDefinedValueCreator() = default;

    /// Registers creator (null removes it); the creator stays the caller's.
    static void SetCreator(CFxCustBlockUserDefinedValueCreator* creator) { m_pUserDefinedCreator = creator; }
    static CFxCustBlockUserDefinedValueCreator* GetCreator() { return m_pUserDefinedCreator; }

private:
    static CFxCustBlockUserDefinedValueCreator* m_pUserDefinedCreator;
};
