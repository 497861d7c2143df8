// Block table records: blocks of entities (model space, paper space, named and anonymous blocks),
// their base point, their entities in order, and the references that insert them.
#pragma once

#include "db/OdDbSymbolTableRecord.h"
#include "ge/OdGePoint3d.h"

class OdDbEntity;
class OdDbObjectIterator;
using OdDbObjectIteratorPtr = OdSmartPtr<OdDbObjectIterator>;

/// A block: a named, ordered set of entities it owns, drawn relative to its origin (base point)
/// wherever an OdDbBlockReference inserts it.
///
/// Names: "*Model_Space" and "*Paper_Space" are the layout blocks; other names starting with "*"
/// followed by letters and digits ("*U12", "*D3") are anonymous. Setting a bare prefix ("*U") as the
/// name of a resident record gives it a fresh anonymous name, unique in the database ("*U1", "*U2",
/// ...); a record that is not resident yet gets it when the block table adds it. Numbers are not
/// reused after erasure; a rolled-back scope gives back the numbers it took.
class OdDbBlockTableRecord : public OdDbSymbolTableRecord
{
    OD_RX_DECLARE_MEMBERS(OdDbBlockTableRecord);

public:
    OdDbBlockTableRecord();

    /// Whether name is a bare anonymous prefix: "*" followed by letters only ("*U", "*D").
    static bool isAnonymousPrefix(const OdString& name);
    /// Whether name is an anonymous block name: "*", letters, then at least one digit ("*U12").
    static bool isAnonymousName(const OdString& name);
    /// The bare prefix of an anonymous block name ("*U" for "*U12"); empty for any other name.
    static OdString anonymousPrefix(const OdString& name);

    /// Renames the record (see the class notes for anonymous prefixes). Throws as
    /// OdDbSymbolTableRecord::setName does.
    void setName(const OdString& name) override;
    /// Whether the name is an anonymous block name.
    bool isAnonymous() const;
    /// Whether this is model space or paper space.
    bool isLayout() const;

    /// The base point: block coordinates of the point placed at a reference's position.
    OdGePoint3d origin() const;
    void setOrigin(const OdGePoint3d& origin);
    /// The description (DXF group 4 of the block).
    OdString comments() const;
    void setComments(const OdString& comments);
    /// The layout object of a layout block (null for other blocks); kept for drawing files.
    OdDbObjectId getLayoutId() const;
    void setLayoutId(const OdDbObjectId& layoutId);

    /// Makes entity one of this block's entities, after the others, and answers its id. A
    /// non-resident entity is added to the database with this block as owner; a resident one of
    /// this database with no owner or this block as owner is taken as it is (a reader that bound
    /// the entity itself). Throws OdError(eNullObjectPointer) for a null entity,
    /// OdError(eNullObjectId) when this record is not resident and OdError(eInvalidInput) for an
    /// entity of another database or owner. Needs write access.
    OdDbObjectId appendOdDbEntity(OdDbEntity* entity);
    /// An iterator over the entities in the order they were appended, as they are now; erased
    /// ones are skipped unless skipErased is false.
    OdDbObjectIteratorPtr newIterator(bool atBeginning = true, bool skipErased = true) const;
    /// Whether the block holds an attribute definition that is not erased.
    bool hasAttributeDefinitions() const;

    /// Fills ids (cleared first) with the block references that insert this block and are not
    /// erased, in handle order. With directOnly false, references to blocks that contain those
    /// references follow, recursively (each once; layouts end the chain). forceValidity is
    /// accepted for compatibility: references are always valid here. A block that is not resident
    /// has no references.
    OdResult getBlockReferenceIds(OdDbObjectIdArray& ids, bool directOnly = true,
                                  bool forceValidity = false) const;

    /// Erasing a block erases its entities (unerasing brings them back). Model space and paper
    /// space refuse with eNotApplicable.
    OdResult subErase(bool erasing) override;

    /// Name, origin, comments, layout id, insertion units, explodability, scalability, then the
    /// entities as hard ownership ids (a file leaves out erased ones, a copy all: the entities
    /// belong to the original). A resident record read from any filer raises the anonymous
    /// counters.
    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// The BLOCK_RECORD table entry: 100 AcDbBlockTableRecord, 2 name, 340 layout (when set),
    /// 70 insertion units, 280 explodability, 281 scalability (the last three kept as read; 0, 1
    /// and 0 for blocks made here).
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

    /// The fields of the block's BLOCK record in the BLOCKS section, after its 0 and 5 items:
    /// 330 this record, 100 AcDbEntity, 8 layer "0", 100 AcDbBlockBegin, 2 name, 70 flags
    /// (1 anonymous, 2 has attribute definitions), 10 origin, 3 name, 1 external path (empty),
    /// 4 comments (when set).
    void dxfOutBlockBegin(OdDbDxfFiler* filer) const;
    /// Reads a BLOCK record's fields (after its 0 and 5 items): origin and comments; the name must
    /// be this record's (eBadDxfSequence otherwise; a record without a name takes it). Needs
    /// write access.
    OdResult dxfInBlockBegin(OdDbDxfFiler* filer);
    /// The fields of the block's ENDBLK record, after its 0 and 5 items: 330 this record,
    /// 100 AcDbEntity, 8 layer "0", 100 AcDbBlockEnd.
    void dxfOutBlockEnd(OdDbDxfFiler* filer) const;

protected:
    /// A cloned entity is appended (appendOdDbEntity); other clones are left to the database.
    OdDbObjectId subAppendClone(OdDbObject* clone) override;

private:
    /// Tells the database of a resident record about a name read in (anonymous counters).
    void noteNameRead();
};

using OdDbBlockTableRecordPtr = OdSmartPtr<OdDbBlockTableRecord>;
