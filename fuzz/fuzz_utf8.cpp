// Text decoding of outside bytes: UTF-8 into OdString, and the host text's trip through Qt.
#include "CFxString.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const OdString text = OdString::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    // Whatever came in, the decoded text is valid Unicode: encoding and decoding again changes nothing.
    const std::string utf8 = text.toUtf8();
    if (OdString::fromUtf8(utf8) != text)
        std::abort();
    const CFxString host(text);
    if (CFxString(host.ToQString()).ToOdString() != text)
        std::abort();
    return 0;
}
