// The data of the kept parts of a DXF file: header variables, class entries, other sections.
#pragma once

#include "db/OdDbObjectImpl.h"
#include "dxf/OdDbDxfFileData.h"

class OdDbDxfFileDataImpl : public OdDbObjectImpl
{
public:
    std::vector<OdDbDxfFileData::Variable> m_variables;
    std::vector<OdDxfRawItems> m_classes;
    std::vector<OdDbDxfFileData::Section> m_sections;
};
