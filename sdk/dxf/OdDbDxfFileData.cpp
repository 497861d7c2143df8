// The kept parts of a DXF file and their binary filing.
#include "dxf/OdDbDxfFileData.h"

#include "db/OdDbDatabase.h"
#include "db/OdDbDatabaseImpl.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbObjectAccess.h"
#include "dxf/OdDbDxfFileDataImpl.h"
#include "rx/OdRxClass.h"

// Registers the class with a factory that attaches the new object without an extra reference; no
// DXF name, application or proxy flags are given.
OD_RX_DEFINE_MEMBERS_EX(OdDbDxfFileData, OdDbObject,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbDxfFileData, kOdRxObjAttach); }, 0, 0,
                        0, OdString(), OdString(), 0)

namespace
{
OdDbDxfFileDataImpl* impl(const OdDbDxfFileData* data)
{
    // The static_cast holds because the constructor always gives the base object an
    // OdDbDxfFileDataImpl.
    return static_cast<OdDbDxfFileDataImpl*>(OdDbObjectAccess::impl(data));
}

// Shared by both readers below; a negative count throws eInvalidData instead of being read as an
// empty list, so damaged data stops the whole read.
OdInt32 readCount(OdDbDwgFiler* filer)
{
    const OdInt32 count = filer->rdInt32();
    if (count < 0)
        throw OdError(eInvalidData);
    return count;
}

// Named item lists (variables, sections).
template <class Named> void writeNamed(OdDbDwgFiler* filer, const std::vector<Named>& list)
{
    // Layout per list: the count, then for each entry its name followed by its items. readNamed
    // reads back exactly this order.
    filer->wrInt32(static_cast<OdInt32>(list.size()));
    for (const Named& entry : list)
    {
        filer->wrString(entry.name);
        entry.items.dwgOut(filer);
    }
}

// Reads the layout writeNamed writes. Named must have a name string and an items member with
// dwgIn, as Variable and Section do.
template <class Named> std::vector<Named> readNamed(OdDbDwgFiler* filer)
{
    std::vector<Named> list;
    for (OdInt32 i = 0, count = readCount(filer); i < count; ++i)
    {
        Named entry;
        entry.name = filer->rdString();
        entry.items.dwgIn(filer);
        list.push_back(std::move(entry));
    }
    return list;
}
} // namespace

OdDbDxfFileData::OdDbDxfFileData() : OdDbObject(new OdDbDxfFileDataImpl) {}

// Walks every stub and returns the first live object of this class or a derived one; with several,
// the stub container's order decides. A null database gives a null id.
OdDbObjectId OdDbDxfFileData::find(OdDbDatabase* database)
{
    if (!database)
        return OdDbObjectId();
    for (const auto& entry : database->impl()->stubs())
    {
        OdDbStub* stub = entry.second.get();
        if (stub->object && !(stub->flags & OdDbStub::kErased) && stub->object->isKindOf(desc()))
            return OdDbObjectId(stub);
    }
    return OdDbObjectId();
}

const std::vector<OdDbDxfFileData::Variable>& OdDbDxfFileData::headerVariables() const
{
    assertReadEnabled();
    return impl(this)->m_variables;
}

void OdDbDxfFileData::setHeaderVariables(const std::vector<Variable>& variables)
{
    assertWriteEnabled();
    impl(this)->m_variables = variables;
}

const OdDxfRawItems* OdDbDxfFileData::headerVariable(const OdString& name) const
{
    assertReadEnabled();
    // Linear, case-ignoring search; the returned pointer points into m_variables, so
    // setHeaderVariables or a new read makes it dangle.
    for (const Variable& variable : impl(this)->m_variables)
        if (variable.name.iCompare(name) == 0)
            return &variable.items;
    return nullptr;
}

const std::vector<OdDxfRawItems>& OdDbDxfFileData::classes() const
{
    assertReadEnabled();
    return impl(this)->m_classes;
}

void OdDbDxfFileData::setClasses(const std::vector<OdDxfRawItems>& classes)
{
    assertWriteEnabled();
    impl(this)->m_classes = classes;
}

const std::vector<OdDbDxfFileData::Section>& OdDbDxfFileData::sections() const
{
    assertReadEnabled();
    return impl(this)->m_sections;
}

void OdDbDxfFileData::setSections(const std::vector<Section>& sections)
{
    assertWriteEnabled();
    impl(this)->m_sections = sections;
}

OdResult OdDbDxfFileData::dwgInFields(OdDbDwgFiler* filer)
{
    // The base fields come first, as dwgOutFields writes them; a base failure is returned before
    // anything of this object is read.
    const OdResult answer = OdDbObject::dwgInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbDxfFileDataImpl* data = impl(this);
    // All lists are read into locals and stored only after the last read succeeds, so a throw
    // part-way (a negative count) leaves the object's lists as they were. The order must match
    // dwgOutFields: variables, classes, sections.
    std::vector<Variable> variables = readNamed<Variable>(filer);
    std::vector<OdDxfRawItems> classes;
    for (OdInt32 i = 0, count = readCount(filer); i < count; ++i)
    {
        OdDxfRawItems entry;
        entry.dwgIn(filer);
        classes.push_back(std::move(entry));
    }
    data->m_sections = readNamed<Section>(filer);
    data->m_variables = std::move(variables);
    data->m_classes = std::move(classes);
    return eOk;
}

void OdDbDxfFileData::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbObject::dwgOutFields(filer);
    const OdDbDxfFileDataImpl* data = impl(this);
    // Written as variables, then the class entries with a leading count, then the sections;
    // dwgInFields reads in this order.
    writeNamed(filer, data->m_variables);
    filer->wrInt32(static_cast<OdInt32>(data->m_classes.size()));
    for (const OdDxfRawItems& entry : data->m_classes)
        entry.dwgOut(filer);
    writeNamed(filer, data->m_sections);
}
