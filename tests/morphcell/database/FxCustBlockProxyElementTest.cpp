// Proxy elements: the filed form of an element (bytes and the four id kinds kept apart), rebuilding
// elements from it, and the proxy's own DWG and DXF filing.
#include "../support/GraphTestSupport.h"

#include "AssertionRecorder.h"
#include "DxfRecord.h"

#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockProxyElementImpl.h"

#include "db/OdFlatFiler.h"

#include <gtest/gtest.h>

using namespace graphtest;

namespace
{
/// Opens up the proxy's filing for the tests.
class OpenProxy : public CFxCustBlockProxyElement
{
public:
    using CFxCustBlockProxyElement::dwgInFields;
    using CFxCustBlockProxyElement::dwgOutFields;
    using CFxCustBlockProxyElement::dxfInFields;
    using CFxCustBlockProxyElement::dxfOutFields;
};

/// An element whose writing fails half way.
class FailingElement : public TestElement
{
protected:
    // Writes the base fields and then the payload, then throws. The proxy made from this element
    // keeps only the four payload bytes, so whatever the base write puts on the filer does not end
    // up in the proxy's data.
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override
    {
        CFxCustBlockElement::dwgOutFields(filer, graph);
        filer->wrInt32(payload);
        throw OdError(eInvalidData);
    }
};

/// A filer resolving the handles it reads through the drawing, as the database's own filers do.
class DatabaseFlatFiler : public OdFlatFiler
{
public:
    using OdFlatFiler::OdFlatFiler;

protected:
    // Maps each handle read back to an id through the drawing. The true argument lets the database
    // supply an id for a handle it has not met yet, so ids read in the DWG round trip compare
    // equal to the ones written.
    OdDbObjectId resolveId(const OdDbHandle& handle) override { return database()->getOdDbObjectId(handle, true); }
};

// Reaches the proxy's implementation so tests can read or spoil its raw class name, bytes and id
// lists. The static_cast holds only when the element really is a proxy.
CFxCustBlockProxyElementImpl* dataOf(CFxCustBlockProxyElement* proxy)
{
    return static_cast<CFxCustBlockProxyElementImpl*>(CFxCustBlockElementImpl::GetImpl(proxy));
}

/// An OpenProxy holding the same data as proxy.
OdSmartPtr<OpenProxy> openCopyOf(CFxCustBlockProxyElement* proxy)
{
    // OpenProxy exposes the protected filing methods. Assigning the whole implementation gives it
    // exactly the proxy's content, so what is filed is the proxy's own data.
    OdSmartPtr<OpenProxy> copy = OdRxObjectImpl<OpenProxy>::createObject();
    *dataOf(copy.get()) = *dataOf(proxy);
    return copy;
}

// Every part of the filed form gets its own distinct value here, so a field that lands in the
// wrong place or goes missing shows up in a comparison.
struct ProxyTest : ::testing::Test
{
    Drawing drawing;
    // These three graph objects are added only to get three distinct database ids for the
    // element's soft pointers and hard owner.
    OdDbObjectId first = drawing.db->addOdDbObject(CFxDbCustBlockGraph::createObject());
    OdDbObjectId second = drawing.db->addOdDbObject(CFxDbCustBlockGraph::createObject());
    OdDbObjectId owned = drawing.db->addOdDbObject(CFxDbCustBlockGraph::createObject());
    TestElementPtr element = make<TestElement>();

    void SetUp() override
    {
        // The four payload bytes differ from each other, so the expected data 4,3,2,1 shows that
        // they are filed low byte first.
        element->payload = 0x01020304;
        element->softPointers = {first, second};
        element->hardOwner = owned;
        CFxCustBlockElementImpl* impl = CFxCustBlockElementImpl::GetImpl(element.get());
        // The base fields get non-default values (id 7, a name, hidden, one in and two out
        // connections). This shows that the proxy and the rebuilt element carry them outside the
        // byte data.
        impl->m_elementId = 7;
        impl->m_name = L"Seven";
        impl->m_bVisible = false;
        impl->m_inConnections = {3};
        impl->m_outConnections = {4, 5};
    }
};
} // namespace

TEST_F(ProxyTest, TheFiledFormKeepsIdsApartFromTheBytes)
{
    const CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(element, nullptr);
    ASSERT_FALSE(proxy.isNull());
    EXPECT_EQ(proxy->GetOriginalClassName(), L"TestElement");
    // Each id lands in the list of its own kind, soft pointers in their order and the owner among
    // hard ownerships; the two unused kinds stay empty.
    EXPECT_EQ(proxy->GetSoftPointerIds(), (OdArray<OdDbObjectId>{first, second}));
    EXPECT_EQ(proxy->GetHardOwnershipIds(), (OdArray<OdDbObjectId>{owned}));
    EXPECT_TRUE(proxy->GetSoftOwnershipIds().isEmpty());
    EXPECT_TRUE(proxy->GetHardPointerIds().isEmpty());
    // payload, pointer count and the owner flag: no base fields, no ids.
    EXPECT_EQ(proxy->GetData(), (OdBinaryData{4, 3, 2, 1, 2, 0, 0, 0, 1}));
    const CFxCustBlockElementImpl* base = CFxCustBlockElementImpl::GetImpl(proxy.get());
    EXPECT_EQ(base->m_elementId, 7);
    EXPECT_EQ(base->m_name, L"Seven");
    EXPECT_FALSE(base->m_bVisible);
    EXPECT_EQ(base->m_outConnections, (OdArray<int>{4, 5}));
    // Making a proxy leaves the source element without a block header.
    EXPECT_FALSE(CFxCustBlockElementImpl::GetImpl(element.get())->BlockHeader());
    // A null element yields a null proxy. A proxy passed in comes back as the same object rather
    // than wrapped in a second proxy.
    EXPECT_TRUE(CFxCustBlockProxyElement::CreateProxyFromElement(CFxCustBlockElementPtr(), nullptr).isNull());
    EXPECT_EQ(CFxCustBlockProxyElement::CreateProxyFromElement(proxy, nullptr), proxy);
}

TEST_F(ProxyTest, AnElementIsRebuiltWithItsFieldsIdsAndBaseFields)
{
    const CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(element, nullptr);
    // CreateElement builds the class named in the proxy and reads its bytes and ids back. cast
    // gives null for any other class, which the ASSERT then catches.
    const TestElementPtr rebuilt = TestElement::cast(proxy->CreateElement(nullptr));
    ASSERT_FALSE(rebuilt.isNull());
    EXPECT_EQ(rebuilt->payload, 0x01020304);
    EXPECT_EQ(rebuilt->softPointers, (OdArray<OdDbObjectId>{first, second}));
    EXPECT_EQ(rebuilt->hardOwner, owned);
    const CFxCustBlockElementImpl* impl = CFxCustBlockElementImpl::GetImpl(rebuilt.get());
    EXPECT_EQ(impl->m_elementId, 7);
    EXPECT_EQ(impl->m_name, L"Seven");
    EXPECT_FALSE(impl->m_bVisible);
    EXPECT_EQ(impl->m_inConnections, (OdArray<int>{3}));
    EXPECT_EQ(impl->m_outConnections, (OdArray<int>{4, 5}));
    EXPECT_FALSE(impl->BlockHeader());
}

TEST_F(ProxyTest, ElementsThatCannotBeBuiltOrReadGiveNoElement)
{
    // Each case spoils one part of a fresh proxy's data, and CreateElement must return null. The
    // cases are a class name that is not registered, a registered class that is no element, the
    // proxy class itself, data cut from 9 to 6 bytes so the pointer count cannot be read whole,
    // and one soft pointer fewer than the filed count asks for.
    const struct
    {
        const char* name;
        void (*spoil)(CFxCustBlockProxyElementImpl*);
    } cases[] = {
        {"unknown class", [](CFxCustBlockProxyElementImpl* data) { data->m_className = L"NoSuchElement"; }},
        {"not an element", [](CFxCustBlockProxyElementImpl* data) { data->m_className = L"OdResBuf"; }},
        {"a proxy of a proxy",
         [](CFxCustBlockProxyElementImpl* data) { data->m_className = L"CFxCustBlockProxyElement"; }},
        {"data cut short", [](CFxCustBlockProxyElementImpl* data) { data->m_data.resize(6); }},
        {"ids run out", [](CFxCustBlockProxyElementImpl* data) { data->m_softPointerIds.removeLast(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new proxy for each case, so each spoil acts alone on otherwise good data.
        CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(element, nullptr);
        c.spoil(dataOf(proxy.get()));
        EXPECT_TRUE(proxy->CreateElement(nullptr).isNull());
    }
}

TEST_F(ProxyTest, WhatAFailingElementWroteBeforeItFailedIsKept)
{
    OdSmartPtr<FailingElement> failing = OdRxObjectImpl<FailingElement>::createObject();
    failing->payload = 9;
    const CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(failing, nullptr);
    // Payload 9 appears as 9,0,0,0; the proxy is still created and holds just those bytes.
    EXPECT_EQ(proxy->GetData(), (OdBinaryData{9, 0, 0, 0}));
    // Even when writing fails, the element is left without a block header.
    EXPECT_FALSE(CFxCustBlockElementImpl::GetImpl(failing.get())->BlockHeader());
}

TEST_F(ProxyTest, DwgFilingRoundTripsAndRefusesNegativeCounts)
{
    const CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(element, nullptr);
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    OdStaticRxObject<OdFlatFiler> out(stream.get(), OdDb::kCopyFiler, drawing.db.get());
    openCopyOf(proxy)->dwgOutFields(&out, nullptr);

    stream->rewind();
    OdSmartPtr<OpenProxy> copy = OdRxObjectImpl<OpenProxy>::createObject();
    // The reader resolves handles through the drawing, which the id comparisons below depend on.
    OdStaticRxObject<DatabaseFlatFiler> in(stream.get(), OdDb::kCopyFiler, drawing.db.get());
    ASSERT_EQ(copy->dwgInFields(&in, nullptr), eOk);
    EXPECT_EQ(copy->GetOriginalClassName(), L"TestElement");
    EXPECT_EQ(copy->GetData(), proxy->GetData());
    EXPECT_EQ(copy->GetSoftPointerIds(), proxy->GetSoftPointerIds());
    EXPECT_EQ(copy->GetHardOwnershipIds(), proxy->GetHardOwnershipIds());
    EXPECT_EQ(CFxCustBlockElementImpl::GetImpl(copy.get())->m_name, L"Seven");

    // A stream written by hand with the same five fields before the class name, followed by a byte
    // count of -5. dwgInFields must answer eInvalidData instead of reading on.
    OdMemoryStreamPtr hostile = OdMemoryStream::createNew();
    OdStaticRxObject<OdFlatFiler> writer(hostile.get());
    writer.wrInt32(1);
    writer.wrBool(true);
    writer.wrString(L"x");
    writer.wrInt32(0);
    writer.wrInt32(0);
    writer.wrString(L"TestElement");
    writer.wrInt32(-5);
    hostile->rewind();
    OdStaticRxObject<OdFlatFiler> reader(hostile.get());
    EXPECT_EQ(copy->dwgInFields(&reader, nullptr), eInvalidData);

    // A byte count far beyond the data runs into the end of the data, not into an allocation.
    OdMemoryStreamPtr huge = OdMemoryStream::createNew();
    OdStaticRxObject<OdFlatFiler> hugeWriter(huge.get());
    hugeWriter.wrInt32(1);
    hugeWriter.wrBool(true);
    hugeWriter.wrString(L"x");
    hugeWriter.wrInt32(0);
    hugeWriter.wrInt32(0);
    hugeWriter.wrString(L"TestElement");
    // 0x7FFFFFFF announces 2147483647 bytes, but only one more int32 follows. The read must throw
    // OdError once the stream ends.
    hugeWriter.wrInt32(0x7FFFFFFF);
    hugeWriter.wrInt32(0);
    huge->rewind();
    OdStaticRxObject<OdFlatFiler> hugeReader(huge.get());
    EXPECT_THROW(copy->dwgInFields(&hugeReader, nullptr), OdError);
}

TEST_F(ProxyTest, DxfFilingRoundTrips)
{
    const CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(element, nullptr);
    // written records the group codes that dxfOutFields emits; read replays them into dxfInFields.
    const mctest::DxfRecord record = mctest::DxfRecord::written(
        drawing.db.get(), [&](OdDbDxfFiler* out) { openCopyOf(proxy)->dxfOutFields(out, nullptr); });

    OdSmartPtr<OpenProxy> copy = OdRxObjectImpl<OpenProxy>::createObject();
    ASSERT_EQ(record.read(drawing.db.get(), [&](OdDbDxfFiler* in) { return copy->dxfInFields(in, nullptr); }), eOk);
    EXPECT_EQ(copy->GetData(), proxy->GetData());
    EXPECT_EQ(copy->GetSoftPointerIds(), proxy->GetSoftPointerIds());
    EXPECT_EQ(copy->GetHardOwnershipIds(), proxy->GetHardOwnershipIds());
    // The out connections survive, so the base fields are part of the DXF form as well.
    EXPECT_EQ(CFxCustBlockElementImpl::GetImpl(copy.get())->m_outConnections, (OdArray<int>{4, 5}));
}

TEST_F(ProxyTest, DxfChunksBeyondTheAnnouncedSizeAreKeptAndReported)
{
    // The 90 group announces 3 bytes, yet two 310 chunks of two bytes follow. All four bytes are
    // kept, the size mismatch is reported through an assertion that the recorder captures, and the
    // read still returns eOk.
    const mctest::DxfRecord record(" 90\n1\n290\n1\n100\nA\n 90\n0\n 90\n0\n100\nTestElement\n 90\n3\n"
                                   "310\n0102\n310\n0304\n 90\n0\n 90\n0\n 90\n0\n 90\n0\n");
    OdSmartPtr<OpenProxy> proxy = OdRxObjectImpl<OpenProxy>::createObject();
    mctest::AssertionRecorder recorder;
    EXPECT_EQ(record.read(drawing.db.get(), [&](OdDbDxfFiler* in) { return proxy->dxfInFields(in, nullptr); }), eOk);
    EXPECT_EQ(recorder.expressions(), (std::vector<std::wstring>{L"iCurrentDataSize == iDataSize"}));
    EXPECT_EQ(proxy->GetData(), (OdBinaryData{1, 2, 3, 4}));
}

TEST_F(ProxyTest, AnUnexpectedDxfGroupCodeAnswers69)
{
    // Each record breaks the expected sequence at one point. The cases are a wrong first code, the
    // class name under group 1 instead of 100, a 90 where a data chunk should follow, a 360 id
    // after a count of one, and a connection count of one with nothing after it.
    const std::string cases[] = {
        " 91\n1\n",
        " 90\n1\n290\n1\n100\nA\n 90\n0\n 90\n0\n 1\nTestElement\n",
        " 90\n1\n290\n1\n100\nA\n 90\n0\n 90\n0\n100\nTestElement\n 90\n2\n 90\n0\n",
        " 90\n1\n290\n1\n100\nA\n 90\n0\n 90\n0\n100\nTestElement\n 90\n0\n 90\n1\n360\n1A\n",
        " 90\n1\n290\n1\n100\nA\n 90\n1\n",
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text);
        OdSmartPtr<OpenProxy> proxy = OdRxObjectImpl<OpenProxy>::createObject();
        EXPECT_EQ(mctest::DxfRecord(text).read(drawing.db.get(),
                                               [&](OdDbDxfFiler* in) { return proxy->dxfInFields(in, nullptr); }),
                  eBadDxfSequence);
    }
}
