// The system services slot and alerts with and without a user interface.
#include "FxSystemServices.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace
{
// Not owned: Set only swaps the pointer, and the destructor only clears it when it points at the
// object being destroyed, so replacing services never deletes the old ones.
CFxSystemServices* g_pServices = nullptr;
} // namespace

CFxSystemServices::CFxSystemServices(bool userInterface, CFxString title)
    : m_title(std::move(title)), m_userInterface(userInterface)
{
}

CFxSystemServices::~CFxSystemServices()
{
    // Services going away must not stay reachable.
    if (g_pServices == this)
        g_pServices = nullptr;
}

CFxSystemServices* CFxSystemServices::Get()
{
    return g_pServices;
}

CFxSystemServices* CFxSystemServices::Set(CFxSystemServices* services)
{
    // Handing back the previous services lets a caller install its own for a while and then
    // restore the old ones with a second Set.
    CFxSystemServices* previous = g_pServices;
    g_pServices = services;
    return previous;
}

bool CFxSystemServices::CanShowBoxes() const
{
    // A box needs widgets: a core application alone (or none) cannot show one.
    return m_userInterface && qobject_cast<QApplication*>(QCoreApplication::instance());
}

// The document is dropped and the virtual one-argument Alert is called, so a derived class that
// overrides only that one also receives alerts about a document.
void CFxSystemServices::Alert(const CFxString& text, CFxDocument*)
{
    Alert(text);
}

void CFxSystemServices::Alert(const CFxString& text)
{
    if (CanShowBoxes())
    {
        ShowMessageBox(m_title, text);
        return;
    }
    // Only the text is recorded; the title appears in the printed line alone.
    m_recordedAlerts.push_back(text);
    std::fprintf(stderr, "%s: %s\n", m_title.ToUtf8().c_str(), text.ToUtf8().c_str());
}

void CFxSystemServices::ShowMessageBox(const CFxString& title, const CFxString& text)
{
    QMessageBox::information(QApplication::activeWindow(), title.ToQString(), text.ToQString());
}

void CFxSystemServices::ShowWarning(const CFxString& text)
{
    if (CanShowBoxes())
    {
        ShowWarningBox(m_title, text);
        return;
    }
    m_recordedWarnings.push_back(text);
    std::fprintf(stderr, "%s: warning: %s\n", m_title.ToUtf8().c_str(), text.ToUtf8().c_str());
}

void CFxSystemServices::ShowWarningBox(const CFxString& title, const CFxString& text)
{
    QMessageBox::warning(QApplication::activeWindow(), title.ToQString(), text.ToQString());
}
