// Speed of the database's object life cycle: opening and closing an object by id, and the first
// write access to an object inside a transaction (the undo snapshot).
#include "db/OdDbDatabase.h"
#include "db/OdDbObject.h"
#include "db/OdDbObjectImpl.h"
#include "db/OdDbXrecord.h"
#include "db/OdResBuf.h"
#include "db/OdDbDwgFiler.h"
#include "rx/OdRxClass.h"

#include <benchmark/benchmark.h>

namespace
{
// A chain of mixed values like the per-insertion data an Xrecord carries.
OdResBufPtr instanceData(int items)
{
    OdResBufPtr head = OdResBuf::newRb(OdResBuf::kRtString, L"{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    OdResBufPtr tail = head;
    for (int i = 0; i < items; ++i)
    {
        tail = tail->setNext(OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(i)));
        tail = tail->setNext(OdResBuf::newRb(OdResBuf::kRtDouble, 0.5 * i));
        tail = tail->setNext(OdResBuf::newRb(OdResBuf::kRtString, L"Visibility state"));
    }
    return head;
}

OdDbObjectId addXrecord(OdDbDatabase* db, int items)
{
    OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
    xrecord->setFromRbChain(instanceData(items));
    return db->addOdDbObject(xrecord);
}

void BM_OpenCloseForRead(benchmark::State& state)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    const OdDbObjectId id = addXrecord(db, 10);
    for (auto _ : state)
    {
        OdDbObjectPtr object = id.openObject(OdDb::kForRead);
        benchmark::DoNotOptimize(object.get());
    }
}
BENCHMARK(BM_OpenCloseForRead);

void BM_OpenCloseForWrite(benchmark::State& state)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    const OdDbObjectId id = addXrecord(db, 10);
    for (auto _ : state)
    {
        OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
        benchmark::DoNotOptimize(object.get());
    }
}
BENCHMARK(BM_OpenCloseForWrite);

// A transaction that changes nothing: what the first-write figures below include besides the write.
void BM_EmptyTransaction(benchmark::State& state)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    for (auto _ : state)
    {
        db->startTransaction();
        db->endTransaction();
    }
}
BENCHMARK(BM_EmptyTransaction);

// Start, the first write of one object (its state is filed once), end. The argument is the number
// of value triples in the Xrecord (10 triples is a typical instance-data record).
void BM_FirstWriteInTransaction(benchmark::State& state)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    const OdDbObjectId id = addXrecord(db, static_cast<int>(state.range(0)));
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    for (auto _ : state)
    {
        db->startTransaction();
        object->assertWriteEnabled();
        db->endTransaction();
    }
}
BENCHMARK(BM_FirstWriteInTransaction)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

// Later writes in the same transaction cost only a comparison.
void BM_LaterWriteInTransaction(benchmark::State& state)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    const OdDbObjectId id = addXrecord(db, 10);
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    db->startTransaction();
    object->assertWriteEnabled();
    for (auto _ : state)
        object->assertWriteEnabled();
    db->endTransaction();
}
BENCHMARK(BM_LaterWriteInTransaction);

// Start, first write of one object, abort (restore in place).
void BM_TransactionAbortOneObject(benchmark::State& state)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    const OdDbObjectId id = addXrecord(db, 10);
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    for (auto _ : state)
    {
        db->startTransaction();
        object->assertWriteEnabled();
        db->abortTransaction();
    }
}
BENCHMARK(BM_TransactionAbortOneObject);
} // namespace

BENCHMARK_MAIN();
