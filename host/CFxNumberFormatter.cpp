// Default number rendering and the per-database formatter table.
#include "CFxNumberFormatter.h"

#include <charconv>
#include <map>
#include <mutex>

namespace
{
struct FormatterTable
{
    std::mutex mutex;
    // Keyed by database address; the shared_ptr keeps each installed formatter alive while it is
    // listed, and the mutex guards every read and change.
    std::map<const OdDbDatabase*, std::shared_ptr<CFxNumberFormatter>> byDatabase;
};

FormatterTable& table()
{
    static FormatterTable instance;
    return instance;
}
} // namespace

CFxNumberFormatter& CFxNumberFormatter::Get(const OdDbDatabase* db)
{
    static CFxNumberFormatter defaultFormatter;
    FormatterTable& formatters = table();
    std::lock_guard<std::mutex> lock(formatters.mutex);
    // A null db never matches, so it gets the default; the reference stays usable after the lock
    // is released while the map still holds that formatter.
    auto it = db ? formatters.byDatabase.find(db) : formatters.byDatabase.end();
    return it == formatters.byDatabase.end() ? defaultFormatter : *it->second;
}

std::shared_ptr<CFxNumberFormatter> CFxNumberFormatter::Install(const OdDbDatabase* db,
                                                                std::shared_ptr<CFxNumberFormatter> formatter)
{
    FormatterTable& formatters = table();
    std::lock_guard<std::mutex> lock(formatters.mutex);
    std::shared_ptr<CFxNumberFormatter> previous;
    auto it = formatters.byDatabase.find(db);
    if (it != formatters.byDatabase.end())
    {
        previous = std::move(it->second);
        formatters.byDatabase.erase(it);
    }
    // The old entry is erased first, so a null db or formatter leaves db on the default.
    if (db && formatter)
        formatters.byDatabase.emplace(db, std::move(formatter));
    return previous;
}

CFxString CFxNumberFormatter::FormatInteger(OdInt64 value) const
{
    // 24 bytes fit the longest value, -9223372036854775808 (20 chars); to_chars writes no
    // terminator, so only [digits, result.ptr) is used.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return CFxString(std::wstring(digits, result.ptr));
}
