// Block table records: names (anonymous and layout), base point, owned entities in order, the
// references that insert the block, and filing (native, BLOCK_RECORD, BLOCK and ENDBLK records).
#include "db/OdDbBlockTableRecord.h"

#include "db/OdDbBlockTableRecordImpl.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbDatabaseBlocks.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdDbEntity.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbObjectIterator.h"
#include "db/OdDxfItems.h"
#include "rx/OdRxClass.h"

#include <set>

// Registers the class under the DXF name "BLOCK_RECORD" with a factory that makes an empty record.
OD_RX_DEFINE_MEMBERS_EX(
    OdDbBlockTableRecord, OdDbSymbolTableRecord,
    []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbBlockTableRecord, kOdRxObjAttach); }, 0, 0, 0,
    L"BLOCK_RECORD", OdString(), 0)

namespace
{
const wchar_t kModelSpace[] = L"*Model_Space";
const wchar_t kPaperSpace[] = L"*Paper_Space";

// The static_cast relies on the constructor always creating an OdDbBlockTableRecordImpl as the
// record's data.
OdDbBlockTableRecordImpl* impl(const OdDbBlockTableRecord* record)
{
    return static_cast<OdDbBlockTableRecordImpl*>(OdDbObjectAccess::impl(record));
}

bool isAsciiLetter(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z');
}

bool isAsciiDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

// "*" and letters: the length of that prefix of name, 0 when name does not start so.
std::size_t letterPrefixLength(const std::wstring& name)
{
    // Examples: "*U12" gives 2, "*Model_Space" gives 6 (the underscore stops the letters), while
    // "*12", "*" and "U1" give 0.
    if (name.size() < 2 || name[0] != L'*')
        return 0;
    std::size_t end = 1;
    while (end < name.size() && isAsciiLetter(name[end]))
        ++end;
    return end > 1 ? end : 0;
}

// Files hold no erased entities; copies of a block (copy filer) hold none at all: the entities
// belong to the original.
bool isFiled(const OdDbObjectId& id, OdDb::FilerType type)
{
    // A copy filer files no entity or layout id at all, a file filer skips only erased ones, and
    // undo or clone filers keep erased ones too.
    return type != OdDb::kCopyFiler && (type != OdDb::kFileFiler || !id.isErased());
}
} // namespace

OdDbBlockTableRecord::OdDbBlockTableRecord() : OdDbSymbolTableRecord(new OdDbBlockTableRecordImpl) {}

// ---- names ----------------------------------------------------------------------------------------

bool OdDbBlockTableRecord::isAnonymousPrefix(const OdString& name)
{
    const std::wstring& text = name.str();
    const std::size_t prefix = letterPrefixLength(text);
    // True for "*U" or "*D", false for "*U1" (digits follow) and for "*" (no letters).
    return prefix != 0 && prefix == text.size();
}

bool OdDbBlockTableRecord::isAnonymousName(const OdString& name)
{
    const std::wstring& text = name.str();
    // An anonymous name is the prefix followed by one or more digits and nothing else: "*U12"
    // qualifies, while "*U", "*U1a" and "*Model_Space" do not.
    std::size_t end = letterPrefixLength(text);
    if (end == 0 || end == text.size())
        return false;
    while (end < text.size() && isAsciiDigit(text[end]))
        ++end;
    return end == text.size();
}

OdString OdDbBlockTableRecord::anonymousPrefix(const OdString& name)
{
    if (!isAnonymousName(name))
        return OdString();
    // For "*U12" this answers "*U"; a name that is not anonymous gives an empty string.
    return OdString(name.c_str(), letterPrefixLength(name.str()));
}

void OdDbBlockTableRecord::setName(const OdString& name)
{
    // A record not yet in a database has no name source, so any name, even a bare prefix, is
    // stored as given.
    OdDbDatabase* db = isDBRO() ? database() : nullptr;
    if (db && isAnonymousPrefix(name))
    {
        assertWriteEnabled();
        // A bare prefix is replaced by a fresh anonymous name from the database, and this path
        // returns without calling noteName.
        OdDbSymbolTableRecord::setName(OdDbDatabaseBlocks::of(db).newAnonymousName(name));
        return;
    }
    OdDbSymbolTableRecord::setName(name);
    // Names that are not bare prefixes are reported to the database's block records once stored.
    if (db)
        OdDbDatabaseBlocks::of(db).noteName(name);
}

bool OdDbBlockTableRecord::isAnonymous() const
{
    return isAnonymousName(getName());
}

bool OdDbBlockTableRecord::isLayout() const
{
    // Matches "*Model_Space" exactly and any name starting with "*Paper_Space", both with case
    // ignored, so "*PAPER_SPACE3" counts as a layout.
    const OdString name = getName();
    const OdString paperSpace(kPaperSpace);
    // Further paper-space layouts are named "*Paper_Space0", "*Paper_Space1", ...
    return name.iCompare(kModelSpace) == 0 || name.left(paperSpace.getLength()).iCompare(paperSpace) == 0;
}

void OdDbBlockTableRecord::noteNameRead()
{
    // The readers store the name straight into the data rather than through setName, so the name
    // is reported to the database here; a record outside a database reports nothing.
    if (isDBRO())
        OdDbDatabaseBlocks::of(database()).noteName(impl(this)->m_name);
}

// ---- properties -----------------------------------------------------------------------------------

OdGePoint3d OdDbBlockTableRecord::origin() const
{
    assertReadEnabled();
    return impl(this)->m_origin;
}

void OdDbBlockTableRecord::setOrigin(const OdGePoint3d& origin)
{
    assertWriteEnabled();
    impl(this)->m_origin = origin;
}

OdString OdDbBlockTableRecord::comments() const
{
    assertReadEnabled();
    return impl(this)->m_comments;
}

void OdDbBlockTableRecord::setComments(const OdString& comments)
{
    assertWriteEnabled();
    impl(this)->m_comments = comments;
}

OdDbObjectId OdDbBlockTableRecord::getLayoutId() const
{
    assertReadEnabled();
    return impl(this)->m_layoutId;
}

void OdDbBlockTableRecord::setLayoutId(const OdDbObjectId& layoutId)
{
    assertWriteEnabled();
    impl(this)->m_layoutId = layoutId;
}

// ---- entities -------------------------------------------------------------------------------------

OdDbObjectId OdDbBlockTableRecord::appendOdDbEntity(OdDbEntity* entity)
{
    // A null entity throws eNullObjectPointer; a block outside a database throws eNullObjectId,
    // because appending needs the database to add the entity to.
    if (!entity)
        throw OdError(eNullObjectPointer);
    if (!isDBRO())
        throw OdError(eNullObjectId);
    std::vector<OdDbObjectId>& entities = impl(this)->m_entities;
    OdDbObjectId id = entity->objectId();
    if (entity->isDBRO())
    {
        // A resident entity must be in this block's database and either have no owner or already
        // be owned by this block; anything else throws eInvalidInput.
        const OdDbObjectId owner = entity->ownerId();
        if (entity->database() != database() || (!owner.isNull() && owner != objectId()))
            throw OdError(eInvalidInput);
        // Readers append each entity once; only a repeat of the last one is cheap to see.
        if (!entities.empty() && entities.back() == id)
            return id;
    }
    // The write check comes after validation, so rejected input throws before the block needs to
    // be open for write, and a repeat of the last entity returns without it.
    assertWriteEnabled();
    // An entity without an id is added to the database with this block as owner; one that has an
    // id only gets its owner set.
    if (id.isNull())
        id = database()->addOdDbObject(entity, objectId());
    else
        OdDbObjectAccess::setOwner(entity, objectId());
    // The order of appending is the order the iterator and the filers later see; the entity is
    // told it was appended only after its id is in the list.
    entities.push_back(id);
    entity->subAppendedToBlock();
    return id;
}

OdDbObjectId OdDbBlockTableRecord::subAppendClone(OdDbObject* clone)
{
    // Entity clones go into the entity list, any other clone to the symbol table record.
    if (OdDbEntity* entity = OdDbEntity::cast(clone).get())
        return appendOdDbEntity(entity);
    return OdDbSymbolTableRecord::subAppendClone(clone);
}

OdDbObjectIteratorPtr OdDbBlockTableRecord::newIterator(bool atBeginning, bool skipErased) const
{
    assertReadEnabled();
    // The iterator walks the owned entity ids, with atBeginning and skipErased passed through.
    return OdDbObjectIteratorPtr(
        new OdRxObjectImpl<OdDbObjectIterator>(impl(this)->m_entities, atBeginning, skipErased),
        kOdRxObjAttach);
}

bool OdDbBlockTableRecord::hasAttributeDefinitions() const
{
    assertReadEnabled();
    for (const OdDbObjectId& id : impl(this)->m_entities)
    {
        // Erased entities, ids that do not open and objects that are not entities are skipped, so
        // only a live attribute-defining entity answers true.
        if (id.isErased())
            continue;
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead));
        if (!entity.isNull() && entity->subDefinesBlockAttribute())
            return true;
    }
    return false;
}

// The third argument is not used.
OdResult OdDbBlockTableRecord::getBlockReferenceIds(OdDbObjectIdArray& ids, bool directOnly, bool) const
{
    assertReadEnabled();
    ids = OdDbObjectIdArray();
    // Any previous contents of ids are dropped; a block outside a database has no references and
    // answers eOk with ids empty.
    if (!isDBRO())
        return eOk;
    OdDbDatabaseBlocks& blocks = OdDbDatabaseBlocks::of(database());
    // Breadth-first walk over blocks. Every reference to a queued block is appended; unless
    // directOnly, the block owning that reference is queued too, if it is not a layout and not yet
    // visited. Example: A is inserted into block B and B into model space, so ids gets A's
    // reference in B and then B's reference in model space; model space is not queued. The visited
    // set stops repeats and cycles.
    std::vector<OdDbObjectId> pending{objectId()};
    std::set<OdDbObjectId> visited{objectId()};
    for (std::size_t next = 0; next < pending.size(); ++next)
    {
        for (const OdDbObjectId& reference : blocks.referencesOf(pending[next]))
        {
            ids.append(reference);
            if (directOnly)
                continue;
            OdDbObjectPtr opened = reference.openObject(OdDb::kForRead);
            const OdDbObjectId owner = opened.isNull() ? OdDbObjectId() : opened->ownerId();
            OdDbBlockTableRecordPtr ownerBlock = OdDbBlockTableRecord::cast(owner.openObject(OdDb::kForRead));
            if (!ownerBlock.isNull() && !ownerBlock->isLayout() && visited.insert(owner).second)
                pending.push_back(owner);
        }
    }
    return eOk;
}

OdResult OdDbBlockTableRecord::subErase(bool erasing)
{
    // Layouts answer eNotApplicable and their entities are left untouched.
    if (isLayout())
        return eNotApplicable;
    // Each owned entity that opens is erased or unerased with the block, following erasing.
    for (const OdDbObjectId& id : impl(this)->m_entities)
        if (OdDbObjectPtr entity = id.openObject(OdDb::kForWrite, true))
            entity->erase(erasing);
    return eOk;
}

// ---- filing ---------------------------------------------------------------------------------------

OdResult OdDbBlockTableRecord::dwgInFields(OdDbDwgFiler* filer)
{
    // A failed base read is returned before any of this record's fields are read.
    const OdResult answer = OdDbSymbolTableRecord::dwgInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbBlockTableRecordImpl* data = impl(this);
    // The read order must match dwgOutFields: origin, comments, layout id, insert units,
    // explodable, scalable, entity count, entity ids.
    data->m_origin = filer->rdPoint3d();
    data->m_comments = filer->rdString();
    data->m_layoutId = filer->rdSoftPointerId();
    data->m_insertUnits = filer->rdInt16();
    data->m_explodable = filer->rdInt8();
    data->m_scalable = filer->rdInt8();
    const OdInt32 count = filer->rdInt32();
    // A negative count gives eInvalidData; the fields read before it stay in the data.
    if (count < 0)
        return eInvalidData;
    // The ids are read into a local list so the stream advances past them even when a copy filer
    // then discards them.
    std::vector<OdDbObjectId> entities;
    for (OdInt32 i = 0; i < count; ++i)
        entities.push_back(filer->rdHardOwnershipId());
    // A copy carries no entities: a block copied into keeps its own.
    if (filer->filerType() != OdDb::kCopyFiler)
        data->m_entities = std::move(entities);
    // The name is reported only after a complete read.
    noteNameRead();
    return eOk;
}

void OdDbBlockTableRecord::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbSymbolTableRecord::dwgOutFields(filer);
    const OdDbBlockTableRecordImpl* data = impl(this);
    const OdDb::FilerType type = filer->filerType();
    filer->wrPoint3d(data->m_origin);
    filer->wrString(data->m_comments);
    // The layout id is written as null where isFiled rejects it: always for a copy filer, and when
    // erased for a file filer.
    filer->wrSoftPointerId(isFiled(data->m_layoutId, type) ? data->m_layoutId : OdDbObjectId());
    filer->wrInt16(data->m_insertUnits);
    filer->wrInt8(data->m_explodable);
    filer->wrInt8(data->m_scalable);
    // The count is taken with the same isFiled test as the loop below, so it always equals the
    // number of ids written after it.
    OdInt32 count = 0;
    for (const OdDbObjectId& id : data->m_entities)
        count += isFiled(id, type) ? 1 : 0;
    filer->wrInt32(count);
    for (const OdDbObjectId& id : data->m_entities)
        if (isFiled(id, type))
            filer->wrHardOwnershipId(id);
}

OdResult OdDbBlockTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    OdResult answer = OdDbSymbolTableRecord::dxfInFields(filer);
    if (answer != eOk)
        return answer;
    // The base data must be followed by the "AcDbBlockTableRecord" subclass marker, otherwise
    // eBadDxfSequence.
    if (!filer->atSubclassData(L"AcDbBlockTableRecord"))
        return eBadDxfSequence;
    OdDbBlockTableRecordImpl* data = impl(this);
    bool named = false;
    // The callback reads each group code it knows into the data and answers true; any other code
    // answers false.
    OdDxfItems::readWhile(filer,
                          [&](int code)
                          {
                              switch (code)
                              {
                              case 2:
                                  data->m_name = filer->rdString();
                                  // Only a non-empty group 2 names the record; the last one read
                                  // decides, and without a name the read fails with
                                  // eBadDxfSequence.
                                  named = !data->m_name.isEmpty();
                                  return true;
                              case 340:
                                  data->m_layoutId = filer->rdObjectId();
                                  return true;
                              case 70:
                                  data->m_insertUnits = filer->rdInt16();
                                  return true;
                              case 280:
                                  data->m_explodable = filer->rdInt8();
                                  return true;
                              case 281:
                                  data->m_scalable = filer->rdInt8();
                                  return true;
                              default:
                                  return false;
                              }
                          });
    // The name is reported only when the read succeeds.
    if (!named)
        return eBadDxfSequence;
    noteNameRead();
    return eOk;
}

void OdDbBlockTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    const OdDbBlockTableRecordImpl* data = impl(this);
    filer->wrSubclassMarker(L"AcDbBlockTableRecord");
    filer->wrString(2, data->m_name);
    // The layout id is written only when it is set and not erased; the other fields use the group
    // codes dxfInFields reads.
    if (!data->m_layoutId.isNull() && !data->m_layoutId.isErased())
        filer->wrObjectId(340, data->m_layoutId);
    filer->wrInt16(70, data->m_insertUnits);
    filer->wrInt8(280, data->m_explodable);
    filer->wrInt8(281, data->m_scalable);
}

void OdDbBlockTableRecord::dxfOutBlockBegin(OdDbDxfFiler* filer) const
{
    assertReadEnabled();
    const OdDbBlockTableRecordImpl* data = impl(this);
    // The BLOCK record names this block table record as owner (330) and is always on layer "0".
    filer->wrObjectId(330, objectId());
    filer->wrSubclassMarker(L"AcDbEntity");
    filer->wrString(8, L"0");
    filer->wrSubclassMarker(L"AcDbBlockBegin");
    filer->wrString(2, data->m_name);
    // Flag 1 marks an anonymous name and flag 2 a live attribute definition; for example "*U3"
    // holding an attribute definition writes 3.
    OdInt16 flags = 0;
    if (isAnonymousName(data->m_name))
        flags |= 1;
    if (hasAttributeDefinitions())
        flags |= 2;
    filer->wrInt16(70, flags);
    filer->wrPoint3d(10, data->m_origin);
    // The name is written again as group 3, followed by an empty external reference path (group
    // 1).
    filer->wrString(3, data->m_name);
    filer->wrString(1, OdString());
    if (!data->m_comments.isEmpty())
        filer->wrString(4, data->m_comments);
}

OdResult OdDbBlockTableRecord::dxfInBlockBegin(OdDbDxfFiler* filer)
{
    // A name from group 2 or 3 is stored only when the record has none; a later name must match
    // with case ignored. For a record named "Door", "DOOR" passes, while "Window" sets
    // eBadDxfSequence and stops the read.
    assertWriteEnabled();
    OdDbBlockTableRecordImpl* data = impl(this);
    OdResult answer = eOk;
    OdDxfItems::readWhile(filer,
                          [&](int code)
                          {
                              switch (code)
                              {
                              case 2:
                              case 3:
                              {
                                  const OdString name = filer->rdString();
                                  if (data->m_name.isEmpty())
                                      data->m_name = name;
                                  else if (name.iCompare(data->m_name) != 0)
                                      answer = eBadDxfSequence;
                                  return answer == eOk;
                              }
                              case 10:
                                  data->m_origin = filer->rdPoint3d();
                                  return true;
                              case 4:
                                  data->m_comments = filer->rdString();
                                  return true;
                              // Owner, entity properties and markers of the BLOCK record, flags that follow
                              // from the name and contents, the (empty) external reference path.
                              case 330:
                              case 100:
                              case 102:
                              case 8:
                              case 67:
                              case 1:
                                  filer->rdString();
                                  return true;
                              // The flags are read and dropped, since dxfOutBlockBegin derives
                              // them from the name and the contents.
                              case 70:
                                  filer->rdInt16();
                                  return true;
                              default:
                                  return false;
                              }
                          });
    // Answers eOk unless a name mismatch stopped the read.
    return answer;
}

void OdDbBlockTableRecord::dxfOutBlockEnd(OdDbDxfFiler* filer) const
{
    assertReadEnabled();
    // The ENDBLK record also names this record as owner and lies on layer "0".
    filer->wrObjectId(330, objectId());
    filer->wrSubclassMarker(L"AcDbEntity");
    filer->wrString(8, L"0");
    filer->wrSubclassMarker(L"AcDbBlockEnd");
}
