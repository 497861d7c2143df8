// The class table of the module: every run-time class in registration order, and the removal order.
#include "FxCustBlockClasses.h"

#include "database/FxCustBlockElement.h"
#include "database/FxCustBlockGraphReactor.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockSettingsElement.h"
#include "database/FxDbCustBlockGraph.h"

namespace
{
using ClassFunction = void (*)();

// Registration order: a class always comes after its parent.
const ClassFunction kRegistrationOrder[] = {
    &CFxCustBlockElement::rxInit,
    &CFxCustBlockProxyElement::rxInit,
    &CFxCustBlockSettingsElement::rxInit,
    &CFxCustBlockParameter::rxInit,
    &CFxCustBlockGrip::rxInit,
    &CFxDbCustBlockGraph::rxInit,
    &CFxCustBlockGraphReactor::rxInit,
};

// Removal order: a class always goes before its parent.
const ClassFunction kRemovalOrder[] = {
    &CFxCustBlockGraphReactor::rxUninit,
    &CFxDbCustBlockGraph::rxUninit,
    &CFxCustBlockGrip::rxUninit,
    &CFxCustBlockParameter::rxUninit,
    &CFxCustBlockSettingsElement::rxUninit,
    &CFxCustBlockProxyElement::rxUninit,
    &CFxCustBlockElement::rxUninit,
};
} // namespace

void FxCustBlockClasses::RegisterAll()
{
    for (ClassFunction registerClass : kRegistrationOrder)
        registerClass();
}

void FxCustBlockClasses::UnregisterAll()
{
    for (ClassFunction removeClass : kRemovalOrder)
        removeClass();
}
