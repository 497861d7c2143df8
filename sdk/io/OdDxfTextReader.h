// Reads ASCII DXF text as a sequence of items (group code, value), with positions and pushback.
#pragma once

#include "base/OdTypes.h"

#include <string_view>
#include <vector>

/// One DXF item: its group code and its value text (a view into the reader's data, without the
/// line ending; caret pairs are still in it, see OdDxfTextValue).
struct OdDxfItem
{
    int code = 0;
    std::string_view value;
    /// The line of the group code; the value is on the line after it.
    OdUInt32 line = 0;
};

/// Splits DXF text into items. Lines end with "\n" or "\r\n"; group code lines may carry spaces or
/// tabs around the number; a UTF-8 byte order mark at the start is skipped; blank lines after the
/// last item end the data; comments (group code 999) are skipped wherever they stand. The reader
/// does not copy or own the text: it must outlive the reader.
///
/// Errors are OdDxfError: eInvalidData for a group code line that is not an integer, eEndOfFile
/// for a group code without its value line.
class OdDxfTextReader
{
public:
    /// A place in the text to come back to.
    struct Position
    {
        std::size_t offset = 0;
        OdUInt32 line = 1;
    };

    OdDxfTextReader(const char* data, std::size_t size);
    explicit OdDxfTextReader(std::string_view text) : OdDxfTextReader(text.data(), text.size()) {}

    /// Reads the next item into item; answers false (item untouched) at the end of the data.
    bool next(OdDxfItem& item);
    /// Makes the item last read by next() the next one again.
    void pushBack() { m_position = m_lastItem; }
    /// Appends to items the items from here up to the next item of group code 0, which stays the
    /// next one to read, or the end of the data: the items of one record after its 0 item.
    void readRecordItems(std::vector<OdDxfItem>& items);

    Position position() const { return m_position; }
    void setPosition(const Position& position) { m_position = m_lastItem = position; }
    /// The line the next item starts on.
    OdUInt32 line() const { return m_position.line; }
    std::string_view text() const { return std::string_view(m_data, m_size); }

    /// With cut ends allowed, a group code at the very end of the data without its value line ends
    /// the data (the text was cut there: cutLine() tells the line) instead of being an error.
    void allowCutEnd(bool allow) { m_allowCutEnd = allow; }
    /// The line of the group code that ended cut data; 0 when none did.
    OdUInt32 cutLine() const { return m_cutLine; }

    /// The group code of a comment line.
    static constexpr int kCommentCode = 999;

private:
    /// Reads the next item, comments included.
    bool nextItem(OdDxfItem& item);
    /// The line starting at offset, without its ending; next is where the line after it starts.
    std::string_view lineAt(std::size_t offset, std::size_t& next, bool& ended) const;
    bool onlyBlankFrom(std::size_t offset) const;
    static bool parseCode(std::string_view text, int& code);

    const char* m_data;
    std::size_t m_size;
    Position m_position;
    Position m_lastItem;
    bool m_allowCutEnd = false;
    OdUInt32 m_cutLine = 0;
};
