// Fuzzes the block graph's reading through a database: any bytes (binary form for an even first byte,
// DXF for an odd one) never crash, over-allocate or loop; what was read writes bytes that are stable
// from the second read on, and survives instance records, resets, evaluations and cycling queries.
#include "FxAssertReporter.h"
#include "FxCustBlockClasses.h"
#include "FxCustBlockResBuf.h"
#include "FxCustBlockUtilsImpl.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockGripImpl.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockParameterImpl.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"

#include "db/OdDbBinaryFiler.h"
#include "db/OdDbDatabase.h"
#include "db/OdResBuf.h"
#include "dxf/OdDbAsciiDxfFiler.h"
#include "io/OdFlatMemStream.h"
#include "io/OdMemoryStream.h"
#include "rx/OdRxClass.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace graphfuzz
{
/// Element kinds whose own fields are read from the fuzzed bytes: a count, that many reals and ids.
template <class Base> class Filed : public Base
{
public:
    using Base::Base;

    bool NeedEvaluate() const override { return !m_values.empty() && m_values[0] > 0; }
    OdResBufPtr SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const override
    {
        OdResBufPtr chain = Base::SaveInstance(context);
        for (double value : m_values)
            FxCustBlockResBuf::AppendReal(chain, value);
        return chain;
    }
    bool LoadInstance(OdResBufPtr& chain, CFxDbCustBlockGraphInstanceContext* context) override
    {
        if (!Base::LoadInstance(chain, context))
            return false;
        for (double& value : m_values)
        {
            if (!FxCustBlockResBuf::ReadReal(chain, value))
                return false;
        }
        return true;
    }

protected:
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override
    {
        const OdResult result = Base::dwgInFields(filer, graph);
        if (result != eOk)
            return result;
        m_values.clear();
        m_ids.clear();
        const OdInt32 count = filer->rdInt32();
        if (count < 0)
            return eInvalidData;
        for (OdInt32 i = 0; i < count; ++i)
        {
            m_values.push_back(filer->rdDouble());
            m_ids.push_back(filer->rdSoftPointerId());
        }
        return eOk;
    }
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override
    {
        Base::dwgOutFields(filer, graph);
        filer->wrInt32(static_cast<OdInt32>(m_values.size()));
        for (std::size_t i = 0; i < m_values.size(); ++i)
        {
            filer->wrDouble(m_values[i]);
            filer->wrSoftPointerId(m_ids[i]);
        }
    }

private:
    std::vector<double> m_values;
    std::vector<OdDbObjectId> m_ids;
};

class FuzzElement : public Filed<CFxCustBlockElement>
{
    OD_RX_DECLARE_MEMBERS(FuzzElement);
};
OD_RX_CONS_DEFINE_MEMBERS(FuzzElement, CFxCustBlockElement)

class FuzzGrip : public Filed<CFxCustBlockGrip>
{
    OD_RX_DECLARE_MEMBERS(FuzzGrip);

public:
    FuzzGrip() : Filed<CFxCustBlockGrip>(new CFxCustBlockGripImpl) {}
};
OD_RX_CONS_DEFINE_MEMBERS(FuzzGrip, CFxCustBlockGrip)

class FuzzParameter : public Filed<CFxCustBlockParameter>
{
    OD_RX_DECLARE_MEMBERS(FuzzParameter);

public:
    FuzzParameter() : Filed<CFxCustBlockParameter>(new CFxCustBlockParameterImpl) {}
};
OD_RX_CONS_DEFINE_MEMBERS(FuzzParameter, CFxCustBlockParameter)

/// The classes, a drawing to resolve ids in, a utilities service to take warnings and a reporter
/// that keeps assertions quiet, set up once.
OdDbDatabase* drawing()
{
    static OdDbDatabasePtr db = [] {
        if (!CFxCustBlockElement::desc())
            FxCustBlockClasses::RegisterAll();
        FuzzElement::rxInit();
        FuzzGrip::rxInit();
        FuzzParameter::rxInit();
        SetFxAssertSink([](const FxAssertReport&) {});
        static CFxCustBlockUtilsImpl service;
        return OdDbDatabase::createObject();
    }();
    return db.get();
}

std::vector<OdUInt8> written(const CFxDbCustBlockGraph* graph)
{
    OdStaticRxObject<OdMemoryStream> stream;
    OdStaticRxObject<OdDbBinaryFiler> filer(&stream, OdDb::kCopyFiler, drawing());
    graph->dwgOutFields(&filer);
    return std::vector<OdUInt8>(stream.data(), stream.data() + stream.size());
}

CFxDbCustBlockGraphPtr readBack(const std::vector<OdUInt8>& bytes)
{
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
    OdStaticRxObject<OdFlatMemStream> stream(bytes.data(), bytes.size());
    OdStaticRxObject<OdDbBinaryFiler> filer(&stream, OdDb::kCopyFiler, drawing());
    if (graph->dwgInFields(&filer) != eOk || stream.tell() != bytes.size())
        std::abort();
    return graph;
}

/// Reads the graph's binary form.
void readDwg(CFxDbCustBlockGraph* graph, const uint8_t* data, size_t size)
{
    OdStaticRxObject<OdFlatMemStream> stream(data, size);
    OdStaticRxObject<OdDbBinaryFiler> filer(&stream, OdDb::kFileFiler, drawing());
    try
    {
        graph->dwgInFields(&filer);
    }
    catch (const OdError&)
    {
        // A refused read leaves what was read so far; the rest of the run goes on with it.
    }
}

void readDxf(CFxDbCustBlockGraph* graph, const uint8_t* data, size_t size)
{
    try
    {
        OdDxfTextReader reader(reinterpret_cast<const char*>(data), size);
        OdStaticRxObject<OdDbAsciiDxfFiler> filer(reader, drawing());
        graph->dxfInFields(&filer);
    }
    catch (const OdError&)
    {
        // A refused read leaves what was read so far; the rest of the run goes on with it.
    }
}

/// Everything a drawing does with a graph it read.
void exercise(CFxDbCustBlockGraph* graph)
{
    // Reading normalises once (a last id below 1 becomes 1); from then on bytes are stable.
    const std::vector<OdUInt8> normalised = written(readBack(written(graph)));
    if (written(readBack(normalised)) != normalised)
        std::abort();

    OdArray<int> ids;
    graph->GetCyclingPoints(&ids);
    graph->IsEmpty();
    const OdResBufPtr record = graph->SaveInstance(nullptr);
    graph->LoadInstance(record, nullptr);
    CFxDbCustBlockGraphInstanceContext replay(drawing(), 7);
    graph->LoadInstance(record, &replay);
    graph->Evaluate(OdDbObjectId(), true, true);
    graph->EvaluateFromBlockDefinition(OdDbObjectId(), false, true);
    graph->Reset(OdDbObjectId(), false);
    const OdArray<int> all = graph->GetAllNodeIds();
    if (!all.isEmpty())
    {
        graph->SyncParametersOrder(all.first());
        graph->RemoveNode(all.last());
    }
    graph->AppendNode(OdRxObjectImpl<FuzzElement>::createObject());
}

void run(const uint8_t* data, size_t size)
{
    drawing();
    if (size == 0)
        return;
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
    if (data[0] % 2 == 0)
        readDwg(graph, data + 1, size - 1);
    else
        readDxf(graph, data + 1, size - 1);
    exercise(graph);
}
} // namespace graphfuzz

#ifndef MC_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    graphfuzz::run(data, size);
    return 0;
}
#endif
