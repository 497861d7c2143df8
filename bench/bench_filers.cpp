// Throughput of the filers: the flat binary filer writing and reading a realistic mix of object
// fields, and DXF group codes written and read through the drawing file's DXF filer (entity-like
// records, split into records as the file reader splits them).
#include "db/OdDbBinaryFiler.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbXrecord.h"
#include "dxf/OdDbDxfRecordFiler.h"
#include "ge/OdGePoint3d.h"
#include "io/OdFlatMemStream.h"
#include "io/OdMemoryStream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Ids of a small drawing, shared by the writers; the readers resolve handles back to them.
struct Drawing
{
    // Owns 64 stubs with handles 1 to 64. They are held by unique_ptr, so growing the vector moves
    // only the pointers, and the ids handed out stay valid.
    std::vector<std::unique_ptr<OdDbStub>> stubs;
    Drawing()
    {
        // Handles start at 1, so the stub with handle h sits at index h−1, which resolveId relies
        // on when mapping a handle back.
        for (OdUInt64 h = 1; h <= 64; ++h)
        {
            stubs.push_back(std::make_unique<OdDbStub>());
            stubs.back()->handle = h;
        }
    }
    // The index wraps modulo the 64 stubs, so any record index gives an id. For example, i = 70
    // gives stubs[6], whose handle is 7.
    OdDbObjectId id(std::size_t i) const { return stubs[i % stubs.size()].get(); }
};

// Built on first call and shared by every writer and reader, so handles written in one benchmark
// resolve to the same stubs when read back.
const Drawing& drawing()
{
    static const Drawing d;
    return d;
}

// A binary filer whose reads turn handles back into the ids of drawing(), so rdSoftPointerId and
// rdHardOwnershipId return real stubs.
class ResolvingBinaryFiler : public OdDbBinaryFiler
{
public:
    using OdDbBinaryFiler::OdDbBinaryFiler;

protected:
    OdDbObjectId resolveId(const OdDbHandle& handle) override
    {
        // A null handle gives kNull. Any other handle h gives id(h−1): handle 7 gives stubs[6],
        // the stub written for it.
        return handle.isNull() ? OdDbObjectId::kNull : drawing().id(handle.value() - 1);
    }
};

// One element-like record: base fields, a name, connections, geometry, references.
void writeRecord(OdDbDwgFiler& f, int i)
{
    // The order and kinds of these calls must match readRecord call for call. One mismatch
    // misreads every field after it.
    f.wrInt32(i);
    f.wrBool(true);
    f.wrString(L"Linear Parameter 1");
    // These five Int32 values are read back by the single loop in readRecord.
    f.wrInt32(2);
    f.wrInt32(i + 1);
    f.wrInt32(i + 2);
    f.wrInt32(1);
    f.wrInt32(i - 1);
    f.wrPoint3d(OdGePoint3d(i * 0.5, 12.25, 0.0));
    f.wrPoint3d(OdGePoint3d(i * 0.5 + 100.0, 12.25, 0.0));
    f.wrDouble(0.785398163397448);
    f.wrInt16(3);
    // Ids i and i+1 wrap modulo 64 through drawing().id, so every record refers to one of the 64
    // stubs.
    f.wrSoftPointerId(drawing().id(i));
    f.wrHardOwnershipId(drawing().id(i + 1));
}

void readRecord(OdDbDwgFiler& f)
{
    // Each value goes through DoNotOptimize, so the reads cannot be dropped as unused.
    benchmark::DoNotOptimize(f.rdInt32());
    benchmark::DoNotOptimize(f.rdBool());
    benchmark::DoNotOptimize(f.rdString());
    for (int k = 0; k < 5; ++k)
        benchmark::DoNotOptimize(f.rdInt32());
    benchmark::DoNotOptimize(f.rdPoint3d());
    benchmark::DoNotOptimize(f.rdPoint3d());
    benchmark::DoNotOptimize(f.rdDouble());
    benchmark::DoNotOptimize(f.rdInt16());
    benchmark::DoNotOptimize(f.rdSoftPointerId());
    benchmark::DoNotOptimize(f.rdHardOwnershipId());
}

// The number of records written or read in each timed pass.
constexpr int kRecords = 10000;

void BM_BinaryFilerWrite(benchmark::State& state)
{
    // One stream and one filer are reused by every pass, so construction stays outside the timing.
    OdStaticRxObject<OdMemoryStream> stream;
    OdStaticRxObject<OdDbBinaryFiler> filer(&stream, OdDb::kUndoFiler, nullptr);
    for (auto _ : state)
    {
        // Clearing at the start of each pass makes every pass write the same bytes. After the
        // loop, stream.size() is therefore the size of one pass.
        stream.clear();
        for (int i = 0; i < kRecords; ++i)
            writeRecord(filer, i);
        benchmark::DoNotOptimize(stream.data());
    }
    // Bytes processed is iterations × the size of one pass, which relies on the clear at the start
    // of each pass.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
    state.counters["values/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRecords * 20,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BinaryFilerWrite);

void BM_BinaryFilerRead(benchmark::State& state)
{
    OdStaticRxObject<OdMemoryStream> stream;
    {
        // The data is written once, before timing. The inner scope ends the writer's life before
        // any read begins.
        OdStaticRxObject<OdFlatFiler> writer(&stream);
        for (int i = 0; i < kRecords; ++i)
            writeRecord(writer, i);
    }
    for (auto _ : state)
    {
        // A new filer over a flat stream of the written bytes each pass, so every pass starts
        // reading at the first record.
        OdStaticRxObject<ResolvingBinaryFiler> filer(OdFlatMemStream::createNew(stream.data(), stream.size()),
                                                     OdDb::kUndoFiler, nullptr);
        for (int i = 0; i < kRecords; ++i)
            readRecord(filer);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
    state.counters["values/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRecords * 20,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BinaryFilerRead);

// The owners the DXF records name: objects of a database, as the file writer needs them.
struct DxfDrawing
{
    // The database that owns the objects named in the records. Its 64 xrecords are added in the
    // constructor.
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    std::vector<OdDbObjectId> ids;
    DxfDrawing()
    {
        for (int i = 0; i < 64; ++i)
            ids.push_back(db->addOdDbObject(OdDbXrecord::createObject()));
    }
};

// A single instance, built on first use and shared by the DXF writer and reader benchmarks.
const DxfDrawing& dxfDrawing()
{
    static const DxfDrawing d;
    return d;
}

// One LINE-like entity: 12 items, started as the file writer starts a record.
void writeEntity(OdDbDxfRecordFiler& f, int i)
{
    f.wrText(0, "LINE");
    // Entity i gets handle 0x100 + i, so handles differ between entities.
    f.wrHandle(5, OdDbHandle(0x100 + static_cast<OdUInt64>(i)));
    f.beginRecord();
    f.wrObjectId(330, dxfDrawing().ids[3]);
    f.wrSubclassMarker(L"AcDbEntity");
    f.wrString(8, L"0");
    f.wrSubclassMarker(L"AcDbLine");
    // The y coordinate 1000/(i+1) varies in value and length: i = 0 gives 1000, and i = 3 gives
    // 250.
    f.wrPoint3d(10, OdGePoint3d(i * 0.25, 1000.0 / (i + 1), 0.0));
    f.wrPoint3d(11, OdGePoint3d(i * 0.25 + 10.0, 7.125, 0.0));
}

// Builds the input text once with the same writer path as BM_DxfWrite, so the read benchmarks
// parse exactly what the writer produces.
std::string entitiesText(int count)
{
    OdDxfTextWriter writer;
    OdStaticRxObject<OdDbDxfRecordFiler> filer(writer, dxfDrawing().db.get());
    for (int i = 0; i < count; ++i)
        writeEntity(filer, i);
    return writer.takeText();
}

// Reads every item as the kind its group code calls for, record by record.
void readEntities(OdDxfTextReader& reader, OdDbDxfRecordFiler& filer, std::vector<OdDxfItem>& items)
{
    OdDxfItem start;
    // next takes the item that starts a record. readRecordItems then fills items with the items
    // that follow it.
    while (reader.next(start))
    {
        // The vector comes from the caller and is only cleared, so its capacity is reused across
        // records and passes.
        items.clear();
        reader.readRecordItems(items);
        // The filer is given a pointer into items, so items must stay unchanged until the loop
        // over its codes ends.
        filer.setRecord(items.data(), items.size());
        for (int code = filer.nextItem(); code != -1; code = filer.nextItem())
        {
            // Codes 5 and 330 are read as a handle and an object id, and 10 and 11 as points.
            // Every other code, the subclass markers and layer among them, is read as a string.
            switch (code)
            {
            case 5:
                benchmark::DoNotOptimize(filer.rdHandle());
                break;
            case 330:
                benchmark::DoNotOptimize(filer.rdObjectId());
                break;
            case 10:
            case 11:
                benchmark::DoNotOptimize(filer.rdPoint3d());
                break;
            default:
                benchmark::DoNotOptimize(filer.rdString());
                break;
            }
        }
    }
}

void BM_DxfWrite(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // Starts at 0, then carries the previous pass's text size into the next writer's constructor.
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        OdDxfTextWriter writer(bytes);
        OdStaticRxObject<OdDbDxfRecordFiler> filer(writer, dxfDrawing().db.get());
        for (int i = 0; i < count; ++i)
            writeEntity(filer, i);
        // Kept after the loop for the bytes-processed figure.
        bytes = writer.size();
        benchmark::DoNotOptimize(writer.text().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["items/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count * 12, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DxfWrite)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DxfRead(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // The text is built outside the timed loop, so only reading is measured.
    const std::string text = entitiesText(count);
    std::vector<OdDxfItem> items;
    for (auto _ : state)
    {
        // A fresh reader and filer each pass, so every pass parses the whole text from its start.
        OdDxfTextReader reader(text);
        OdStaticRxObject<OdDbDxfRecordFiler> filer(dxfDrawing().db.get());
        readEntities(reader, filer, items);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["items/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count * 12, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DxfRead)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DxfTokenize(benchmark::State& state)
{
    // Tokenizing alone, with no filer, gives the splitting cost that BM_DxfRead adds record
    // reading to.
    const std::string text = entitiesText(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        OdDxfTextReader reader(text);
        OdDxfItem item;
        while (reader.next(item))
            benchmark::DoNotOptimize(item.value.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DxfTokenize)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

// BENCHMARK_MAIN supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
