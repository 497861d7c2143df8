// Splitting ASCII DXF text into items.
#include "io/OdDxfTextReader.h"

#include "base/OdNumberText.h"
#include "io/OdDxfError.h"

#include <cstring>

// A null data pointer is read as empty text, whatever size says.
OdDxfTextReader::OdDxfTextReader(const char* data, std::size_t size) : m_data(data), m_size(data ? size : 0)
{
    if (m_size >= 3 && std::memcmp(m_data, "\xEF\xBB\xBF", 3) == 0)
        m_position.offset = 3;
    m_lastItem = m_position;
}

std::string_view OdDxfTextReader::lineAt(std::size_t offset, std::size_t& next, bool& ended) const
{
    // DXF lines are mostly a few characters long: a plain scan beats a library call per line.
    const char* start = m_data + offset;
    const char* end = m_data + m_size;
    const char* p = start;
    while (p != end && *p != '\n')
        ++p;
    // ended is false only for a last line with no '\n', and next then equals m_size. For
    // "0\r\nEOF" at offset 0: length 2, next 3, and trimming the '\r' gives "0".
    ended = p != end;
    std::size_t length = static_cast<std::size_t>(p - start);
    next = offset + length + (ended ? 1 : 0);
    if (length > 0 && start[length - 1] == '\r')
        --length;
    return std::string_view(start, length);
}

bool OdDxfTextReader::parseCode(std::string_view text, int& code)
{
    // The usual form: optional spaces, up to four digits, nothing else.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const std::size_t digits = text.size() - i;
    if (digits >= 1 && digits <= 4)
    {
        int value = 0;
        for (; i < text.size(); ++i)
        {
            // A character below '0' wraps the unsigned subtraction above 9, so any non-digit, such
            // as a trailing tab or a minus sign, sends the whole line to OdNumberText::parseInt.
            const unsigned digit = static_cast<unsigned>(text[i] - '0');
            if (digit > 9)
                return OdNumberText::parseInt(text, code);
            value = value * 10 + static_cast<int>(digit);
        }
        code = value;
        return true;
    }
    return OdNumberText::parseInt(text, code);
}

bool OdDxfTextReader::onlyBlankFrom(std::size_t offset) const
{
    for (std::size_t i = offset; i < m_size; ++i)
    {
        const char ch = m_data[i];
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n')
            return false;
    }
    return true;
}

bool OdDxfTextReader::next(OdDxfItem& item)
{
    // Comments (group code 999) may stand anywhere; no reader above this one sees them.
    do
    {
        // m_lastItem is set before every read, comments included, so pushBack returns to the start
        // of the item that was answered, not to a comment before it.
        m_lastItem = m_position;
        if (!nextItem(item))
            return false;
    } while (item.code == kCommentCode);
    return true;
}

bool OdDxfTextReader::nextItem(OdDxfItem& item)
{
    if (m_position.offset >= m_size)
        return false;
    std::size_t valueStart = 0;
    bool codeEnded = false;
    const std::string_view codeText = lineAt(m_position.offset, valueStart, codeEnded);
    int code = 0;
    if (!parseCode(codeText, code))
    {
        // A code line that cannot be parsed, with nothing but whitespace from there on, counts as
        // trailing blank lines: the reader moves to the end instead of throwing.
        if (onlyBlankFrom(m_position.offset))
        {
            m_position.offset = m_size;
            return false;
        }
        throw OdDxfError(eInvalidData, m_position.line,
                         "group code '" + OdDxfError::shown(codeText) + "' is not an integer");
    }
    // valueStart >= m_size covers a code line whose '\n' is the last byte; moving to the end makes
    // later next() calls answer false.
    if ((!codeEnded || valueStart >= m_size) && m_allowCutEnd)
    {
        m_cutLine = m_position.line;
        m_position.offset = m_size;
        return false;
    }
    if (!codeEnded || valueStart >= m_size)
        throw OdDxfError(eEndOfFile, m_position.line,
                         "group code " + OdNumberText::intToText(code) + " has no value line");

    std::size_t after = 0;
    bool valueEnded = false;
    const std::string_view value = lineAt(valueStart, after, valueEnded);
    item.code = code;
    item.value = value;
    item.line = m_position.line;
    m_position.offset = after;
    // Each item spans two lines, its code line and its value line.
    m_position.line += 2;
    return true;
}

void OdDxfTextReader::readRecordItems(std::vector<OdDxfItem>& items)
{
    OdDxfItem item;
    while (next(item))
    {
        // The 0 item is pushed back so the caller reads it as the start of the next record; items
        // is appended to, never cleared.
        if (item.code == 0)
        {
            pushBack();
            return;
        }
        items.push_back(item);
    }
}
