// Test-only database classes: a sample object with a few filed fields and a reactor that records
// what it hears, plus byte-level helpers for saving a database.
#pragma once

#include "db/OdDbDatabase.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbObject.h"
#include "db/OdDbObjectImpl.h"
#include "db/OdDbObjectReactor.h"
#include "io/OdMemoryStream.h"
#include "rx/OdRxClass.h"

#include <string>
#include <vector>

namespace dbtest
{
class SampleImpl : public OdDbObjectImpl
{
public:
    OdInt32 m_value = 0;
    OdString m_text;
    OdDbObjectId m_ref;
};

/// A database object with an integer, a text and a soft pointer; it logs its closes.
class Sample : public OdDbObject
{
    OD_RX_DECLARE_MEMBERS(Sample);

public:
    Sample() : OdDbObject(new SampleImpl) {}

    OdInt32 value() const
    {
        assertReadEnabled();
        return data()->m_value;
    }
    void setValue(OdInt32 value)
    {
        assertWriteEnabled();
        data()->m_value = value;
    }
    OdString text() const
    {
        assertReadEnabled();
        return data()->m_text;
    }
    void setText(const OdString& text)
    {
        assertWriteEnabled();
        data()->m_text = text;
    }
    OdDbObjectId ref() const
    {
        assertReadEnabled();
        return data()->m_ref;
    }
    void setRef(const OdDbObjectId& id)
    {
        assertWriteEnabled();
        data()->m_ref = id;
    }

    OdResult dwgInFields(OdDbDwgFiler* filer) override
    {
        const OdResult answer = OdDbObject::dwgInFields(filer);
        if (answer != eOk)
            return answer;
        data()->m_value = filer->rdInt32();
        data()->m_text = filer->rdString();
        data()->m_ref = filer->rdSoftPointerId();
        return eOk;
    }
    void dwgOutFields(OdDbDwgFiler* filer) const override
    {
        OdDbObject::dwgOutFields(filer);
        filer->wrInt32(data()->m_value);
        filer->wrString(data()->m_text);
        filer->wrSoftPointerId(data()->m_ref);
    }
    void subClose() override
    {
        events().push_back("subClose modified=" + std::to_string(isModified()) +
                           " erased=" + std::to_string(isErased()) + " mode=" + std::to_string(openMode()));
        OdDbObject::subClose();
    }

    /// What instances of this class and RecordingReactor report, in order.
    static std::vector<std::string>& events()
    {
        static std::vector<std::string> log;
        return log;
    }

private:
    SampleImpl* data() const { return static_cast<SampleImpl*>(m_pImpl); }
};

using SamplePtr = OdSmartPtr<Sample>;

OD_RX_DEFINE_MEMBERS_EX(Sample, OdDbObject, []() -> OdRxObjectPtr { return OdRxObjectPtr(new Sample, kOdRxObjAttach); },
                        0, 0, 0, L"DBTEST_SAMPLE", OdString(), 0)

inline const bool g_sampleRegistered = (Sample::rxInit(), true);

/// Writes every notification into Sample::events().
class RecordingReactor : public OdDbObjectReactor
{
public:
    void copied(const OdDbObject*, const OdDbObject*) override { log("copied"); }
    void erased(const OdDbObject*, bool erasing) override { log(erasing ? "erased" : "unerased"); }
    void goodbye(const OdDbObject*) override { log("goodbye"); }
    void openedForModify(const OdDbObject*) override { log("openedForModify"); }
    void modified(const OdDbObject*) override { log("modified"); }
    void modifyUndone(const OdDbObject*) override { log("modifyUndone"); }
    void unappended(const OdDbObject*) override { log("unappended"); }
    void objectClosed(const OdDbObjectId&) override { log("objectClosed"); }

private:
    static void log(const char* what) { Sample::events().push_back(std::string("reactor ") + what); }
};

/// A sample added to db (owned by nobody) with the given value; answers its id (closed).
inline OdDbObjectId addSample(OdDbDatabase* db, OdInt32 value, const OdString& text = OdString())
{
    SamplePtr sample = Sample::createObject();
    sample->setValue(value);
    sample->setText(text);
    return db->addOdDbObject(sample);
}

/// The native file bytes of a database.
inline std::vector<OdUInt8> savedBytes(const OdDbDatabase* db)
{
    OdStaticRxObject<OdMemoryStream> stream;
    if (db->writeBinary(&stream) != eOk)
        return {};
    return std::vector<OdUInt8>(stream.data(), stream.data() + stream.size());
}

inline SamplePtr openSample(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false)
{
    return Sample::cast(id.openObject(mode, openErased));
}
} // namespace dbtest
