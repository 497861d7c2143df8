// Reactors of the editor: operations that run outside a command (modeless operations).
#pragma once

#include "base/OdString.h"
#include "rx/OdRxObject.h"

/// Hears the editor's modeless-operation events (odedEditor()); both do nothing here. The context
/// text names the operation ("_GRIP_EDIT" for grip edits from a grip's menu).
class OdEditorReactor : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdEditorReactor);

public:
    virtual void modelessOperationWillStart(const OdString& contextString);
    virtual void modelessOperationEnded(const OdString& contextString);
};

using OdEditorReactorPtr = OdSmartPtr<OdEditorReactor>;
