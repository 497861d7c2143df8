// Code page text of old DXF files to UTF-8, through iconv.
#include "io/OdDxfCodePage.h"

#include "base/OdNumberText.h"
#include "base/OdString.h"

#include <cctype>
#include <cerrno>
#include <iconv.h>

namespace
{
// Casting each byte to unsigned char keeps bytes above 0x7F valid arguments to std::toupper; the
// result has the same length as the input.
std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& ch : out)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool allDigits(std::string_view text)
{
    // Empty text answers false, so a bare "DOS" or "ANSI_" with no number after it names no code
    // page.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Closes the conversion descriptor when it goes out of scope.
class Conversion
{
public:
    // iconv_open answers (iconv_t)-1 when it cannot convert between the two names; valid() tests
    // for that value, and the destructor closes only a valid descriptor. Copying is deleted so
    // that one descriptor is never closed twice.
    Conversion(const char* to, const char* from) : m_cd(::iconv_open(to, from)) {}
    ~Conversion()
    {
        if (valid())
            ::iconv_close(m_cd);
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};
} // namespace

std::string OdDxfCodePage::iconvName(std::string_view dwgCodePage)
{
    // Surrounding spaces and case are ignored: " ansi_1252" becomes "ANSI_1252", and the prefix
    // loop then answers "CP1252".
    const std::string name = upper(OdNumberText::trim(dwgCodePage));
    if (name == "UTF8" || name == "UTF-8")
        return "UTF-8";
    for (std::string_view prefix : {"ANSI_", "DOS"})
        if (startsWith(name, prefix) && allDigits(std::string_view(name).substr(prefix.size())))
            return "CP" + name.substr(prefix.size());
    // 8 is the length of "ISO8859-", so "ISO8859-15" gives "ISO-8859-15".
    if (startsWith(name, "ISO8859-") && allDigits(std::string_view(name).substr(8)))
        return "ISO-8859-" + name.substr(8);
    // Only KSC5601 is renamed, to "EUC-KR"; the other three are already iconv names.
    if (name == "BIG5" || name == "GB2312" || name == "KSC5601" || name == "JOHAB")
        return name == "KSC5601" ? "EUC-KR" : name;
    return std::string();
}

bool OdDxfCodePage::needsDecoding(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        // The escape test reads the two characters after a backslash; substr stops at the end of
        // the text, so a trailing backslash does not count.
        if (byte >= 0x80 || (byte == '\\' && text.substr(i + 1, 2) == "U+"))
            return true;
    }
    return false;
}

bool OdDxfCodePage::isUtf8(std::string_view text)
{
    std::string out;
    std::size_t invalid = 0;
    // Converting UTF-8 to UTF-8 makes iconv check every byte; the output is discarded, and only
    // the count of bad bytes decides.
    return toUtf8(text, "UTF-8", out, invalid) && invalid == 0;
}

bool OdDxfCodePage::toUtf8(std::string_view text, const std::string& iconvName, std::string& out, std::size_t& invalid)
{
    Conversion conversion("UTF-8", iconvName.c_str());
    if (!conversion.valid())
        return false;
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string result;
    // The buffer starts at 1.5 times the input plus 16 bytes; E2BIG doubles it whenever a code
    // page needs more output bytes than that.
    result.resize(text.size() + text.size() / 2 + 16);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    std::size_t done = 0;
    // invalid is reset only after the descriptor has opened, so a false answer leaves invalid as
    // it was.
    invalid = 0;
    while (inLeft > 0)
    {
        char* outPtr = result.data() + done;
        std::size_t outLeft = result.size() - done;
        const std::size_t answer = ::iconv(conversion.get(), &in, &inLeft, &outPtr, &outLeft);
        // done is kept as an offset rather than a pointer, because the resize calls below may move
        // the buffer.
        done = static_cast<std::size_t>(outPtr - result.data());
        // Any answer other than -1 means iconv has taken all the remaining input, so the loop
        // ends.
        if (answer != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
        {
            result.resize(result.size() * 2);
            continue;
        }
        // A byte that is not text of the code page (EILSEQ), or a sequence cut by the end (EINVAL).
        ++invalid;
        // The bad byte is skipped and the three UTF-8 bytes of U+FFFD are written at done; the
        // size check after that keeps at least 16 free bytes for the next iconv call.
        ++in;
        --inLeft;
        result.replace(done, 3, kReplacement, 3);
        done += 3;
        if (result.size() - done < 16)
            result.resize(result.size() * 2);
    }
    // Drops the unused tail of the buffer.
    result.resize(done);
    out = std::move(result);
    return true;
}

std::size_t OdDxfCodePage::decodeUnicodeEscapes(std::string& utf8)
{
    // Text with no escape is left unchanged and the answer is 0.
    std::size_t from = utf8.find("\\U+");
    if (from == std::string::npos)
        return 0;
    std::string out(utf8, 0, from);
    std::size_t replaced = 0;
    while (from != std::string::npos)
    {
        // Each pass copies from one escape up to the next one, or up to the end, so the text
        // between escapes is appended exactly once.
        const std::size_t next = utf8.find("\\U+", from + 1);
        OdUInt64 value = 0;
        const std::string_view digits = std::string_view(utf8).substr(from + 3, 4);
        // Exactly four hex digits are required, so a short escape such as "\U+4" at the end of the
        // text stays literal.
        const bool hex = digits.size() == 4 && digits.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos &&
                         OdNumberText::parseHex(digits, value);
        const bool printable = hex && value >= 0x20 && value != 0x7F && (value < 0xD800 || value > 0xDFFF);
        // For "a\U+00E9b" the seven characters of the escape become "é" and copying resumes at
        // "b"; a rejected escape is copied from its backslash, unchanged.
        std::size_t copyFrom = from;
        if (printable)
        {
            out += OdString(std::wstring(1, static_cast<wchar_t>(value))).toUtf8();
            copyFrom = from + 7;
            ++replaced;
        }
        const std::size_t end = next == std::string::npos ? utf8.size() : next;
        out.append(utf8, copyFrom, end - copyFrom);
        from = next;
    }
    utf8 = std::move(out);
    return replaced;
}
