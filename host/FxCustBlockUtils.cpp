// The block utilities service slot, and the answers of a host without customizable blocks.
#include "FxCustBlockUtils.h"

#include "entities/OdDbBlockReference.h"

namespace
{
// The one installed service, held as a raw pointer, so the slot never deletes it.
CFxCustBlockUtils* g_pService = nullptr;
} // namespace

CFxCustBlockUtils::~CFxCustBlockUtils()
{
    // A service going away must not stay reachable.
    if (g_pService == this)
        g_pService = nullptr;
}

CFxCustBlockUtils* CFxCustBlockUtils::Get()
{
    return g_pService;
}

CFxCustBlockUtils* CFxCustBlockUtils::Set(CFxCustBlockUtils* service)
{
    // Nothing is checked or destroyed here; the caller owns both services and can reinstall the
    // returned one, and installing null makes Get() answer null.
    CFxCustBlockUtils* previous = g_pService;
    g_pService = service;
    return previous;
}

// Without the module no document has an open block editor, so callers take their closed-editor
// path.
bool CFxCustBlockUtils::IsBEDITActive(CFxDocument*) const { return false; }
// The null id is the failure answer; no instance is made and the references list is not read.
OdDbObjectId CFxCustBlockUtils::CreateBlockInstance(const OdDbObjectId&, const OdArray<OdDbObjectId>*) const
{
    return OdDbObjectId();
}
// The editor lifecycle hooks do nothing in this base, so the host can call them on whichever
// service is installed.
void CFxCustBlockUtils::AfterBEDITStarted(CFxDocument*, const OdDbObjectId&, const OdDbObjectId&, bool) {}
void CFxCustBlockUtils::BeforeBSAVE(CFxDocument*) {}
void CFxCustBlockUtils::AfterBSAVE(CFxDocument*) {}
void CFxCustBlockUtils::OnBEDITBlockChanged(CFxDocument*, const OdDbObjectId&) {}
void CFxCustBlockUtils::BeforeBEDITEnded(CFxDocument*, bool) {}
void CFxCustBlockUtils::SwapBlockIds(const OdDbObjectId&, const OdDbObjectId&) const {}

// No block is customizable here, so both queries answer false whatever requireGraph is, and
// GetMasterBlock names no master.
bool CFxCustBlockUtils::IsCustomBlock(const OdDbObjectId&, bool) const { return false; }
bool CFxCustBlockUtils::IsMasterBlock(const OdDbObjectId&, bool) const { return false; }
OdDbObjectId CFxCustBlockUtils::GetMasterBlock(const OdDbObjectId&) const { return OdDbObjectId(); }
// The reset, removal and filter operations answer false, meaning nothing changed; the arrays
// passed to the filters are left as they were.
bool CFxCustBlockUtils::ResetBlock(const OdDbObjectId&, const OdDbObjectId&) const { return false; }
bool CFxCustBlockUtils::RemoveBlockCustomization(const OdDbObjectId&, bool, bool) const { return false; }
bool CFxCustBlockUtils::RemoveBlockInstanceCustomization(const OdDbObjectId&) const { return false; }
bool CFxCustBlockUtils::RemoveBlockReferenceCustomization(const OdDbObjectId&) const { return false; }
bool CFxCustBlockUtils::FilterOutCustomBlocks(OdArray<const OdRxClass*>&) const { return false; }
bool CFxCustBlockUtils::FilterOutCustomBlockEntities(OdArray<OdDbObjectId>&) const { return false; }

// Counts answer 0 and current indices answer -1, outside any valid index, so a loop from 0 to the
// count runs no times and the setters refuse with false.
int CFxCustBlockUtils::GetVisibilityStateCount(const OdDbObjectId&) const { return 0; }
CFxString CFxCustBlockUtils::GetVisibilityStateName(const OdDbObjectId&, int) { return CFxString(); }
int CFxCustBlockUtils::GetActiveVisibilityStateIndex(const OdDbObjectId&) const { return -1; }
bool CFxCustBlockUtils::SetActiveVisibilityStateIndex(const OdDbObjectId&, int) const { return false; }
int CFxCustBlockUtils::GetVisibilityElementCount(const OdDbObjectId&) const { return 0; }
CFxString CFxCustBlockUtils::GetVisibilityElementNameByIndex(const OdDbObjectId&, int) { return CFxString(); }
int CFxCustBlockUtils::GetCurrentVisibilityElementIndex(const OdDbObjectId&) const { return -1; }
bool CFxCustBlockUtils::SetCurrentVisibilityElementIndex(const OdDbObjectId&, int) const { return false; }

// No temporary custom entities exist here, so the point query leaves its output point untouched
// and answers false.
bool CFxCustBlockUtils::IsTemporaryCustomEntity(OdSmartPtr<OdDbObject>) const { return false; }
bool CFxCustBlockUtils::GetTemporaryCustomEntityPoint(OdSmartPtr<OdDbObject>, unsigned int, OdGePoint3d&) const
{
    return false;
}
// False lets the variable change and the command go ahead, since no editor can be open.
bool CFxCustBlockUtils::AlertChangingVariableIsNotAllowedInsideEditor(CFxDocument*, const CFxString&) const
{
    return false;
}
bool CFxCustBlockUtils::AlertCommandIsNotAllowedInsideEditor(CFxDocument*, const CFxString&) const { return false; }
bool CFxCustBlockUtils::AlertCommandIsAllowedInsideEditorOnly(CFxDocument*, const CFxString&, bool) const
{
    // Without the module there is no block editor, so an editor-only command is refused.
    return true;
}
// Both editor block ids are null, as for a document whose editor is closed.
OdDbObjectId CFxCustBlockUtils::GetOriginalBlockId(CFxDocument*) { return OdDbObjectId(); }
OdDbObjectId CFxCustBlockUtils::GetCurrentBlockId(CFxDocument*) { return OdDbObjectId(); }

// No cycle points: both output arrays are left as passed, and false tells the caller to keep the
// ordinary insertion point.
bool CFxCustBlockUtils::GetCyclePoints(const OdDbObjectId&, OdArray<OdGePoint3d>&, OdArray<unsigned long>&) const
{
    return false;
}
bool CFxCustBlockUtils::HasAlignmentParameter(const OdDbObjectId&) const { return false; }
// Cycling never starts, so ending it and applying its transform also answer false and leave the
// reference as it was.
bool CFxCustBlockUtils::BeginInsertPointCyclingCycling(CFxDocument*, OdSmartPtr<OdDbBlockReference>, unsigned long)
{
    return false;
}
bool CFxCustBlockUtils::EndInsertPointCyclingCycling(CFxDocument*) const { return false; }
bool CFxCustBlockUtils::ApplyInsertPointCyclingTransform(CFxDocument*, OdSmartPtr<OdDbBlockReference>, const OdGePoint3d&,
                                                         unsigned long) const
{
    return false;
}

// This base collects no warnings, so there is nothing to show or forget.
void CFxCustBlockUtils::WriteWarnings(CFxDocument*) {}
// The int-answering test-window operations give kTestModeResult (5100), while IsTestMode stays
// false because no test window opens.
int CFxCustBlockUtils::OpenTestMode(CFxDocument*) { return kTestModeResult; }
bool CFxCustBlockUtils::IsTestMode(const CFxDocument*) const { return false; }
int CFxCustBlockUtils::CloseTestMode(CFxDocument*) { return kTestModeResult; }
int CFxCustBlockUtils::DetachTestMode(CFxDocument*) { return kTestModeResult; }
