// Fuzzes the flat binary filer: a script at the start of the input chooses a sequence of typed
// reads over the rest. Every value read is written again and must give back exactly the bytes it
// was read from (the byte form is canonical), and damaged data may only raise OdError.
#include "db/OdDbBinaryFiler.h"
#include "ge/OdGePoint2d.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeScale3d.h"
#include "ge/OdGeVector2d.h"
#include "ge/OdGeVector3d.h"
#include "io/OdFlatMemStream.h"
#include "io/OdMemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace binaryfuzz
{
// Resolves every handle to one stub per handle, so that ids written again carry the same handle.
class StubResolvingFiler : public OdDbBinaryFiler
{
public:
    using OdDbBinaryFiler::OdDbBinaryFiler;

protected:
    OdDbObjectId resolveId(const OdDbHandle& handle) override
    {
        if (handle.isNull())
            return OdDbObjectId::kNull;
        std::unique_ptr<OdDbStub>& stub = m_stubs[handle.value()];
        if (!stub)
        {
            stub = std::make_unique<OdDbStub>();
            stub->handle = handle;
        }
        return stub.get();
    }

private:
    std::map<OdUInt64, std::unique_ptr<OdDbStub>> m_stubs;
};

enum Op
{
    kBool,
    kInt8,
    kUInt8,
    kInt16,
    kInt32,
    kUInt32,
    kInt64,
    kDouble,
    kString,
    kBytes,
    kBinaryData,
    kHandle,
    kSoftOwner,
    kHardOwner,
    kSoftPointer,
    kHardPointer,
    kPoint2d,
    kPoint3d,
    kVector2d,
    kVector3d,
    kScale3d,
    kOpCount
};

void copyOne(OdDbDwgFiler& in, OdDbDwgFiler& out, OdUInt8 op, OdUInt8 argument)
{
    switch (op % kOpCount)
    {
    case kBool:
        out.wrBool(in.rdBool());
        break;
    case kInt8:
        out.wrInt8(in.rdInt8());
        break;
    case kUInt8:
        out.wrUInt8(in.rdUInt8());
        break;
    case kInt16:
        out.wrInt16(in.rdInt16());
        break;
    case kInt32:
        out.wrInt32(in.rdInt32());
        break;
    case kUInt32:
        out.wrUInt32(in.rdUInt32());
        break;
    case kInt64:
        out.wrInt64(in.rdInt64());
        break;
    case kDouble:
        out.wrDouble(in.rdDouble());
        break;
    case kString:
        out.wrString(in.rdString());
        break;
    case kBytes:
    {
        std::vector<OdUInt8> bytes(argument);
        in.rdBytes(bytes.data(), argument);
        out.wrBytes(bytes.data(), argument);
        break;
    }
    case kBinaryData:
        out.wrBinaryData(in.rdBinaryData());
        break;
    case kHandle:
        out.wrDbHandle(in.rdDbHandle());
        break;
    case kSoftOwner:
        out.wrSoftOwnershipId(in.rdSoftOwnershipId());
        break;
    case kHardOwner:
        out.wrHardOwnershipId(in.rdHardOwnershipId());
        break;
    case kSoftPointer:
        out.wrSoftPointerId(in.rdSoftPointerId());
        break;
    case kHardPointer:
        out.wrHardPointerId(in.rdHardPointerId());
        break;
    case kPoint2d:
        out.wrPoint2d(in.rdPoint2d());
        break;
    case kPoint3d:
        out.wrPoint3d(in.rdPoint3d());
        break;
    case kVector2d:
        out.wrVector2d(in.rdVector2d());
        break;
    case kVector3d:
        out.wrVector3d(in.rdVector3d());
        break;
    case kScale3d:
        out.wrScale3d(in.rdScale3d());
        break;
    }
}

/// Input: one byte n, then n script bytes (operation, argument pairs), then the data read.
void run(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const size_t scriptSize = std::min<size_t>(data[0], size - 1);
    const uint8_t* script = data + 1;
    const uint8_t* payload = script + scriptSize;
    const size_t payloadSize = size - 1 - scriptSize;

    OdStaticRxObject<StubResolvingFiler> in(OdFlatMemStream::createNew(payload, payloadSize),
                                            OdDb::kFileFiler, nullptr);
    OdMemoryStreamPtr copy = OdMemoryStream::createNew();
    OdStaticRxObject<OdFlatFiler> out(copy);
    for (size_t i = 0; i + 1 < scriptSize + 1; i += 2)
    {
        const OdUInt64 before = in.streamBuf()->tell();
        try
        {
            copyOne(in, out, script[i], i + 1 < scriptSize ? script[i + 1] : 0);
        }
        catch (const OdError&)
        {
            // A failed read may have consumed a count, but nothing of it may have been written.
            if (copy->size() != before)
                std::abort();
            return;
        }
        const OdUInt64 consumed = in.streamBuf()->tell() - before;
        if (copy->size() < consumed || std::memcmp(copy->data() + copy->size() - consumed, payload + before,
                                                   static_cast<size_t>(consumed)) != 0)
            std::abort(); // a value written again differs from the bytes it was read from
    }
    if (copy->size() != in.streamBuf()->tell())
        std::abort();
}
} // namespace binaryfuzz

#ifndef MC_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    binaryfuzz::run(data, size);
    return 0;
}
#endif
