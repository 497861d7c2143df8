// ASCII DXF text output.
#include "io/OdDxfTextWriter.h"

#include "base/OdNumberText.h"

#include <algorithm>

namespace
{
bool needsEscape(unsigned char ch)
{
    return ch < 0x20 || ch == '^';
}
} // namespace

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
    char digits[OdNumberText::kMaxChars];
    char* end = OdNumberText::formatInt(digits, code);
    const std::size_t length = static_cast<std::size_t>(end - digits);
    if (length < 3)
        m_text.append(3 - length, ' ');
    m_text.append(digits, length);
    m_text.push_back('\n');
}

void OdDxfTextWriter::appendEscaped(std::string& out, std::string_view text)
{
    const auto plainEnd = std::find_if(text.begin(), text.end(),
                                       [](char ch) { return needsEscape(static_cast<unsigned char>(ch)); });
    out.append(text.data(), static_cast<std::size_t>(plainEnd - text.begin()));
    for (auto it = plainEnd; it != text.end(); ++it)
    {
        const unsigned char ch = static_cast<unsigned char>(*it);
        if (!needsEscape(ch))
            out.push_back(static_cast<char>(ch));
        else if (ch == '^')
            out.append("^ ", 2);
        else
        {
            out.push_back('^');
            out.push_back(static_cast<char>(ch + 64));
        }
    }
}

void OdDxfTextWriter::writeString(int code, std::string_view utf8)
{
    writeCode(code);
    appendEscaped(m_text, utf8);
    m_text.push_back('\n');
}

void OdDxfTextWriter::writeString(int code, const OdString& text)
{
    writeCode(code);
    // Most texts are plain ASCII: copy those characters directly, convert only from the first other.
    const std::wstring& wide = text.str();
    std::size_t plain = 0;
    while (plain < wide.size() && wide[plain] >= 0 && wide[plain] < 0x80 &&
           !needsEscape(static_cast<unsigned char>(wide[plain])))
        ++plain;
    const std::size_t start = m_text.size();
    m_text.resize(start + plain);
    for (std::size_t i = 0; i < plain; ++i)
        m_text[start + i] = static_cast<char>(wide[i]);
    if (plain < wide.size())
        appendEscaped(m_text, OdString(std::wstring_view(wide).substr(plain)).toUtf8());
    m_text.push_back('\n');
}

void OdDxfTextWriter::writeInt(int code, OdInt64 value)
{
    writeCode(code);
    char digits[OdNumberText::kMaxChars];
    m_text.append(digits, static_cast<std::size_t>(OdNumberText::formatInt(digits, value) - digits));
    m_text.push_back('\n');
}

void OdDxfTextWriter::writeUInt(int code, OdUInt64 value)
{
    writeCode(code);
    char digits[OdNumberText::kMaxChars];
    m_text.append(digits, static_cast<std::size_t>(OdNumberText::formatUInt(digits, value) - digits));
    m_text.push_back('\n');
}

void OdDxfTextWriter::writeDouble(int code, double value)
{
    writeCode(code);
    char digits[OdNumberText::kMaxChars];
    m_text.append(digits, static_cast<std::size_t>(OdNumberText::formatDouble(digits, value) - digits));
    m_text.push_back('\n');
}

void OdDxfTextWriter::writeHex(int code, OdUInt64 value)
{
    writeCode(code);
    char digits[OdNumberText::kMaxChars];
    m_text.append(digits, static_cast<std::size_t>(OdNumberText::formatHex(digits, value) - digits));
    m_text.push_back('\n');
}

void OdDxfTextWriter::writeBinary(int code, const OdUInt8* data, std::size_t size)
{
    static const char kDigits[] = "0123456789ABCDEF";
    for (std::size_t done = 0; done < size;)
    {
        const std::size_t count = std::min(kBinaryChunkBytes, size - done);
        writeCode(code);
        const std::size_t start = m_text.size();
        m_text.resize(start + 2 * count);
        char* out = &m_text[start];
        for (std::size_t i = 0; i < count; ++i)
        {
            *out++ = kDigits[data[done + i] >> 4];
            *out++ = kDigits[data[done + i] & 0xF];
        }
        m_text.push_back('\n');
        done += count;
    }
}

std::string OdDxfTextWriter::takeText()
{
    std::string text;
    text.swap(m_text);
    return text;
}
