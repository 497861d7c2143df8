// Speed of `mcell set --where` as a user runs it, in process: read a drawing of N references of a
// customizable door, choose them by value, give each its own block instance with the new width in
// one edit scope per reference inside one transaction, write the drawing (DXF and native).
#include "McBlockDescription.h"
#include "McDemoSheet.h"
#include "McDrawingFile.h"
#include "McTool.h"

#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "entities/OdDbBlockReference.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

namespace
{
/// A drawing of count references of the door of tools/blocks (its five insertions, the others of
/// the master in a grid), written to path.
void writeDoors(int count, const QString& path)
{
    OdDbDatabasePtr db;
    McDescriptionError error;
    if (!McBlockDescription::build(McDemoSheet::description(QStringLiteral("door")), db, error))
        throw std::runtime_error(error.text().toStdString());
    const OdDbObjectId doorId = OdDbBlockTable::cast(db->getBlockTableId().openObject())->getAt(L"DOOR");
    const OdDbBlockTableRecordPtr modelSpace = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    for (int i = 5; i < count; ++i)
    {
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(doorId);
        reference->setPosition(OdGePoint3d(20.0 * (i % 100), 20.0 * (i / 100 + 1), 0));
        modelSpace->appendOdDbEntity(reference.get());
    }
    OdDbDrawingMessages messages;
    if (!McDrawingFile::write(db, path, messages))
        throw std::runtime_error("cannot write the drawing");
}

void BM_SetWhere(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QString extension = state.range(1) ? QStringLiteral(".mcd") : QStringLiteral(".dxf");
    QTemporaryDir dir;
    const McTool tool;
    const QString input = dir.path() + QStringLiteral("/doors") + extension;
    writeDoors(count, input);
    const QString output = dir.path() + QStringLiteral("/set") + extension;
    for (auto _ : state)
    {
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        McStreams streams{out, err};
        const int exitCode = tool.run({QStringLiteral("set"), input, QStringLiteral("--where"), QStringLiteral("Angle1=90"),
                                       QStringLiteral("--block"), QStringLiteral("DOOR"), QStringLiteral("Distance1=10"),
                                       QStringLiteral("-o"), output},
                                      streams);
        if (exitCode != 0)
            state.SkipWithError(errText.toStdString().c_str());
    }
    state.counters["references"] = count;
}
} // namespace

BENCHMARK(BM_SetWhere)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"refs", "native"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK_MAIN();
