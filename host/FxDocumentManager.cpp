// The document manager: documents, the active one, deferred closing and the reactors.
#include "FxDocumentManager.h"

#include "FxCustomEvent.h"
#include "FxSystemServices.h"

#include <QCoreApplication>

#include <algorithm>

CFxDocumentManager::CFxDocumentManager() = default;

CFxDocumentManager::~CFxDocumentManager()
{
    // Each CloseDocument call removes the last document, so the loop ends and reactors hear
    // DocumentToBeDestroyed for every remaining one.
    while (!m_documents.empty())
        CloseDocument(m_documents.back().get());
}

template <class Notification> void CFxDocumentManager::Notify(Notification notification, CFxDocument* document)
{
    // A copy: a reactor may remove itself (or another) while it is told.
    const std::vector<CFxDocumentManagerReactor*> reactors = m_reactors;
    for (CFxDocumentManagerReactor* reactor : reactors)
        if (std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end())
            (reactor->*notification)(document);
}

CFxDocument* CFxDocumentManager::CreateDocument(OdDbDatabasePtr database, const CFxString& filePath)
{
    // A null database gets a fresh empty drawing, so a created document starts with a database.
    if (database.isNull())
        database = OdDbDatabase::createObject();
    m_documents.push_back(std::make_unique<CFxDocument>(std::move(database), filePath));
    CFxDocument* document = m_documents.back().get();
    // Reactors hear DocumentCreated before DocumentActivated; the new document always differs from
    // the active one, so activation always notifies.
    Notify(&CFxDocumentManagerReactor::DocumentCreated, document);
    ActivateDocument(document);
    return document;
}

void CFxDocumentManager::CloseDocument(CFxDocument* document)
{
    if (!HasDocument(document))
        return;
    // Reactors are told while the document and its database still exist.
    Notify(&CFxDocumentManagerReactor::DocumentToBeDestroyed, document);
    // A reactor may have closed it already.
    const auto found = std::find_if(m_documents.begin(), m_documents.end(),
                                    [document](const std::unique_ptr<CFxDocument>& held) { return held.get() == document; });
    if (found == m_documents.end())
        return;
    // The owning pointer is moved out before erase, so the document is destroyed when this
    // function returns, after the active document has been updated.
    std::unique_ptr<CFxDocument> closing = std::move(*found);
    m_documents.erase(found);
    // When the active document closes, the newest remaining one becomes active. Example: documents
    // A, B, C with B active; closing B activates C, and closing the last leaves m_active null.
    if (m_active == document)
    {
        m_active = nullptr;
        if (!m_documents.empty())
            ActivateDocument(m_documents.back().get());
    }
}

void CFxDocumentManager::CloseDocumentLater(CFxDocument* document)
{
    // Qt takes ownership of the posted event and later hands it to event(); a document closed in
    // the meantime is ignored there by CloseDocument.
    QCoreApplication::postEvent(this, new CFxCustomEvent(CFxCustomEvent::kCloseDocumentLater, document));
}

void CFxDocumentManager::DetachDatabase(CFxDocument* document)
{
    // Unknown documents and those already without a database are ignored, so reactors hear
    // DatabaseDetached at most once per document.
    if (!HasDocument(document) || !document->GetDatabase())
        return;
    document->DetachDatabase();
    Notify(&CFxDocumentManagerReactor::DatabaseDetached, document);
}

void CFxDocumentManager::ActivateDocument(CFxDocument* document)
{
    // Re-activating the active document sends no notification.
    if (!HasDocument(document) || m_active == document)
        return;
    m_active = document;
    Notify(&CFxDocumentManagerReactor::DocumentActivated, document);
}

std::vector<CFxDocument*> CFxDocumentManager::GetDocuments() const
{
    std::vector<CFxDocument*> documents;
    for (const auto& document : m_documents)
        documents.push_back(document.get());
    return documents;
}

CFxDocument* CFxDocumentManager::FindDocument(const OdDbDatabase* database) const
{
    // The first match, oldest first; a null database matches nothing, so documents whose database
    // was detached are never found.
    for (const auto& document : m_documents)
        if (database && document->GetDatabase() == database)
            return document.get();
    return nullptr;
}

bool CFxDocumentManager::HasDocument(const CFxDocument* document) const
{
    return document && std::any_of(m_documents.begin(), m_documents.end(),
                                   [document](const std::unique_ptr<CFxDocument>& held) { return held.get() == document; });
}

void CFxDocumentManager::AddReactor(CFxDocumentManagerReactor* reactor)
{
    // Null and duplicate reactors are ignored, so each reactor is told once per notification.
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void CFxDocumentManager::RemoveReactor(CFxDocumentManagerReactor* reactor)
{
    // Removes every occurrence, and an absent reactor changes nothing; it may run inside a
    // notification because Notify walks a copy.
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

bool CFxDocumentManager::event(QEvent* event)
{
    // Other event types go to the QObject default handling.
    if (event->type() != static_cast<QEvent::Type>(CFxCustomEvent::kCloseDocumentLater))
        return QObject::event(event);
    // The first payload is taken as a document; CloseDocument ignores it when the manager no
    // longer holds it.
    CloseDocument(static_cast<CFxDocument*>(static_cast<CFxCustomEvent*>(event)->GetFirst()));
    return true;
}

CFxDocument* ACTIVE_DOCUMENT()
{
    // Null when the system services, their document manager or an active document is missing.
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    return manager ? manager->GetActiveDocument() : nullptr;
}
