// The host's optional block-editor service: the editing context with real behaviour, filters of
// customizable blocks, temporary custom entities and the editor's visibility state.
#pragma once

#include "CFxString.h"

#include "base/OdArray.h"
#include "db/OdDbObject.h"

class CFxCustBlockContextBase;
class CFxDocument;
class OdGePoint3d;
class OdRxClass;

/// The block-editor facilities a full host adds. At most one is installed; Get() answers null when
/// none is, and the module's operations that need it answer false and do nothing. Every operation
/// of this base answers as a host without the facility (false, null, empty).
class CFxCustBlockUtilsFull
{
public:
    CFxCustBlockUtilsFull() = default;
    CFxCustBlockUtilsFull(const CFxCustBlockUtilsFull&) = delete;
    CFxCustBlockUtilsFull& operator=(const CFxCustBlockUtilsFull&) = delete;
    /// A service destroyed while installed removes itself.
    virtual ~CFxCustBlockUtilsFull();

    /// A block editing context for document (the module's context class, made by the host), or null
    /// to have the module make its plain one. The caller owns the answer.
    virtual CFxCustBlockContextBase* CreateContext(CFxDocument* document, const OdDbObjectId& originalBlockId,
                                                   const OdDbObjectId& currentBlockId);
    virtual bool FilterOutCustomBlocks(OdArray<const OdRxClass*>& classes) const;
    virtual bool FilterOutCustomBlockEntities(OdArray<OdDbObjectId>& ids) const;
    virtual bool IsTemporaryCustomEntity(OdSmartPtr<OdDbObject> object) const;
    virtual bool GetTemporaryCustomEntityPoint(OdSmartPtr<OdDbObject> object, unsigned int index, OdGePoint3d& point) const;
    /// Makes state index the one the block editor shows for the drawing of id.
    virtual bool SetActiveVisibilityStateIndex(const OdDbObjectId& id, int index) const;

    /// The installed service, or null.
    static CFxCustBlockUtilsFull* Get();
    /// Installs service (null removes the installed one) and answers the one installed before.
    static CFxCustBlockUtilsFull* Set(CFxCustBlockUtilsFull* service);
};
