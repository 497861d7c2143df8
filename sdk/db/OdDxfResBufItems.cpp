// Result buffers written and read as DXF items by the kind of their code.
#include "db/OdDxfResBufItems.h"

#include "db/OdDbDxfFiler.h"
#include "ge/OdGePoint3d.h"

void OdDxfResBufItems::write(OdDbDxfFiler* filer, const OdResBuf* item)
{
    const int code = item->restype();
    switch (item->kind())
    {
    // A buffer without a value is written as an empty string under its code.
    case OdResBuf::Kind::kNone: filer->wrString(code, OdString()); break;
    case OdResBuf::Kind::kBool: filer->wrBool(code, item->getBool()); break;
    case OdResBuf::Kind::kInt8: filer->wrInt8(code, item->getInt8()); break;
    case OdResBuf::Kind::kInt16: filer->wrInt16(code, item->getInt16()); break;
    case OdResBuf::Kind::kInt32: filer->wrInt32(code, item->getInt32()); break;
    case OdResBuf::Kind::kInt64: filer->wrInt64(code, item->getInt64()); break;
    case OdResBuf::Kind::kDouble: filer->wrDouble(code, item->getDouble()); break;
    case OdResBuf::Kind::kString: filer->wrString(code, item->getString()); break;
    case OdResBuf::Kind::kPoint3d: filer->wrPoint3d(code, item->getPoint3d()); break;
    case OdResBuf::Kind::kObjectId: filer->wrObjectId(code, item->getObjectId()); break;
    case OdResBuf::Kind::kHandle: filer->wrHandle(code, item->getHandle()); break;
    case OdResBuf::Kind::kBinaryChunk: filer->wrBinaryChunk(code, item->getBinaryChunk()); break;
    }
}

// The kind is chosen from the code alone, so the filer's current item must hold a value of that
// kind.
OdResBufPtr OdDxfResBufItems::read(OdDbDxfFiler* filer, int code)
{
    switch (OdResBuf::kindOf(code))
    {
    case OdResBuf::Kind::kNone: return OdResBuf::newRb(code);
    case OdResBuf::Kind::kBool: return OdResBuf::newRb(code, filer->rdBool());
    case OdResBuf::Kind::kInt8: return OdResBuf::newRb(code, filer->rdInt8());
    case OdResBuf::Kind::kInt16: return OdResBuf::newRb(code, filer->rdInt16());
    case OdResBuf::Kind::kInt32: return OdResBuf::newRb(code, filer->rdInt32());
    case OdResBuf::Kind::kInt64: return OdResBuf::newRb(code, filer->rdInt64());
    case OdResBuf::Kind::kDouble: return OdResBuf::newRb(code, filer->rdDouble());
    case OdResBuf::Kind::kString: return OdResBuf::newRb(code, filer->rdString());
    case OdResBuf::Kind::kPoint3d: return OdResBuf::newRb(code, filer->rdPoint3d());
    // Ids are read through one call for every id code, whatever the code's reference kind, unlike
    // the binary reader in the Xrecord.
    case OdResBuf::Kind::kObjectId: return OdResBuf::newRb(code, filer->rdObjectId());
    case OdResBuf::Kind::kHandle: return OdResBuf::newRb(code, filer->rdHandle());
    case OdResBuf::Kind::kBinaryChunk: return OdResBuf::newRb(code, filer->rdBinaryChunk());
    }
    // A kind outside the listed cases gives a buffer of the code with no value, and nothing is
    // read.
    return OdResBuf::newRb(code);
}
