// The host's system services as the module sees them: telling the user something (a message box
// with a user interface; recorded and printed without one) under the host's name as title.
#pragma once

#include "CFxString.h"

#include <vector>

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
    /// The alerts recorded because no message box could be shown, oldest first.
    const std::vector<CFxString>& GetRecordedAlerts() const { return m_recordedAlerts; }
    void ClearRecordedAlerts() { m_recordedAlerts.clear(); }

    /// The installed services, or null.
    static CFxSystemServices* Get();
    /// Installs services (null removes the installed ones) and answers the ones installed before.
    static CFxSystemServices* Set(CFxSystemServices* services);

protected:
    /// Shows text in a modal message box titled title; the default is an information box over the
    /// application's active window.
    virtual void ShowMessageBox(const CFxString& title, const CFxString& text);

private:
    bool m_userInterface;
    CFxString m_title;
    std::vector<CFxString> m_recordedAlerts;
};

/// The installed system services, or null (the host's spelling of CFxSystemServices::Get()).
inline CFxSystemServices* GetFxSystemServices()
{
    return CFxSystemServices::Get();
}
