// The host's document manager: the open documents, the active one, and the reactors told about them.
#pragma once

#include "FxDocument.h"
#include "FxDocumentManagerReactor.h"

#include <QObject>

#include <memory>
#include <vector>

/// The open documents. The system services hand it out (CFxSystemServices::GetDocumentManager);
/// a host without one has no documents, and callers skip what needs them.
///
/// Reactors are told in the order they were added, from a copy of the list (a reactor may remove
/// itself while told). The manager owns its documents and closes the remaining ones when it goes.
class CFxDocumentManager : public QObject
{
public:
    CFxDocumentManager();
    ~CFxDocumentManager() override;

    /// Opens a document on database (a new empty drawing when null) and makes it the active one.
    CFxDocument* CreateDocument(OdDbDatabasePtr database = OdDbDatabasePtr(), const CFxString& filePath = CFxString());
    /// Tells the reactors, then destroys document; another document becomes active when it was.
    /// Unknown documents are left alone.
    void CloseDocument(CFxDocument* document);
    /// Closes document once control is back in the event loop (a posted CFxCustomEvent).
    void CloseDocumentLater(CFxDocument* document);
    /// Takes the database away from document and tells the reactors.
    void DetachDatabase(CFxDocument* document);

    CFxDocument* GetActiveDocument() const { return m_active; }
    /// Makes document (one of this manager's) the active one and tells the reactors.
    void ActivateDocument(CFxDocument* document);
    /// The open documents, oldest first.
    std::vector<CFxDocument*> GetDocuments() const;
    /// The document holding database, or null.
    CFxDocument* FindDocument(const OdDbDatabase* database) const;
    bool HasDocument(const CFxDocument* document) const;

    /// Adds reactor when not yet present; removes it when present.
    void AddReactor(CFxDocumentManagerReactor* reactor);
    void RemoveReactor(CFxDocumentManagerReactor* reactor);

protected:
    bool event(QEvent* event) override;

private:
    template <class Notification> void Notify(Notification notification, CFxDocument* document);

    std::vector<std::unique_ptr<CFxDocument>> m_documents;
    CFxDocument* m_active = nullptr;
    std::vector<CFxDocumentManagerReactor*> m_reactors;
};

/// The active document of the installed system services' document manager, or null.
CFxDocument* ACTIVE_DOCUMENT();
