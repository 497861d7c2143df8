// The system services slot and alerts with and without a user interface.
#include "FxSystemServices.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace
{
CFxSystemServices* g_pServices = nullptr;
} // namespace

CFxSystemServices::CFxSystemServices(bool userInterface, CFxString title)
    : m_userInterface(userInterface), m_title(std::move(title))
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
    CFxSystemServices* previous = g_pServices;
    g_pServices = services;
    return previous;
}

void CFxSystemServices::Alert(const CFxString& text)
{
    // A box needs widgets: a core application alone (or none) cannot show one.
    if (m_userInterface && qobject_cast<QApplication*>(QCoreApplication::instance()))
    {
        ShowMessageBox(m_title, text);
        return;
    }
    m_recordedAlerts.push_back(text);
    std::fprintf(stderr, "%s: %s\n", m_title.ToUtf8().c_str(), text.ToUtf8().c_str());
}

void CFxSystemServices::ShowMessageBox(const CFxString& title, const CFxString& text)
{
    QMessageBox::information(QApplication::activeWindow(), title.ToQString(), text.ToQString());
}
