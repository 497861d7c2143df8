// Result buffers as DXF items, by the kind of their code: extended data, Xrecords and any chain filed by code.
#pragma once

#include "db/OdResBuf.h"

class OdDbDxfFiler;

namespace OdDxfResBufItems
{
/// Writes one item under its code, as the kind of its code asks (a point as three items).
void write(OdDbDxfFiler* filer, const OdResBuf* item);
/// Reads the filer's current item, of code, as a result buffer of that code's kind (a point takes
/// its further items). Throws what the filer throws for values of another kind.
OdResBufPtr read(OdDbDxfFiler* filer, int code);
} // namespace OdDxfResBufItems
