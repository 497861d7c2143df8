// The counted names of a graph's elements and the first free number after a base name.
#include "database/FxDbCustBlockGraphNameIndex.h"

#include "FxAssertReporter.h"

#include <charconv>
#include <string>
#include <string_view>

namespace
{
/// The largest count of digits read back: more would not fit the number type.
constexpr std::size_t kMaxDigits = 18;

/// base followed by number in plain decimal digits.
OdString plainName(const OdString& base, OdInt64 number)
{
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    std::wstring name;
    name.reserve(base.view().size() + static_cast<std::size_t>(written.ptr - digits));
    name.append(base.view());
    name.append(digits, written.ptr);
    return OdString(std::move(name));
}

/// The number suffix spells in plain decimal digits (no sign, no leading zero); false for any other
/// text.
bool readPlainNumber(std::wstring_view suffix, OdInt64& number)
{
    if (suffix.empty() || suffix.size() > kMaxDigits || suffix[0] == L'0')
        return false;
    char digits[kMaxDigits];
    for (std::size_t i = 0; i < suffix.size(); ++i)
    {
        if (suffix[i] < L'0' || suffix[i] > L'9')
            return false;
        digits[i] = static_cast<char>(suffix[i]);
    }
    const auto read = std::from_chars(digits, digits + suffix.size(), number);
    return read.ec == std::errc() && read.ptr == digits + suffix.size();
}
} // namespace

void CFxDbCustBlockGraphNameIndex::Invalidate()
{
    Clear();
    m_built = false;
}

void CFxDbCustBlockGraphNameIndex::Clear()
{
    m_counts.clear();
    m_numbers.clear();
    m_built = true;
}

void CFxDbCustBlockGraphNameIndex::Add(const OdString& name)
{
    if (m_built)
        ++m_counts[name];
}

void CFxDbCustBlockGraphNameIndex::Remove(const OdString& name)
{
    if (!m_built)
        return;
    const auto found = m_counts.find(name);
    const bool known = found != m_counts.end();
    FX_ASSERT(known);
    if (!known || --found->second != 0)
        return;
    m_counts.erase(found);
    Forget(name);
}

std::size_t CFxDbCustBlockGraphNameIndex::Count(const OdString& name) const
{
    const auto found = m_counts.find(name);
    return found == m_counts.end() ? 0 : found->second;
}

bool CFxDbCustBlockGraphNameIndex::IsTaken(const OdString& base, OdInt64 number) const
{
    return m_counts.count(plainName(base, number)) != 0;
}

OdInt64 CFxDbCustBlockGraphNameIndex::FirstFreePlainNumber(const OdString& base) const
{
    TakenNumbers& numbers = m_numbers[base];
    // A freed number may have been taken again since (by a rename or an append).
    while (!numbers.freed.empty())
    {
        const OdInt64 candidate = *numbers.freed.begin();
        if (!IsTaken(base, candidate))
            return candidate;
        numbers.freed.erase(numbers.freed.begin());
    }
    while (IsTaken(base, numbers.floor))
        ++numbers.floor;
    return numbers.floor;
}

void CFxDbCustBlockGraphNameIndex::Forget(const OdString& name)
{
    const std::wstring_view text = name.view();
    for (auto& entry : m_numbers)
    {
        const std::wstring_view base = entry.first.view();
        OdInt64 number = 0;
        if (text.size() > base.size() && text.compare(0, base.size(), base) == 0 &&
            readPlainNumber(text.substr(base.size()), number) && number < entry.second.floor)
            entry.second.freed.insert(number);
    }
}
