// Fuzzes DXF reading: the tokenizer over any bytes, and the drawing file's DXF filer reading every
// record's items as the kind their group code calls for, with pushback, end-of-record tests and
// subclass checks. Values that read successfully must read back the same after being written
// again (under their own code, or the legal one a file holds them under and back). Damaged text may
// only raise OdError.
#include "dxf/OdDbDxfRecordFiler.h"
#include "ge/OdGePoint3d.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace dxffuzz
{
void requireSame(bool same)
{
    if (!same)
        std::abort();
}

// Writes value under code and reads it back through a fresh filer, as a record of the file.
template <class Write, class Read> void rewriteAndCompare(int code, Write write, Read readAndCompare)
{
    OdDxfTextWriter writer;
    OdStaticRxObject<OdDbDxfRecordFiler> out(writer, nullptr);
    out.beginRecord();
    write(out, code);
    OdDxfTextReader reader(writer.text());
    std::vector<OdDxfItem> items;
    reader.readRecordItems(items);
    OdDbDxfRecordFiler::restoreCodes(items.data(), items.size(), out.mappedCodes());
    OdStaticRxObject<OdDbDxfRecordFiler> in(nullptr);
    in.setRecord(items.data(), items.size());
    requireSame(in.nextItem() == code);
    readAndCompare(in);
}

bool sameDouble(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

void readItem(OdDbDxfRecordFiler& filer, int code)
{
    if (code >= 10 && code <= 18)
        filer.rdPoint3d();
    else if ((code >= 19 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239))
    {
        const double value = filer.rdDouble();
        rewriteAndCompare(
            code, [&](OdDbDxfFiler& f, int c) { f.wrDouble(c, value); },
            [&](OdDbDxfFiler& f) { requireSame(sameDouble(f.rdDouble(), value)); });
    }
    else if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179))
        filer.rdInt16();
    else if (code >= 90 && code <= 99)
    {
        const OdInt32 value = filer.rdInt32();
        rewriteAndCompare(
            code, [&](OdDbDxfFiler& f, int c) { f.wrInt32(c, value); },
            [&](OdDbDxfFiler& f) { requireSame(f.rdInt32() == value); });
    }
    else if (code >= 160 && code <= 169)
        filer.rdInt64();
    else if (code >= 280 && code <= 289)
        filer.rdInt8();
    else if (code >= 290 && code <= 299)
        filer.rdBool();
    else if (code >= 310 && code <= 319)
    {
        const OdBinaryData value = filer.rdBinaryChunk();
        if (!value.isEmpty()) // no bytes are written as no chunk at all
            rewriteAndCompare(
                code, [&](OdDbDxfFiler& f, int c) { f.wrBinaryChunk(c, value); },
                [&](OdDbDxfFiler& f)
                {
                    OdBinaryData back = f.rdBinaryChunk(); // long data comes in several chunks
                    while (back.size() < value.size() && f.nextItem() == code)
                        back.append(f.rdBinaryChunk());
                    requireSame(back == value);
                });
    }
    else if (code >= 320 && code <= 369)
        filer.rdObjectId();
    else if (code == 5 || code == 105)
        filer.rdHandle();
    else
    {
        const OdString value = filer.rdString();
        if (value.find(L'\xFFFD') < 0) // text that was not valid UTF-8 reads back as replacements
            rewriteAndCompare(
                code, [&](OdDbDxfFiler& f, int c) { f.wrString(c, value); },
                [&](OdDbDxfFiler& f) { requireSame(f.rdString() == value); });
    }
}

void tokenizeAll(const char* text, size_t size)
{
    OdDxfTextReader reader(text, size);
    OdDxfItem item;
    try
    {
        while (reader.next(item))
            if (item.value.data() < text || item.value.data() + item.value.size() > text + size)
                std::abort();
    }
    catch (const OdError&)
    {
    }
}

void readRecord(OdDbDxfRecordFiler& filer, const std::vector<OdDxfItem>& items)
{
    filer.setRecord(items.data(), items.size());
    for (int code = filer.nextItem(); code != -1; code = filer.nextItem())
    {
        // The line number decides the extra calls, so that every path gets its turn.
        const OdUInt32 line = filer.currentItem()->line + 2;
        if (line % 7 == 0)
        {
            filer.pushBackItem();
            requireSame(filer.nextItem() == code);
        }
        if (line % 5 == 0)
            filer.atEOF();
        if (code == 100 && line % 3 == 0)
        {
            const OdString name = filer.rdString();
            filer.pushBackItem();
            requireSame(filer.atSubclassData(name));
            continue;
        }
        try
        {
            readItem(filer, code);
        }
        catch (const OdError& error)
        {
            if (error.code() != eInvalidData && error.code() != eBadDxfSequence)
                throw;
        }
    }
}

// Record by record as the drawing file reader splits them (the items before the first 0 item are
// the first record).
void readObjects(const char* text, size_t size)
{
    OdDxfTextReader reader(text, size);
    OdStaticRxObject<OdDbDxfRecordFiler> filer(nullptr);
    std::vector<OdDxfItem> items;
    try
    {
        OdDxfItem start;
        do
        {
            items.clear();
            reader.readRecordItems(items);
            readRecord(filer, items);
        } while (reader.next(start));
    }
    catch (const OdError&)
    {
        // Group code lines that are not numbers and missing value lines end the text.
    }
}
} // namespace dxffuzz

#ifndef MC_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    dxffuzz::tokenizeAll(text, size);
    dxffuzz::readObjects(text, size);
    return 0;
}
#endif
