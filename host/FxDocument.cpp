// Documents and the block-editor question about a drawing.
#include "FxDocument.h"

#include "FxDocumentManager.h"
#include "FxSystemServices.h"

// Both arguments are moved in; a null database pointer leaves GetDatabase() answering null from
// the start.
CFxDocument::CFxDocument(OdDbDatabasePtr database, CFxString filePath)
    : m_database(std::move(database)), m_filePath(std::move(filePath))
{
}

CFxDocument::~CFxDocument() = default;

OdDbObjectId CFxDatabase::GetActiveBlockId(const OdDbDatabase* database)
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    // Each link is checked in turn: missing services or manager, a null database or no matching
    // document all give the null id, as does a closed editor.
    const CFxDocument* document = manager && database ? manager->FindDocument(database) : nullptr;
    return document ? document->GetActiveBlockId() : OdDbObjectId();
}
