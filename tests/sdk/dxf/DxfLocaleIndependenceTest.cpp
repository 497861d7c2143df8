// Reals in DXF text are written and read the same under a locale whose decimal separator is a
// comma (de_DE.UTF-8). The locale is the system's, or generated into a temporary folder.
#include "DxfRecord.h"

#include "base/OdNumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <string>

// The C library keeps the LOCPATH search list it builds in setlocale for the life of the process;
// the leak checker of the sanitizer build must not count it against this test.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:__argz_add_sep\n";
}

namespace
{
const char kLocaleName[] = "de_DE.UTF-8";

bool selectCommaLocale()
{
    if (std::setlocale(LC_ALL, kLocaleName))
        return true;
    // No system locale: build one from the locale sources into a folder shared by the test runs
    // (no network needed). It is built aside and renamed into place, so parallel runs never see
    // half a locale.
    const std::string folder = ::testing::TempDir() + "mc-locales";
    const std::string target = folder + "/" + kLocaleName;
    const std::string command =
        "test -f '" + target + "/LC_NUMERIC' || { mkdir -p '" + folder + "' && aside=$(mktemp -d '" + folder +
        "/build.XXXXXX') && " + "localedef -i de_DE -f UTF-8 \"$aside/" + kLocaleName +
        "\" >/dev/null 2>&1; " + "mv -T \"$aside/" + kLocaleName + "\" '" + target + "' 2>/dev/null; " +
        "rm -rf \"$aside\"; test -f '" + target + "/LC_NUMERIC'; }";
    if (std::system(command.c_str()) != 0)
        return false;
    setenv("LOCPATH", folder.c_str(), 1);
    return std::setlocale(LC_ALL, kLocaleName) != nullptr;
}

class CommaLocale : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_active = selectCommaLocale();
        if (s_active)
        {
            try
            {
                std::locale::global(std::locale(kLocaleName));
            }
            catch (const std::runtime_error&)
            {
                // The C locale alone is what printf-style and strtod-style calls would follow.
            }
        }
    }
    static void TearDownTestSuite()
    {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
    void SetUp() override
    {
        if (!s_active)
            GTEST_SKIP()
                << "no de_DE.UTF-8 locale and localedef could not make one (Debian package 'locales')";
        // Proof that the locale is in force: the C library now writes a decimal comma.
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        ASSERT_STREQ(text, "1,5");
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }

    static bool s_active;
};
bool CommaLocale::s_active = false;

TEST_F(CommaLocale, NumberTextIsUnaffected)
{
    EXPECT_EQ(OdNumberText::doubleToText(1.5), "1.5");
    EXPECT_EQ(OdNumberText::doubleToText(-1234567.25), "-1234567.25");
    double value = 0.0;
    ASSERT_TRUE(OdNumberText::parseDouble("2.75", value));
    EXPECT_EQ(value, 2.75);
    EXPECT_FALSE(OdNumberText::parseDouble("2,75", value));
    OdInt32 integer = 0;
    ASSERT_TRUE(OdNumberText::parseInt("1234567", integer));
    EXPECT_EQ(integer, 1234567);
}

TEST_F(CommaLocale, DxfFilerRoundTripsReals)
{
    const double values[] = {0.1, 1.5, -2.5e-300, 1e300, 1234567.875, 1.0 / 7};
    const mctest::DxfRecord record = mctest::DxfRecord::written(nullptr, [&](OdDbDxfFiler* out) {
        for (double v : values)
            out->wrDouble(40, v);
    });
    EXPECT_EQ(record.text().find(','), std::string::npos) << record.text();

    record.read(nullptr, [&](OdDbDxfFiler* in) {
        for (double v : values)
        {
            EXPECT_EQ(in->nextItem(), 40);
            EXPECT_EQ(in->rdDouble(), v);
        }
        return eOk;
    });
}
} // namespace
