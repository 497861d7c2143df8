// Test-only graph elements (a plain element, a parameter, grips) that log what the graph asks of
// them, plus a drawing holding one graph. Included by one test file per executable.
#pragma once

#include "FxCustBlockClasses.h"
#include "FxCustBlockResBuf.h"
#include "database/FxCustBlockElementImpl.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockGripImpl.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockParameterImpl.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphEvaluationContext.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"

#include "db/OdDbDatabase.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdResBuf.h"
#include "io/OdMemoryStream.h"
#include "rx/OdRxClass.h"

#include <set>
#include <string>
#include <vector>

namespace graphtest
{
/// What the test elements were asked, in order ("Begin 3 mode 4", "Reset 2", ...).
inline std::vector<std::string>& calls()
{
    static std::vector<std::string> log;
    return log;
}

inline void logCall(const char* what, int id, int mode = -1)
{
    std::string entry = std::string(what) + " " + std::to_string(id);
    if (mode >= 0)
        entry += " mode " + std::to_string(mode);
    calls().push_back(entry);
}

/// Knobs every test element has (not filed unless said so).
struct Behaviour
{
    bool needEvaluate = false;
    CFxCustBlockElement::Priority priority = CFxCustBlockElement::kPriorityNormal;
    bool alwaysVisible = false;
    bool unique = false;
    std::set<int> suppressed;
    /// Reals appended to the per-insertion record after the base value.
    std::vector<double> instanceValues;
    /// How many of those reals LoadInstance reads back (-1: as many as there are).
    int readCount = -1;
    bool refuseInstance = false;
    std::vector<double> loadedValues;
    int transformCalls = 0;
};

/// Defines the run-time members of ClassName registered under RegisteredName (the SDK macro names
/// classes after their C++ name).
#define GRAPHTEST_RX_DEFINE_NAMED(ClassName, ParentName, RegisteredName)                                     \
    OdRxClass* ClassName::g_pDesc_ = nullptr;                                                               \
    OdRxClass* ClassName::desc() { return g_pDesc_; }                                                       \
    OdSmartPtr<ClassName> ClassName::cast(const OdRxObject* pObj)                                           \
    {                                                                                                       \
        if (!pObj || !g_pDesc_)                                                                             \
            return OdSmartPtr<ClassName>();                                                                 \
        return OdSmartPtr<ClassName>(static_cast<ClassName*>(pObj->queryX(g_pDesc_)));                      \
    }                                                                                                       \
    OdSmartPtr<ClassName> ClassName::createObject()                                                         \
    {                                                                                                       \
        return OdSmartPtr<ClassName>(static_cast<ClassName*>(odrxCreateObjectOfKind(g_pDesc_).detach()),    \
                                     kOdRxObjAttach);                                                       \
    }                                                                                                       \
    void ClassName::rxInit() { rxInit(nullptr); }                                                           \
    void ClassName::rxInit(AppNameChangeFuncPtr)                                                            \
    {                                                                                                       \
        g_pDesc_ = newOdRxClass(RegisteredName, ParentName::desc(),                                         \
                                []() -> OdRxObjectPtr { return OdRxObjectImpl<ClassName>::createObject(); }); \
    }                                                                                                       \
    void ClassName::rxUninit()                                                                              \
    {                                                                                                       \
        deleteOdRxClass(g_pDesc_);                                                                          \
        g_pDesc_ = nullptr;                                                                                 \
    }                                                                                                       \
    OdRxClass* ClassName::isA() const { return g_pDesc_; }                                                  \
    OdRxObject* ClassName::queryX(const OdRxClass* protocolClass) const                                     \
    {                                                                                                       \
        if (OdRxObject* answer = odrxQueryXOwnClass(this, g_pDesc_, protocolClass))                         \
            return answer;                                                                                  \
        return ParentName::queryX(protocolClass);                                                           \
    }

/// The evaluation and instance protocol shared by the test element classes: logs every call, answers
/// NeedEvaluate from its behaviour and files one int32 payload, soft pointers and a hard owner.
template <class Base> class Logged : public Base
{
public:
    using Base::Base;

    Behaviour behaviour;
    OdInt32 payload = 0;
    OdArray<OdDbObjectId> softPointers;
    OdDbObjectId hardOwner;

    int id() const { return CFxCustBlockElementImpl::GetImpl(this)->m_elementId; }

    bool BeginEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override
    {
        logCall("Begin", id(), context->GetMode());
        return true;
    }
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override
    {
        logCall("Evaluate", id(), context->GetMode());
        return true;
    }
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override
    {
        logCall("End", id(), context->GetMode());
        behaviour.needEvaluate = false;
        return true;
    }
    bool Reset(CFxDbCustBlockGraphEvaluationContext* context) override
    {
        logCall("Reset", id(), context->GetMode());
        return true;
    }
    bool Transform(const OdGeMatrix3d&, bool) override
    {
        ++behaviour.transformCalls;
        return true;
    }
    bool NeedEvaluate() const override { return behaviour.needEvaluate; }
    CFxCustBlockElement::Priority GetPriority() const override { return behaviour.priority; }
    bool IsAlwaysVisible() const override { return behaviour.alwaysVisible; }
    bool IsUnique() const override { return behaviour.unique; }
    bool IsConnectionSuppressed(int target) const override { return behaviour.suppressed.count(target) != 0; }

    OdResBufPtr SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const override
    {
        OdResBufPtr chain = Base::SaveInstance(context);
        for (double value : behaviour.instanceValues)
            FxCustBlockResBuf::AppendReal(chain, value);
        return chain;
    }
    bool LoadInstance(OdResBufPtr& chain, CFxDbCustBlockGraphInstanceContext* context) override
    {
        if (behaviour.refuseInstance || !Base::LoadInstance(chain, context))
            return false;
        behaviour.loadedValues.clear();
        const int wanted = behaviour.readCount < 0 ? static_cast<int>(behaviour.instanceValues.size())
                                                   : behaviour.readCount;
        for (int i = 0; i < wanted; ++i)
        {
            double value = 0.0;
            if (!FxCustBlockResBuf::ReadReal(chain, value))
                return false;
            behaviour.loadedValues.push_back(value);
        }
        // Loaded values are a change the element has not applied yet.
        if (wanted > 0)
            behaviour.needEvaluate = true;
        return true;
    }
    void ComposeInstanceForLoad() override { logCall("Compose", id()); }
    void DecomposeInstanceForSave() override { logCall("Decompose", id()); }

protected:
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override
    {
        const OdResult result = Base::dwgInFields(filer, graph);
        if (result != eOk)
            return result;
        payload = filer->rdInt32();
        softPointers.clear();
        const OdInt32 count = filer->rdInt32();
        for (OdInt32 i = 0; i < count; ++i)
            softPointers.append(filer->rdSoftPointerId());
        hardOwner = filer->rdBool() ? filer->rdHardOwnershipId() : OdDbObjectId();
        return eOk;
    }
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override
    {
        Base::dwgOutFields(filer, graph);
        filer->wrInt32(payload);
        filer->wrInt32(static_cast<OdInt32>(softPointers.size()));
        for (const OdDbObjectId& pointer : softPointers)
            filer->wrSoftPointerId(pointer);
        filer->wrBool(!hardOwner.isNull());
        if (!hardOwner.isNull())
            filer->wrHardOwnershipId(hardOwner);
    }
};

/// A plain element ("TestElement").
class TestElement : public Logged<CFxCustBlockElement>
{
    OD_RX_DECLARE_MEMBERS(TestElement);
};
GRAPHTEST_RX_DEFINE_NAMED(TestElement, CFxCustBlockElement, L"TestElement")
using TestElementPtr = OdSmartPtr<TestElement>;

/// A parameter named like a linear one ("TestParameter", base name "Linear").
class TestParameter : public Logged<CFxCustBlockParameter>
{
    OD_RX_DECLARE_MEMBERS(TestParameter);

public:
    TestParameter() : Logged<CFxCustBlockParameter>(new CFxCustBlockParameterImpl) {}
    OdString GetBaseName() const override { return L"Linear"; }

protected:
    explicit TestParameter(CFxCustBlockParameterImpl* impl) : Logged<CFxCustBlockParameter>(impl) {}
};
GRAPHTEST_RX_DEFINE_NAMED(TestParameter, CFxCustBlockParameter, L"TestParameter")
using TestParameterPtr = OdSmartPtr<TestParameter>;

/// Run-time names the graph recognises classes by (visibility parameters come first among equal
/// orders; alignment grips merge cycling positions).
constexpr const wchar_t* kVisibilityParameterName = L"CFxCustBlockVisibilityParameter";
constexpr const wchar_t* kAlignmentGripName = L"CFxCustBlockAlignmentGrip";

/// Stands in for the visibility parameter while the module registers no class of that name.
class TestVisibilityParameter : public TestParameter
{
    OD_RX_DECLARE_MEMBERS(TestVisibilityParameter);
};
GRAPHTEST_RX_DEFINE_NAMED(TestVisibilityParameter, TestParameter, kVisibilityParameterName)

/// A grip ("TestGrip") that also files its updated position and cycling flag.
class TestGrip : public Logged<CFxCustBlockGrip>
{
    OD_RX_DECLARE_MEMBERS(TestGrip);

public:
    TestGrip() : Logged<CFxCustBlockGrip>(new CFxCustBlockGripImpl) {}
    Type GetType() const override { return kTypePoint; }

protected:
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override
    {
        const OdResult result = Logged<CFxCustBlockGrip>::dwgInFields(filer, graph);
        if (result != eOk)
            return result;
        auto* impl = static_cast<CFxCustBlockGripImpl*>(CFxCustBlockElementImpl::GetImpl(this));
        impl->m_updatedPosition = filer->rdPoint3d();
        impl->m_bInsertionPointCyclingEnabled = filer->rdBool();
        return eOk;
    }
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override
    {
        Logged<CFxCustBlockGrip>::dwgOutFields(filer, graph);
        const auto* impl = static_cast<const CFxCustBlockGripImpl*>(CFxCustBlockElementImpl::GetImpl(this));
        filer->wrPoint3d(impl->m_updatedPosition);
        filer->wrBool(impl->m_bInsertionPointCyclingEnabled);
    }
};
GRAPHTEST_RX_DEFINE_NAMED(TestGrip, CFxCustBlockGrip, L"TestGrip")
using TestGripPtr = OdSmartPtr<TestGrip>;

/// Stands in for the alignment grip while the module registers no class of that name.
class TestAlignmentGrip : public TestGrip
{
    OD_RX_DECLARE_MEMBERS(TestAlignmentGrip);
};
GRAPHTEST_RX_DEFINE_NAMED(TestAlignmentGrip, TestGrip, kAlignmentGripName)

/// Registers the module's classes and the test classes once per test program. A stand-in takes its
/// run-time name only while no class holds it: once the module registers the real class, the real
/// one is used (see makeVisibilityParameter and makeAlignmentGrip) and registering twice never fails.
inline void registerClasses()
{
    if (!CFxCustBlockElement::desc())
        FxCustBlockClasses::RegisterAll();
    if (!TestElement::desc())
    {
        TestElement::rxInit();
        TestParameter::rxInit();
        TestGrip::rxInit();
    }
    if (!odrxGetClass(kVisibilityParameterName))
        TestVisibilityParameter::rxInit();
    if (!odrxGetClass(kAlignmentGripName))
        TestAlignmentGrip::rxInit();
}

template <class T> OdSmartPtr<T> make()
{
    return OdRxObjectImpl<T>::createObject();
}

/// A visibility parameter of the class registered under its name: the module's, else the stand-in.
inline CFxCustBlockParameterPtr makeVisibilityParameter()
{
    return CFxCustBlockParameter::cast(odrxCreateObject(kVisibilityParameterName));
}

/// An alignment grip of the class registered under its name: the module's, else the stand-in.
inline CFxCustBlockGripPtr makeAlignmentGrip()
{
    return CFxCustBlockGrip::cast(odrxCreateObject(kAlignmentGripName));
}

/// A database holding one graph object, owned by nobody.
struct Drawing
{
    OdDbDatabasePtr db;
    OdDbObjectId graphId;

    Drawing()
    {
        registerClasses();
        db = OdDbDatabase::createObject();
        graphId = db->addOdDbObject(CFxDbCustBlockGraph::createObject());
    }

    CFxDbCustBlockGraphPtr graph(OdDb::OpenMode mode = OdDb::kForWrite) const
    {
        return CFxDbCustBlockGraph::cast(graphId.openObject(mode));
    }
};

/// The native file bytes of a database.
inline std::vector<OdUInt8> savedBytes(const OdDbDatabase* db)
{
    OdStaticRxObject<OdMemoryStream> stream;
    if (db->writeBinary(&stream) != eOk)
        return {};
    return std::vector<OdUInt8>(stream.data(), stream.data() + stream.size());
}

/// A database read back from native file bytes (null when they do not read).
inline OdDbDatabasePtr reloaded(const std::vector<OdUInt8>& bytes)
{
    OdStaticRxObject<OdMemoryStream> stream;
    stream.putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
    stream.rewind();
    OdDbDatabasePtr db;
    if (OdDbDatabase::readBinary(&stream, db) != eOk)
        return OdDbDatabasePtr();
    return db;
}
} // namespace graphtest
