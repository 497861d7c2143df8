// One list of fields for both directions of binary filing: a data class names its fields once, and
// the same list reads them (dwgInFields) and writes them (dwgOutFields).
#pragma once

#include "db/OdDbDwgFiler.h"
#include "ge/OdGePoint3d.h"

#include <type_traits>
#include <utility>

/// Binary filing from a field list. A data class names its fields once, in filing order, as a
/// template over the direction:
///
///     template <class Fields, class Data> static void fileFields(Fields fields, Data& data)
///     {
///         fields(data.m_center, data.m_radius, OdDbDwgFields::hardPointer(data.m_blockId));
///     }
///
/// and the object walks it with a Reader in dwgInFields and a Writer in dwgOutFields:
///
///     OdDbArcImpl::fileFields(OdDbDwgFields::Reader(filer), *impl());
///
/// so that what is read is what was written, field for field. A field goes through the filer call
/// of its type (bool, OdUInt8, OdInt16, double, OdString, OdGePoint3d, OdGeVector3d); an
/// id names its reference kind (hardPointer). A type without a call does not compile. Fields whose
/// presence or form depends on other fields stay hand-written beside the list.
class OdDbDwgFields
{
public:
    /// An id field filed as a hard pointer.
    template <class Id> struct HardPointer
    {
        Id& id;
    };
    template <class Id> static HardPointer<Id> hardPointer(Id& id) { return HardPointer<Id>{id}; }

    class Reader;
    class Writer;

private:
    template <class> static constexpr bool kNoCall = false;

    // The read and the write of each field type, side by side.
    template <class T> static constexpr auto calls()
    {
        if constexpr (std::is_same_v<T, bool>)
            return std::make_pair(&OdDbDwgFiler::rdBool, &OdDbDwgFiler::wrBool);
        else if constexpr (std::is_same_v<T, OdUInt8>)
            return std::make_pair(&OdDbDwgFiler::rdUInt8, &OdDbDwgFiler::wrUInt8);
        else if constexpr (std::is_same_v<T, OdInt16>)
            return std::make_pair(&OdDbDwgFiler::rdInt16, &OdDbDwgFiler::wrInt16);
        else if constexpr (std::is_same_v<T, double>)
            return std::make_pair(&OdDbDwgFiler::rdDouble, &OdDbDwgFiler::wrDouble);
        else if constexpr (std::is_same_v<T, OdString>)
            return std::make_pair(&OdDbDwgFiler::rdString, &OdDbDwgFiler::wrString);
        else if constexpr (std::is_same_v<T, OdGePoint3d>)
            return std::make_pair(&OdDbDwgFiler::rdPoint3d, &OdDbDwgFiler::wrPoint3d);
        else if constexpr (std::is_same_v<T, OdGeVector3d>)
            return std::make_pair(&OdDbDwgFiler::rdVector3d, &OdDbDwgFiler::wrVector3d);
        else
            static_assert(kNoCall<T>, "no binary filer call for this field type");
    }
};

/// Reads a field list from a binary filer (the data class's fields, not const).
class OdDbDwgFields::Reader
{
public:
    explicit Reader(OdDbDwgFiler* filer) : m_filer(filer) {}

    /// Reads the fields in the order given.
    template <class... Fields> void operator()(Fields&&... fields) const
    {
        (read(std::forward<Fields>(fields)), ...);
    }

private:
    template <class T> void read(T& value) const { value = (m_filer->*calls<T>().first)(); }
    template <class Id> void read(HardPointer<Id> field) const { field.id = m_filer->rdHardPointerId(); }

    OdDbDwgFiler* m_filer;
};

/// Writes a field list to a binary filer.
class OdDbDwgFields::Writer
{
public:
    explicit Writer(OdDbDwgFiler* filer) : m_filer(filer) {}

    /// Writes the fields in the order given.
    template <class... Fields> void operator()(const Fields&... fields) const { (write(fields), ...); }

private:
    template <class T> void write(const T& value) const { (m_filer->*calls<T>().second)(value); }
    template <class Id> void write(const HardPointer<Id>& field) const { m_filer->wrHardPointerId(field.id); }

    OdDbDwgFiler* m_filer;
};
