// The block state of a database: standard blocks, the space lookup, the block -> reference index
// and anonymous names with their undo state.
#include "db/OdDbDatabaseBlocks.h"

#include "base/OdNumberText.h"
#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbDatabaseImpl.h"

namespace
{
// These names are used both to create the spaces and to look them up again after the cached id
// goes stale.
const wchar_t kModelSpace[] = L"*Model_Space";
const wchar_t kPaperSpace[] = L"*Paper_Space";

// A snapshot of the whole counter map. Restoring replaces the map wholesale, so counters for any
// prefix go back to their saved values together.
class CountersMemento : public OdDbUndoParticipant::Memento
{
public:
    explicit CountersMemento(std::map<std::wstring, OdUInt64> counters) : counters(std::move(counters)) {}
    std::map<std::wstring, OdUInt64> counters;
};

// Counters are keyed by the upper-cased prefix, so "*u" and "*U" share one counter.
std::wstring upperPrefix(const OdString& prefix)
{
    OdString upper = prefix;
    return upper.makeUpper().str();
}

// Splits "*U12" into "*U" and 12; false for anything that is not an anonymous name.
bool splitAnonymousName(const OdString& name, std::wstring& prefix, OdUInt64& number)
{
    if (!OdDbBlockTableRecord::isAnonymousName(name))
        return false;
    const std::wstring& text = name.str();
    // The scan goes back over trailing digits only. For "*U12" it stops before "1", giving prefix
    // "*U" and number 12. A name with no trailing digits yields number 0.
    std::size_t digits = text.size();
    while (digits > 0 && text[digits - 1] >= L'0' && text[digits - 1] <= L'9')
        --digits;
    prefix = upperPrefix(OdString(text.substr(0, digits)));
    number = 0;
    for (std::size_t i = digits; i < text.size(); ++i)
    {
        const OdUInt64 digit = static_cast<OdUInt64>(text[i] - L'0');
        // Absurdly long numbers saturate: such a name only has to be avoided, never continued.
        if (number > (~OdUInt64(0) - digit) / 10)
            return true;
        number = number * 10 + digit;
    }
    return true;
}

OdString decimal(OdUInt64 value)
{
    // formatUInt writes digits into the stack buffer and answers a pointer past the last one, so
    // the length is end minus start.
    char digits[OdNumberText::kMaxChars];
    const char* end = OdNumberText::formatUInt(digits, value);
    return OdString::fromUtf8(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}
} // namespace

OdDbDatabaseBlocks::OdDbDatabaseBlocks(OdDbDatabase* database) : m_database(database) {}

OdDbDatabaseBlocks::~OdDbDatabaseBlocks() = default;

// Each database gets one block state, made on first request and owned by the database's impl.
OdDbDatabaseBlocks& OdDbDatabaseBlocks::of(OdDbDatabase* database)
{
    if (!database)
        throw OdError(eNullObjectPointer);
    std::unique_ptr<OdDbDatabaseBlocks>& blocks = database->impl()->m_blocks;
    if (!blocks)
        blocks = std::make_unique<OdDbDatabaseBlocks>(database);
    return *blocks;
}

// The table must be resident before records are added to it. Both space ids are cached here for
// spaceId to reuse.
void OdDbDatabaseBlocks::createStandardBlocks()
{
    OdDbBlockTablePtr table = OdDbBlockTable::createObject();
    m_blockTableId = m_database->addOdDbObject(table);
    OdDbBlockTableRecordPtr modelSpace = OdDbBlockTableRecord::createObject();
    modelSpace->setName(kModelSpace);
    m_modelSpaceId = table->add(modelSpace);
    OdDbBlockTableRecordPtr paperSpace = OdDbBlockTableRecord::createObject();
    paperSpace->setName(kPaperSpace);
    m_paperSpaceId = table->add(paperSpace);
}

// ---- the spaces -----------------------------------------------------------------------------------

OdDbObjectId OdDbDatabaseBlocks::spaceId(OdDbObjectId& cached, const wchar_t* name)
{
    // The cache is trusted only while it names a live record. After the space is erased, the id is
    // looked up again by name and the cache updated, to null if there is no table or no such
    // record.
    if (!cached.isNull() && !cached.isErased())
        return cached;
    OdDbBlockTablePtr table = OdDbBlockTable::cast(m_blockTableId.openObject(OdDb::kForRead));
    cached = table.isNull() ? OdDbObjectId() : table->getAt(name);
    return cached;
}

OdDbObjectId OdDbDatabaseBlocks::modelSpaceId()
{
    return spaceId(m_modelSpaceId, kModelSpace);
}

OdDbObjectId OdDbDatabaseBlocks::paperSpaceId()
{
    return spaceId(m_paperSpaceId, kPaperSpace);
}

// ---- block -> reference index ---------------------------------------------------------------------

void OdDbDatabaseBlocks::setBlockOfReference(const OdDbObjectId& reference, const OdDbObjectId& block)
{
    if (reference.isNull())
        return;
    // Only blocks of this database insert anything here; ids of another database are not indexed.
    const OdDbObjectId indexed = block.database() == m_database ? block : OdDbObjectId();
    auto present = m_blockOfReference.find(reference.stub());
    if (present != m_blockOfReference.end())
    {
        if (present->second == indexed)
            return;
        auto references = m_referencesOfBlock.find(present->second.stub());
        if (references != m_referencesOfBlock.end())
        {
            references->second.erase(reference);
            if (references->second.empty())
                m_referencesOfBlock.erase(references);
        }
        m_blockOfReference.erase(present);
    }
    // A null block, or one of another database, only removes the reference from the index.
    if (indexed.isNull())
        return;
    m_blockOfReference.emplace(reference.stub(), indexed);
    m_referencesOfBlock[indexed.stub()].insert(reference);
}

OdDbObjectId OdDbDatabaseBlocks::blockOfReference(const OdDbObjectId& reference) const
{
    auto present = m_blockOfReference.find(reference.stub());
    return present == m_blockOfReference.end() ? OdDbObjectId() : present->second;
}

std::vector<OdDbObjectId> OdDbDatabaseBlocks::referencesOf(const OdDbObjectId& block)
{
    std::vector<OdDbObjectId> ids;
    auto references = m_referencesOfBlock.find(block.stub());
    if (references == m_referencesOfBlock.end())
        return ids;
    std::vector<OdDbObjectId> gone;
    // Erased references are skipped but kept indexed, since an undo may unerase them. Removed ones
    // are collected first because setBlockOfReference erases from the very set being iterated.
    for (const OdDbObjectId& id : references->second)
    {
        const OdDbStub* stub = id.stub();
        if (stub->flags & OdDbStub::kRemoved)
            gone.push_back(id);
        else if (!id.isErased())
            ids.push_back(id);
    }
    // References taken out by a rollback never come back: forget them.
    for (const OdDbObjectId& id : gone)
        setBlockOfReference(id, OdDbObjectId());
    return ids;
}

// ---- anonymous names ------------------------------------------------------------------------------

OdString OdDbDatabaseBlocks::newAnonymousName(const OdString& prefix)
{
    // The undo state is saved before the counter moves, so an aborted transaction or undo puts the
    // counter back.
    m_database->recordUndoParticipant(this);
    OdUInt64& counter = m_anonymousCounters[upperPrefix(prefix)];
    OdDbBlockTablePtr table = OdDbBlockTable::cast(m_blockTableId.openObject(OdDb::kForRead));
    for (;;)
    {
        // The counter is incremented before each try. With the counter at 3 and "*U4" already a
        // record, "*U4" is skipped and "*U5" is answered, leaving the counter at 5. The name keeps
        // the prefix's own case.
        const OdString name = prefix + decimal(++counter);
        // Erased records keep their names: undo may bring them back.
        if (table.isNull() || table->getAt(name, true).isNull())
            return name;
    }
}

// Raises the prefix's counter to a number met in an existing name so newAnonymousName never
// reissues it. Noting "*U7" with the counter at 3 sets it to 7, and the next new name is "*U8".
void OdDbDatabaseBlocks::noteName(const OdString& name)
{
    std::wstring prefix;
    OdUInt64 number = 0;
    if (!splitAnonymousName(name, prefix, number))
        return;
    auto present = m_anonymousCounters.find(prefix);
    // A name at or below the current counter changes nothing, so no undo state is recorded for it.
    if (present != m_anonymousCounters.end() && present->second >= number)
        return;
    m_database->recordUndoParticipant(this);
    m_anonymousCounters[prefix] = number;
}

std::unique_ptr<OdDbUndoParticipant::Memento> OdDbDatabaseBlocks::saveUndoState() const
{
    return std::make_unique<CountersMemento>(m_anonymousCounters);
}

// The memento is assumed to be the CountersMemento this class produced in saveUndoState.
void OdDbDatabaseBlocks::restoreUndoState(const Memento& memento)
{
    m_anonymousCounters = static_cast<const CountersMemento&>(memento).counters;
}
