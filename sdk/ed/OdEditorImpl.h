// The editor: its reactors and the modeless-operation events that applications fire.
#pragma once

#include "ed/OdEditorReactor.h"
#include "rx/OdRxReactorList.h"

#include <vector>

/// The editor of the process (odedEditor()). Applications announce operations that change the
/// drawing outside a command (a choice in a grip's menu) by firing the two modeless-operation
/// events; reactors hear them in the order they were added (adding and removing while they are
/// told is safe). Used on the application thread only.
class OdEditorImpl : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdEditorImpl);

public:
    virtual void addReactor(OdEditorReactor* reactor);
    virtual void removeReactor(OdEditorReactor* reactor);
    std::vector<OdEditorReactorPtr> reactors() const;

    virtual void fireModelessOperationWillStart(const OdString& contextString);
    virtual void fireModelessOperationEnded(const OdString& contextString);

private:
    OdRxReactorList<OdEditorReactor> m_reactors;
};

using OdEditorImplPtr = OdSmartPtr<OdEditorImpl>;

/// The process's editor.
OdEditorImplPtr odedEditor();
