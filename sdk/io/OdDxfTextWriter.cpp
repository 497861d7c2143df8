// ASCII DXF text output.
#include "io/OdDxfTextWriter.h"

#include "base/OdNumberText.h"
#include "io/OdDxfTextValue.h"

#include <algorithm>

// Codes from 0 to 999 are built by hand in a fixed four-character line, filling only the columns
// the code needs: 5 gives "  5\n", 42 gives " 42\n" and 330 gives "330\n".
void OdDxfTextWriter::writeCode(int code)
{
    if (code >= 0 && code < 1000)
    {
        char line[4] = {' ', ' ', ' ', '\n'};
        line[2] = static_cast<char>('0' + code % 10);
        if (code >= 10)
            line[1] = static_cast<char>('0' + code / 10 % 10);
        if (code >= 100)
            line[0] = static_cast<char>('0' + code / 100);
        m_text.append(line, 4);
        return;
    }
    // Negative codes and codes of four or more digits go through formatInt and are padded on the
    // left to at least three columns: -5 gives " -5\n" and 1001 gives "1001\n".
    char digits[OdNumberText::kMaxChars];
    char* end = OdNumberText::formatInt(digits, code);
    const std::size_t length = static_cast<std::size_t>(end - digits);
    if (length < 3)
        m_text.append(3 - length, ' ');
    m_text.append(digits, length);
    m_text.push_back('\n');
}

template <class Value> void OdDxfTextWriter::writeNumber(int code, char* (*format)(char*, Value), Value value)
{
    writeCode(code);
    char digits[OdNumberText::kMaxChars];
    // format answers the end of what it wrote, so the pointer difference is the length of the
    // value text.
    m_text.append(digits, static_cast<std::size_t>(format(digits, value) - digits));
    m_text.push_back('\n');
}

void OdDxfTextWriter::writeString(int code, std::string_view utf8)
{
    writeCode(code);
    OdDxfTextValue::appendEncoded(m_text, utf8);
    m_text.push_back('\n');
}

void OdDxfTextWriter::writeString(int code, const OdString& text)
{
    writeCode(code);
    OdDxfTextValue::appendEncoded(m_text, text);
    m_text.push_back('\n');
}

void OdDxfTextWriter::writeInt(int code, OdInt64 value)
{
    writeNumber(code, &OdNumberText::formatInt, value);
}

void OdDxfTextWriter::writeUInt(int code, OdUInt64 value)
{
    writeNumber(code, &OdNumberText::formatUInt, value);
}

void OdDxfTextWriter::writeDouble(int code, double value)
{
    writeNumber(code, &OdNumberText::formatDouble, value);
}

void OdDxfTextWriter::writeHex(int code, OdUInt64 value)
{
    writeNumber(code, &OdNumberText::formatHex, value);
}

void OdDxfTextWriter::writeBinary(int code, const OdUInt8* data, std::size_t size)
{
    // Each pass writes one code line and one value line; 300 bytes become chunks of 127, 127 and
    // 46 bytes, and a size of zero never enters the loop.
    for (std::size_t done = 0; done < size;)
    {
        const std::size_t count = std::min(kBinaryChunkBytes, size - done);
        writeCode(code);
        const std::size_t start = m_text.size();
        // Grows the text by exactly two hex digits per byte so that formatHexBytes can write
        // straight into the new room.
        m_text.resize(start + 2 * count);
        OdNumberText::formatHexBytes(&m_text[start], data + done, count);
        m_text.push_back('\n');
        done += count;
    }
}

std::string OdDxfTextWriter::takeText()
{
    // Swapping hands the buffer over without copying it; the writer is left with the local
    // string's empty storage, so any reserved room leaves with the text.
    std::string text;
    text.swap(m_text);
    return text;
}
