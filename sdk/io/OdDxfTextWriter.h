// Writes ASCII DXF text: one group code line, then one value line, per item.
#pragma once

#include "base/OdString.h"
#include "base/OdTypes.h"

#include <string>
#include <string_view>

/// Appends DXF items to a text buffer. Group codes are right-aligned to three columns ("  0",
/// " 10", "330"); lines end with '\n'. Numbers go through OdNumberText (reals in their shortest
/// exact form). Text is written in its caret form (OdDxfTextValue), so that every value stays on its
/// one line.
class OdDxfTextWriter
{
public:
    /// Bytes per binary chunk line (254 hex digits, within the usual 255-character limit).
    static constexpr std::size_t kBinaryChunkBytes = 127;

    OdDxfTextWriter() = default;
    explicit OdDxfTextWriter(std::size_t reservedBytes) { m_text.reserve(reservedBytes); }

    void writeString(int code, std::string_view utf8);
    void writeString(int code, const char* utf8) { writeString(code, std::string_view(utf8)); }
    void writeString(int code, const OdString& text);
    void writeInt(int code, OdInt64 value);
    void writeUInt(int code, OdUInt64 value);
    void writeBool(int code, bool value) { writeInt(code, value ? 1 : 0); }
    void writeDouble(int code, double value);
    /// Upper-case hexadecimal (handles).
    void writeHex(int code, OdUInt64 value);
    /// The bytes as hexadecimal chunks of kBinaryChunkBytes, each under code; nothing for no bytes.
    void writeBinary(int code, const OdUInt8* data, std::size_t size);

    const std::string& text() const { return m_text; }
    std::size_t size() const { return m_text.size(); }
    /// Hands the text over and leaves the writer empty.
    std::string takeText();
    void clear() { m_text.clear(); }

private:
    void writeCode(int code);
    /// The value line of a number that format writes (at most OdNumberText::kMaxChars).
    template <class Value> void writeNumber(int code, char* (*format)(char*, Value), Value value);

    std::string m_text;
};
