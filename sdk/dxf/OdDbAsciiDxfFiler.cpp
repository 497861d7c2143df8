// The DXF filer over ASCII DXF text.
#include "dxf/OdDbAsciiDxfFiler.h"

#include "base/OdNumberText.h"
#include "db/OdDbFilerIds.h"
#include "io/OdDxfError.h"

namespace
{
// Group code 0 opens the next object, so nextItem, atEOF and atSubclassData treat it as the end of
// the current object's data.
constexpr int kObjectStartCode = 0;
constexpr std::size_t kShownChars = 40; // of a bad value, in error messages

// Answers -1 for any character that is not a hex digit; rdBinaryChunk checks for that value.
int hexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}
} // namespace

OdDbAsciiDxfFiler::OdDbAsciiDxfFiler(OdDxfTextWriter& writer, OdDbDatabase* database, OdDb::FilerType type)
    : m_writer(&writer), m_database(database), m_filerType(type)
{
}

OdDbAsciiDxfFiler::OdDbAsciiDxfFiler(OdDxfTextReader& reader, OdDbDatabase* database, OdDb::FilerType type)
    : m_reader(&reader), m_database(database), m_filerType(type), m_itemStart(reader.position())
{
}

OdDxfTextWriter& OdDbAsciiDxfFiler::writer()
{
    if (!m_writer)
        throw OdError(eInvalidContext);
    return *m_writer;
}

OdDxfTextReader& OdDbAsciiDxfFiler::reader()
{
    if (!m_reader)
        throw OdError(eInvalidContext);
    return *m_reader;
}

// Clears the end latch left by the previous object; without this, a reused filer would keep
// answering -1 from nextItem.
void OdDbAsciiDxfFiler::beginObject()
{
    m_item = OdDxfItem{-1, {}, 0};
    m_hasItem = false;
    m_atEnd = false;
    m_itemStart = reader().position();
}

// Answers the group code of the item it reads. At end of input or at a 0 item it rewinds to the
// item's start, sets m_atEnd, and answers -1 from then on without reading.
int OdDbAsciiDxfFiler::nextItem()
{
    OdDxfTextReader& text = reader();
    if (m_atEnd)
        return -1;
    const OdDxfTextReader::Position start = text.position();
    OdDxfItem item;
    if (!text.next(item) || item.code == kObjectStartCode)
    {
        text.setPosition(start); // the next object's 0 item is the caller's
        m_atEnd = true;
        m_hasItem = false;
        // The line of the stopping point is kept so that currentValue's eEndOfFile error can
        // report where the data ended.
        m_item = OdDxfItem{-1, {}, start.line};
        return -1;
    }
    // The item's start is what pushBackItem rewinds to.
    m_itemStart = start;
    m_item = item;
    m_hasItem = true;
    return item.code;
}

// Steps back one item only: a second call rewinds to the same start again. After the end, the
// position was already restored by nextItem, so only the latch is cleared.
void OdDbAsciiDxfFiler::pushBackItem()
{
    OdDxfTextReader& text = reader();
    if (m_atEnd)
    {
        m_atEnd = false; // the next call meets the end again
        return;
    }
    if (m_hasItem)
        text.setPosition(m_itemStart);
}

// Only peeks: the position is always restored and the current item is not changed.
bool OdDbAsciiDxfFiler::atEOF()
{
    OdDxfTextReader& text = reader();
    if (m_atEnd)
        return true;
    const OdDxfTextReader::Position start = text.position();
    OdDxfItem item;
    const bool more = text.next(item) && item.code != kObjectStartCode;
    text.setPosition(start);
    return !more;
}

// A matching 100 item is consumed and becomes the current item. Any other item is left unread. The
// name is compared after decoding, so escaped or non-ASCII names match too.
bool OdDbAsciiDxfFiler::atSubclassData(const OdString& subclassName)
{
    OdDxfTextReader& text = reader();
    if (m_atEnd)
        return false;
    const OdDxfTextReader::Position start = text.position();
    OdDxfItem item;
    if (text.next(item) && item.code == 100 &&
        OdString::fromUtf8(OdDxfTextReader::decodeText(item.value)) == subclassName)
    {
        m_itemStart = start;
        m_item = item;
        m_hasItem = true;
        return true;
    }
    text.setPosition(start);
    return false;
}

// Throws eEndOfFile both before the first item and after the object's data has ended.
std::string_view OdDbAsciiDxfFiler::currentValue() const
{
    if (!m_reader)
        throw OdError(eInvalidContext);
    if (!m_hasItem)
        throw OdDxfError(eEndOfFile, m_item.line, "no item to read: the object's data has ended");
    return m_item.value;
}

void OdDbAsciiDxfFiler::throwNotA(const char* kindName) const
{
    // Only the first 40 characters of a bad value are shown, followed by "..." when it is longer.
    std::string shown(m_item.value.substr(0, kShownChars));
    if (m_item.value.size() > kShownChars)
        shown += "...";
    throw OdDxfError(eInvalidData, m_item.line + 1,
                     "value '" + shown + "' of group code " + OdNumberText::intToText(m_item.code) +
                         " is not " + kindName);
}

// Int sets the width parseInt reads into. A failed parse throws through throwNotA, so the
// zero-initialised value is never returned.
template <class Int> Int OdDbAsciiDxfFiler::readInteger(const char* kindName)
{
    Int value{};
    if (!OdNumberText::parseInt(currentValue(), value))
        throwNotA(kindName);
    return value;
}

OdString OdDbAsciiDxfFiler::rdString()
{
    const std::string_view value = currentValue();
    // Most values are plain ASCII without carets: widen them directly.
    bool plain = true;
    // Any byte of 0x80 or above, or any caret, sends the value through decodeText and UTF-8
    // decoding; otherwise each byte is widened directly to one wchar_t.
    for (char ch : value)
        if (static_cast<unsigned char>(ch) >= 0x80 || ch == '^')
        {
            plain = false;
            break;
        }
    if (plain)
        return OdString(std::wstring(value.begin(), value.end()));
    return OdString::fromUtf8(OdDxfTextReader::decodeText(value));
}

bool OdDbAsciiDxfFiler::rdBool()
{
    // The value is read as a 16-bit integer and any non-zero number is true, so "2" reads as true;
    // text that does not parse as Int16 throws.
    return readInteger<OdInt16>("a boolean") != 0;
}

OdInt8 OdDbAsciiDxfFiler::rdInt8()
{
    return readInteger<OdInt8>("an 8-bit integer");
}
OdInt16 OdDbAsciiDxfFiler::rdInt16()
{
    return readInteger<OdInt16>("a 16-bit integer");
}
OdInt32 OdDbAsciiDxfFiler::rdInt32()
{
    return readInteger<OdInt32>("a 32-bit integer");
}
OdInt64 OdDbAsciiDxfFiler::rdInt64()
{
    return readInteger<OdInt64>("a 64-bit integer");
}
OdUInt8 OdDbAsciiDxfFiler::rdUInt8()
{
    return readInteger<OdUInt8>("an unsigned 8-bit integer");
}
OdUInt16 OdDbAsciiDxfFiler::rdUInt16()
{
    return readInteger<OdUInt16>("an unsigned 16-bit integer");
}
OdUInt32 OdDbAsciiDxfFiler::rdUInt32()
{
    return readInteger<OdUInt32>("an unsigned 32-bit integer");
}

double OdDbAsciiDxfFiler::rdDouble()
{
    double value = 0.0;
    if (!OdNumberText::parseDouble(currentValue(), value))
        throwNotA("a real number");
    return value;
}

OdDbHandle OdDbAsciiDxfFiler::rdHandle()
{
    OdUInt64 value = 0;
    if (!OdNumberText::parseHex(currentValue(), value))
        throwNotA("a handle");
    return OdDbHandle(value);
}

OdDbObjectId OdDbAsciiDxfFiler::rdObjectId()
{
    // The handle text is resolved through resolveId, which asks OdDbFilerIds with this filer's
    // database.
    return resolveId(rdHandle());
}

OdDbObjectId OdDbAsciiDxfFiler::resolveId(const OdDbHandle& handle)
{
    return OdDbFilerIds::resolve(m_database, handle);
}

OdBinaryData OdDbAsciiDxfFiler::rdBinaryChunk()
{
    // Whitespace around the digits is trimmed first. An odd digit count is rejected before the
    // buffer is sized. Example: "0aFF" gives the 2 bytes 0x0A and 0xFF.
    const std::string_view hex = OdNumberText::trim(currentValue());
    if (hex.size() % 2 != 0)
        throwNotA("binary data (an odd number of hex digits)");
    OdBinaryData data;
    data.resize(static_cast<OdBinaryData::size_type>(hex.size() / 2));
    OdUInt8* out = data.asArrayPtr();
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        const int high = hexDigit(hex[i]);
        const int low = hexDigit(hex[i + 1]);
        // A bad digit throws partway through, and the partly filled buffer is dropped with the
        // exception.
        if (high < 0 || low < 0)
            throwNotA("binary data (hex digits)");
        *out++ = static_cast<OdUInt8>(high << 4 | low);
    }
    return data;
}

void OdDbAsciiDxfFiler::wrString(int groupCode, const OdString& value)
{
    writer().writeString(groupCode, value);
}
void OdDbAsciiDxfFiler::wrBool(int groupCode, bool value)
{
    writer().writeBool(groupCode, value);
}
void OdDbAsciiDxfFiler::wrInt8(int groupCode, OdInt8 value)
{
    writer().writeInt(groupCode, value);
}
void OdDbAsciiDxfFiler::wrInt16(int groupCode, OdInt16 value)
{
    writer().writeInt(groupCode, value);
}
void OdDbAsciiDxfFiler::wrInt32(int groupCode, OdInt32 value)
{
    writer().writeInt(groupCode, value);
}
void OdDbAsciiDxfFiler::wrInt64(int groupCode, OdInt64 value)
{
    writer().writeInt(groupCode, value);
}
void OdDbAsciiDxfFiler::wrUInt8(int groupCode, OdUInt8 value)
{
    writer().writeUInt(groupCode, value);
}
void OdDbAsciiDxfFiler::wrUInt16(int groupCode, OdUInt16 value)
{
    writer().writeUInt(groupCode, value);
}
void OdDbAsciiDxfFiler::wrUInt32(int groupCode, OdUInt32 value)
{
    writer().writeUInt(groupCode, value);
}
void OdDbAsciiDxfFiler::wrDouble(int groupCode, double value)
{
    writer().writeDouble(groupCode, value);
}
void OdDbAsciiDxfFiler::wrHandle(int groupCode, const OdDbHandle& value)
{
    writer().writeHex(groupCode, value);
}

void OdDbAsciiDxfFiler::wrObjectId(int groupCode, const OdDbObjectId& id)
{
    // Only the id's handle is written as hex; rdObjectId turns it back into an id through
    // resolveId.
    writer().writeHex(groupCode, id.getHandle());
}

void OdDbAsciiDxfFiler::wrBinaryChunk(int groupCode, const OdUInt8* data, OdUInt32 count)
{
    writer().writeBinary(groupCode, data, count);
}
