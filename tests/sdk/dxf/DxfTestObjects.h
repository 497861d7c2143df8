// Test-only objects for drawing file tests: an application class with DXF filing (ids, texts and
// application value types), and helpers to read and write DXF text.
#pragma once

#include "db/OdDbDatabase.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdDbObject.h"
#include "db/OdDbObjectImpl.h"
#include "db/OdResBuf.h"
#include "dxf/OdDbDxfFile.h"
#include "ge/OdGePoint3d.h"
#include "rx/OdRxClass.h"

#include <gtest/gtest.h>

#include <string>

namespace dxftest
{
class CustomImpl : public OdDbObjectImpl
{
public:
    OdString m_name;
    OdInt32 m_count = 0;
    OdGePoint3d m_point;
    OdDbObjectId m_target;
};

/// An application object ("DXFTEST_CUSTOM" of "DxfTest Classes", proxy flags 1153) that files a
/// text, an integer and a point under application value type codes, and a hard pointer.
class Custom : public OdDbObject
{
    OD_RX_DECLARE_MEMBERS(Custom);

public:
    Custom() : OdDbObject(new CustomImpl) {}

    void set(const OdString& name, OdInt32 count, const OdGePoint3d& point, const OdDbObjectId& target)
    {
        assertWriteEnabled();
        data()->m_name = name;
        data()->m_count = count;
        data()->m_point = point;
        data()->m_target = target;
    }
    const CustomImpl& fields() const
    {
        assertReadEnabled();
        return *data();
    }

    OdResult dwgInFields(OdDbDwgFiler* filer) override
    {
        const OdResult answer = OdDbObject::dwgInFields(filer);
        if (answer != eOk)
            return answer;
        data()->m_name = filer->rdString();
        data()->m_count = filer->rdInt32();
        data()->m_point = filer->rdPoint3d();
        data()->m_target = filer->rdHardPointerId();
        return eOk;
    }
    void dwgOutFields(OdDbDwgFiler* filer) const override
    {
        OdDbObject::dwgOutFields(filer);
        filer->wrString(data()->m_name);
        filer->wrInt32(data()->m_count);
        filer->wrPoint3d(data()->m_point);
        filer->wrHardPointerId(data()->m_target);
    }
    OdResult dxfInFields(OdDbDxfFiler* filer) override
    {
        const OdResult answer = OdDbObject::dxfInFields(filer);
        if (answer != eOk)
            return answer;
        if (!filer->atSubclassData(L"DxfTestCustom"))
            return eBadDxfSequence;
        if (filer->nextItem() != OdResBuf::kRtString)
            return eBadDxfSequence;
        data()->m_name = filer->rdString();
        if (filer->nextItem() != OdResBuf::kRtInt32)
            return eBadDxfSequence;
        data()->m_count = filer->rdInt32();
        if (filer->nextItem() != OdResBuf::kRt3dPoint)
            return eBadDxfSequence;
        data()->m_point = filer->rdPoint3d();
        if (filer->nextItem() != 340)
            return eBadDxfSequence;
        data()->m_target = filer->rdObjectId();
        return eOk;
    }
    void dxfOutFields(OdDbDxfFiler* filer) const override
    {
        OdDbObject::dxfOutFields(filer);
        filer->wrSubclassMarker(L"DxfTestCustom");
        filer->wrString(OdResBuf::kRtString, data()->m_name);
        filer->wrInt32(OdResBuf::kRtInt32, data()->m_count);
        filer->wrPoint3d(OdResBuf::kRt3dPoint, data()->m_point);
        filer->wrObjectId(340, data()->m_target);
    }

private:
    CustomImpl* data() const { return static_cast<CustomImpl*>(m_pImpl); }
};

using CustomPtr = OdSmartPtr<Custom>;

OD_RX_DEFINE_MEMBERS_EX(Custom, OdDbObject, []() -> OdRxObjectPtr { return OdRxObjectPtr(new Custom, kOdRxObjAttach); },
                        25, 55, 1153, L"DXFTEST_CUSTOM", L"DxfTest Classes", 128)

inline const bool g_customRegistered = (Custom::rxInit(), true);

/// The DXF text of db (completed first); fails the test on an error.
inline std::string dxfText(OdDbDatabase* db)
{
    std::string text;
    OdDbDrawingMessages messages;
    const OdResult answer = OdDbDxfFile::write(db, text, &messages);
    EXPECT_EQ(answer, eOk);
    for (const OdDbDrawingMessage& message : messages)
        ADD_FAILURE() << "write: " << message.format(OdString()).toUtf8();
    return text;
}

/// The database read from text; messages collects the notes.
inline OdDbDatabasePtr readDxf(const std::string& text, OdDbDrawingMessages& messages)
{
    OdDbDatabasePtr db;
    const OdResult answer = OdDbDxfFile::read(text, db, messages);
    EXPECT_EQ(answer, eOk);
    if (answer != eOk)
        for (const OdDbDrawingMessage& message : messages)
            ADD_FAILURE() << "read: " << message.format(OdString()).toUtf8();
    return db;
}

/// The first message of kind about record (any record when empty), or null.
inline const OdDbDrawingMessage* findMessage(const OdDbDrawingMessages& messages, OdDbDrawingMessage::Kind kind,
                                             const OdString& record = OdString())
{
    for (const OdDbDrawingMessage& message : messages)
        if (message.kind == kind && (record.isEmpty() || message.record == record))
            return &message;
    return nullptr;
}
} // namespace dxftest
