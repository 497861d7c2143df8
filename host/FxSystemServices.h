// The host's system services as the module sees them: telling the user something (a message box
// with a user interface; recorded and printed without one) under the host's name as title, the
// warning display, and the document manager.
#pragma once

#include "CFxString.h"

#include <vector>

class CFxDocument;
class CFxDocumentManager;

/// The host's system services. At most one is installed: GetFxSystemServices() answers it, or null,
/// and callers then skip the service. Constructing one does not install it (Set does); one that is
/// destroyed while installed removes itself.
///
/// With a user interface an alert is a modal message box over the active window, which needs a
/// QApplication; without one (the default in tests and tools), and with one while no QApplication
/// exists, the alert is recorded and printed to standard error, and never blocks.
class CFxSystemServices
{
public:
    explicit CFxSystemServices(bool userInterface = false, CFxString title = CFxString(L"Morphcell"));
    CFxSystemServices(const CFxSystemServices&) = delete;
    CFxSystemServices& operator=(const CFxSystemServices&) = delete;
    virtual ~CFxSystemServices();

    /// Whether alerts are shown in message boxes.
    bool HasUserInterface() const { return m_userInterface; }
    /// The host's name, the title of its messages.
    const CFxString& GetTitle() const { return m_title; }
    /// Tells the user text (see the class notes).
    virtual void Alert(const CFxString& text);
    /// Tells the user text about document (null: about no document in particular). This host shows
    /// every alert over its main window, so the document only matters to derived services.
    void Alert(const CFxString& text, CFxDocument* document);
    /// The alerts recorded because no message box could be shown, oldest first.
    const std::vector<CFxString>& GetRecordedAlerts() const { return m_recordedAlerts; }
    void ClearRecordedAlerts() { m_recordedAlerts.clear(); }

    /// Shows text in the warning display: a warning box with a user interface; recorded and printed
    /// ("TITLE: warning: text") without one.
    virtual void ShowWarning(const CFxString& text);
    /// The warnings recorded because no box could be shown, oldest first.
    const std::vector<CFxString>& GetRecordedWarnings() const { return m_recordedWarnings; }
    void ClearRecordedWarnings() { m_recordedWarnings.clear(); }

    /// The host's document manager (not owned), or null: a host without documents.
    CFxDocumentManager* GetDocumentManager() const { return m_documentManager; }
    void SetDocumentManager(CFxDocumentManager* manager) { m_documentManager = manager; }

    /// The installed services, or null.
    static CFxSystemServices* Get();
    /// Installs services (null removes the installed ones) and answers the ones installed before.
    static CFxSystemServices* Set(CFxSystemServices* services);

protected:
    /// Shows text in a modal message box titled title; the default is an information box over the
    /// application's active window.
    virtual void ShowMessageBox(const CFxString& title, const CFxString& text);
    /// Shows text in a modal warning box titled title.
    virtual void ShowWarningBox(const CFxString& title, const CFxString& text);

private:
    CFxString m_title;
    /// Whether a box can be shown: a user interface and a widget application.
    bool CanShowBoxes() const;

    bool m_userInterface;
    std::vector<CFxString> m_recordedAlerts;
    std::vector<CFxString> m_recordedWarnings;
    CFxDocumentManager* m_documentManager = nullptr;
};

/// The installed system services, or null (the host's spelling of CFxSystemServices::Get()).
inline CFxSystemServices* GetFxSystemServices()
{
    return CFxSystemServices::Get();
}
