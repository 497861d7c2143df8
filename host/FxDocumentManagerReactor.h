// What the document manager tells its reactors: documents made, activated, about to be destroyed,
// and databases detached from their documents.
#pragma once

class CFxDocument;

/// A listener of the document manager; every notification does nothing unless overridden. All of
/// them come on the application thread.
class CFxDocumentManagerReactor
{
public:
    virtual ~CFxDocumentManagerReactor() = default;

    virtual void DocumentCreated(CFxDocument*) {}
    virtual void DocumentActivated(CFxDocument*) {}
    /// The document still has its database while this runs.
    virtual void DocumentToBeDestroyed(CFxDocument*) {}
    /// The document's database was taken away; the document stays open without one.
    virtual void DatabaseDetached(CFxDocument*) {}
};
