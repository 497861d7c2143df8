// The database number formatter: plain decimal digits whatever the locale; per-database formatters.
#include "CFxNumberFormatter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace
{
class Bracketing : public CFxNumberFormatter
{
public:
    // Calls the base formatter and wraps its text in square brackets. For example, 3 becomes "[" +
    // "3" + "]" = "[3]", which makes an installed formatter easy to tell apart from the default
    // one.
    CFxString FormatInteger(OdInt64 value) const override
    {
        return CFxString(L"[") + CFxNumberFormatter::FormatInteger(value) + CFxString(L"]");
    }
};
} // namespace

TEST(CFxNumberFormatter, IntegersArePlainDecimalDigitsInEveryLocale)
{
    const struct
    {
        OdInt64 value;
        const wchar_t* text;
    } cases[] = {
        {0, L"0"},
        {1, L"1"},
        {10, L"10"},
        {1234567, L"1234567"},
        {-42, L"-42"},
        {std::numeric_limits<OdInt32>::max(), L"2147483647"},
        {std::numeric_limits<OdInt64>::max(), L"9223372036854775807"},
        {std::numeric_limits<OdInt64>::min(), L"-9223372036854775808"},
    };
    // The name is copied into a std::string because the pointer setlocale returns can be
    // overwritten by the next setlocale call. The copy is needed to restore the caller's locale
    // after the loop.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "hi_IN.UTF-8"})
    {
        // A locale that is not installed makes setlocale return null. That locale is skipped
        // rather than failing, so the test only checks the locales the machine has.
        if (!std::setlocale(LC_ALL, locale))
            continue;
        SCOPED_TRACE(locale);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.text);
            // The default formatter must give bare digits and a leading minus. There are no group
            // separators and no native digits, even under de_DE or hi_IN.
            EXPECT_EQ(CFxNumberFormatter::Get(nullptr).FormatInteger(c.value), c.text);
        }
    }
    // Restoring the locale keeps the later tests in this process from running under the last
    // locale tried.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(CFxNumberFormatter, EachDatabaseHasItsFormatter)
{
    // The two ints exist only to give two distinct addresses. They serve as separate database
    // keys, and the test never reads them as databases.
    const int first = 0;
    const int second = 0;
    const auto* db1 = reinterpret_cast<const OdDbDatabase*>(&first);
    const auto* db2 = reinterpret_cast<const OdDbDatabase*>(&second);
    EXPECT_EQ(&CFxNumberFormatter::Get(db1), &CFxNumberFormatter::Get(nullptr)); // the default
    // Install returns the formatter it replaces. Null means db1 had none of its own.
    EXPECT_EQ(CFxNumberFormatter::Install(db1, std::make_shared<Bracketing>()), nullptr);
    EXPECT_EQ(CFxNumberFormatter::Get(db1).FormatInteger(3), L"[3]");
    // Installing for db1 leaves db2 on the default formatter.
    EXPECT_EQ(CFxNumberFormatter::Get(db2).FormatInteger(3), L"3");
    // Installing null takes db1's formatter away and returns the bracketing one, so db1 falls back
    // to plain digits.
    EXPECT_NE(CFxNumberFormatter::Install(db1, nullptr), nullptr);
    EXPECT_EQ(CFxNumberFormatter::Get(db1).FormatInteger(3), L"3");
}

TEST(CFxNumberFormatter, RunningNumbersAppendToOdStringNames)
{
    const OdString base = L"Linear";
    // The formatter's result can be appended straight onto an OdString.
    const OdString name = base + CFxNumberFormatter::Get(nullptr).FormatInteger(3);
    EXPECT_EQ(name, L"Linear3");
}
