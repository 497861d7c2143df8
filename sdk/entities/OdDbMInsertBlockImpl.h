// The data of a block reference repeated in a grid.
#pragma once

#include "entities/OdDbBlockReferenceImpl.h"

/// The grid's counts and spacings besides the reference's data.
class OdDbMInsertBlockImpl : public OdDbBlockReferenceImpl
{
public:
    OdUInt16 m_columns = 1;
    OdUInt16 m_rows = 1;
    double m_columnSpacing = 0.0;
    double m_rowSpacing = 0.0;
};
