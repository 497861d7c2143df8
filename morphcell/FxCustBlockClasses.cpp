// The class table of the module: every run-time class in registration order, and the removal order.
#include "FxCustBlockClasses.h"

#include "database/FxCustBlock2PointParameter.h"
#include "database/FxCustBlockAction.h"
#include "database/FxCustBlockAlignmentGrip.h"
#include "database/FxCustBlockAlignmentParameter.h"
#include "database/FxCustBlockBaseGrip.h"
#include "database/FxCustBlockBasePointParameter.h"
#include "database/FxCustBlockElement.h"
#include "database/FxCustBlockFlipGrip.h"
#include "database/FxCustBlockGraphReactor.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockLinearGrip.h"
#include "database/FxCustBlockLinearParameter.h"
#include "database/FxCustBlockLookupGrip.h"
#include "database/FxCustBlockMoveAction.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockPointParameter.h"
#include "database/FxCustBlockPolarGrip.h"
#include "database/FxCustBlockPolarParameter.h"
#include "database/FxCustBlockPolarStretchAction.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockRotateAction.h"
#include "database/FxCustBlockRotationGrip.h"
#include "database/FxCustBlockRotationParameter.h"
#include "database/FxCustBlockScaleAction.h"
#include "database/FxCustBlockSettingsElement.h"
#include "database/FxCustBlockStretchAction.h"
#include "database/FxCustBlockTableGrip.h"
#include "database/FxCustBlockVisibilityGrip.h"
#include "database/FxCustBlockVisibilityParameter.h"
#include "database/FxCustBlockXYGrip.h"
#include "database/FxCustBlockXYParameter.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockReferenceProperty.h"
#include "database/FxDbCustBlockStorage.h"

namespace
{
using ClassFunction = void (*)();

// Registration order: a class always comes after its parent.
const ClassFunction kRegistrationOrder[] = {
    &CFxCustBlockElement::rxInit,
    &CFxCustBlockProxyElement::rxInit,
    &CFxCustBlockSettingsElement::rxInit,
    &CFxCustBlockParameter::rxInit,
    &CFxCustBlock2PointParameter::rxInit,
    &CFxCustBlockAction::rxInit,
    &CFxCustBlockGrip::rxInit,
    &CFxCustBlockPointParameter::rxInit,
    &CFxCustBlockLinearParameter::rxInit,
    &CFxCustBlockRotationParameter::rxInit,
    &CFxCustBlockPolarParameter::rxInit,
    &CFxCustBlockXYParameter::rxInit,
    &CFxCustBlockBasePointParameter::rxInit,
    &CFxCustBlockAlignmentParameter::rxInit,
    &CFxCustBlockVisibilityParameter::rxInit,
    &CFxCustBlockMoveAction::rxInit,
    &CFxCustBlockStretchAction::rxInit,
    &CFxCustBlockScaleAction::rxInit,
    &CFxCustBlockRotateAction::rxInit,
    &CFxCustBlockPolarStretchAction::rxInit,
    &CFxCustBlockBaseGrip::rxInit,
    &CFxCustBlockPolarGrip::rxInit,
    &CFxCustBlockXYGrip::rxInit,
    &CFxCustBlockLinearGrip::rxInit,
    &CFxCustBlockRotationGrip::rxInit,
    &CFxCustBlockFlipGrip::rxInit,
    &CFxCustBlockVisibilityGrip::rxInit,
    &CFxCustBlockLookupGrip::rxInit,
    &CFxCustBlockAlignmentGrip::rxInit,
    &CFxCustBlockTableGrip::rxInit,
    &CFxDbCustBlockGraph::rxInit,
    &CFxDbCustBlockStorage::rxInit,
    &CFxCustBlockGraphReactor::rxInit,
    &CFxDbCustBlockReferenceProperty::rxInit,
};

// Removal order: a class always goes before its parent.
const ClassFunction kRemovalOrder[] = {
    &CFxDbCustBlockReferenceProperty::rxUninit,
    &CFxCustBlockGraphReactor::rxUninit,
    &CFxDbCustBlockStorage::rxUninit,
    &CFxDbCustBlockGraph::rxUninit,
    &CFxCustBlockAlignmentGrip::rxUninit,
    &CFxCustBlockLookupGrip::rxUninit,
    &CFxCustBlockTableGrip::rxUninit,
    &CFxCustBlockVisibilityGrip::rxUninit,
    &CFxCustBlockFlipGrip::rxUninit,
    &CFxCustBlockRotationGrip::rxUninit,
    &CFxCustBlockLinearGrip::rxUninit,
    &CFxCustBlockXYGrip::rxUninit,
    &CFxCustBlockPolarGrip::rxUninit,
    &CFxCustBlockBaseGrip::rxUninit,
    &CFxCustBlockPolarStretchAction::rxUninit,
    &CFxCustBlockRotateAction::rxUninit,
    &CFxCustBlockScaleAction::rxUninit,
    &CFxCustBlockStretchAction::rxUninit,
    &CFxCustBlockMoveAction::rxUninit,
    &CFxCustBlockVisibilityParameter::rxUninit,
    &CFxCustBlockAlignmentParameter::rxUninit,
    &CFxCustBlockBasePointParameter::rxUninit,
    &CFxCustBlockXYParameter::rxUninit,
    &CFxCustBlockPolarParameter::rxUninit,
    &CFxCustBlockRotationParameter::rxUninit,
    &CFxCustBlockLinearParameter::rxUninit,
    &CFxCustBlockPointParameter::rxUninit,
    &CFxCustBlockGrip::rxUninit,
    &CFxCustBlockAction::rxUninit,
    &CFxCustBlock2PointParameter::rxUninit,
    &CFxCustBlockParameter::rxUninit,
    &CFxCustBlockSettingsElement::rxUninit,
    &CFxCustBlockProxyElement::rxUninit,
    &CFxCustBlockElement::rxUninit,
};
} // namespace

// Runs each entry of kRegistrationOrder from first to last. A new class belongs in that table
// after its parent and in kRemovalOrder before its parent; a class put in only one of the two is
// registered and never removed, or removed without having been registered.
void FxCustBlockClasses::RegisterAll()
{
    // There is no try around the call: an exception from one entry ends the loop, the entries
    // before it stay registered and the ones after it are not tried, so a second RegisterAll after
    // such a failure throws again on the very first entry.
    for (ClassFunction registerClass : kRegistrationOrder)
        registerClass();
}

// Runs each entry of kRemovalOrder from first to last, children before parents. The two tables
// list their classes in close but not mirrored orders (the alignment, lookup and table grips are
// placed differently), so the removal table has to be checked on its own whenever either table
// changes.
void FxCustBlockClasses::UnregisterAll()
{
    // As in RegisterAll, an exception stops the loop: classes already removed stay removed and the
    // rest stay registered. Calling this after a RegisterAll that stopped early reaches a class
    // that was never registered and throws there.
    for (ClassFunction removeClass : kRemovalOrder)
        removeClass();
}
