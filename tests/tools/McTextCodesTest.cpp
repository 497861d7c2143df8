// Control codes of drawing texts: symbols converted, toggles dropped, anything else kept; long
// texts cut.
#include "McTextCodes.h"

#include <gtest/gtest.h>

// Symbol codes work in either case, and the underline, overline and strike toggles vanish. %%%
// gives one %, and three digits give that character code (065 is A). %%000, two digits and unknown
// codes like %%x stay as written. cut starts true to prove shown() clears it.
TEST(McTextCodesTest, CodesAreConvertedAndOthersKept)
{
    struct Case
    {
        const wchar_t* text;
        const char* shown; // UTF-8
    };
    const Case cases[] = {
        {L"%%d%%D%%p%%P%%c%%C", "\u00b0\u00b0\u00b1\u00b1\u2300\u2300"},
        {L"%%uunder%%u %%oover%%O %%kstruck%%k", "under over struck"},
        {L"100%%% and 50% and %%", "100% and 50% and %%"},
        {L"%%065%%066 %%000 %%12", "AB %%000 %%12"},
        {L"%%x stays", "%%x stays"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        bool cut = true;
        EXPECT_EQ(McTextCodes::shown(OdString(c.text), cut), QString::fromUtf8(c.shown));
        EXPECT_FALSE(cut);
    }
}

// One character over the bound is cut to exactly the bound and sets cut. Exactly the bound is kept
// whole and clears cut again, since it was left true.
TEST(McTextCodesTest, ALongTextIsCutAtTheBound)
{
    bool cut = false;
    const QString shown = McTextCodes::shown(OdString(std::wstring(McTextCodes::kMaxDrawnCharacters + 1, L'x')), cut);
    EXPECT_EQ(shown.size(), McTextCodes::kMaxDrawnCharacters);
    EXPECT_TRUE(cut);
    McTextCodes::shown(OdString(std::wstring(McTextCodes::kMaxDrawnCharacters, L'x')), cut);
    EXPECT_FALSE(cut);
}
