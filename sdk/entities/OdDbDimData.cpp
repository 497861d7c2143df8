// Dimension input of a grip.
#include "entities/OdDbDimData.h"

// Stores everything as given. appData is not owned, and the owner id stays default until
// setOwnerId is called.
OdDbDimData::OdDbDimData(OdDbDimension* dimension, DimDataSetValueFuncPtr setValueFunc, unsigned int bitFlags,
                         void* appData, DimDataSetCustomStringFuncPtr setCustomStringFunc)
    : m_dimension(dimension), m_bitFlags(bitFlags), m_appData(appData), m_setValue(setValueFunc),
      m_setCustomString(setCustomStringFunc)
{
}
