// The host text type: lossless conversions between OdString, CFxString and QString, and ordering.
#include "CFxString.h"

#include <QString>
#include <gtest/gtest.h>

#include <map>
#include <vector>

TEST(CFxString, RoundTripThroughQtKeepsEveryCodePoint)
{
    const struct
    {
        const char* what;
        std::wstring text;
        // Counted in UTF-16 code units, so each code point above U+FFFF counts twice. For example,
        // "G" + U+1D11E + "clef" gives 1 + 2 + 4 = 7.
        int utf16Length;
    } cases[] = {
        {"empty", L"", 0},
        {"ASCII", L"Linear1", 7},
        {"embedded NUL", std::wstring(L"a\0b", 3), 3},
        {"Latin and Cyrillic", L"\u00C9t\u00E9 \u0416", 5},
        {"last of the basic plane", L"\uFFFF", 1},
        {"first astral", L"\U00010000", 2},
        {"musical symbol between text", L"G\U0001D11Eclef", 7},
        {"emoji pair", L"\U0001F600\U0001F680", 4},
        {"highest code point", L"\U0010FFFF", 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const OdString original(c.text);
        const CFxString host(original);
        const QString qt = host.ToQString();
        // The Qt side must hold UTF-16, so surrogate pairs show up in its size.
        EXPECT_EQ(qt.size(), c.utf16Length);
        EXPECT_EQ(qt, QString::fromStdWString(c.text));
        const CFxString back(qt);
        const OdString result = back;
        // The full trip from OdString through CFxString and QString and back must give the same
        // text.
        EXPECT_EQ(result, original);
        EXPECT_EQ(back, host);
        // GetLength counts in the units of the wide string it came from, not in the UTF-16 units
        // of the Qt size above.
        EXPECT_EQ(back.GetLength(), static_cast<int>(c.text.size()));
    }
}

TEST(CFxString, TextsWithoutUnicodeFormBecomeReplacementCharacters)
{
    // A lone high surrogate followed by 'x' has no Unicode form. It must become U+FFFD and keep
    // the 'x'.
    const QChar unpaired[] = {QChar(0xD83D), QChar('x')};
    EXPECT_EQ(CFxString(QString(unpaired, 2)), L"\uFFFDx");
    // A lone low surrogate in a null-terminated wide string takes the same replacement path toward
    // Qt.
    const wchar_t surrogate[] = {static_cast<wchar_t>(0xDC00), 0};
    EXPECT_EQ(CFxString(surrogate).ToQString(), QString(QChar(0xFFFD)));
    // The bytes C3 A9 form one valid UTF-8 sequence. The byte FF can never occur in UTF-8, so it
    // becomes one replacement character.
    EXPECT_EQ(CFxString("\xC3\xA9\xFF"), L"\u00E9\uFFFD"); // char* texts are UTF-8
}

TEST(CFxString, MapKeysAreOrderedByCodePoint)
{
    // UTF-16 order would put the emoji (a surrogate pair, 0xD83D...) before U+FFFD.
    const std::vector<CFxString> expected = {L"B", L"a", L"ab", L"b", L"\uFFFD", L"\U0001F600"};
    std::map<CFxString, int> map;
    // Keys are inserted in reverse so that a matching result comes from the map's ordering, not
    // from insertion order. The expected order puts 'B' (0x42) before 'a' (0x61), and "a" before
    // "ab".
    for (auto it = expected.rbegin(); it != expected.rend(); ++it)
        map.emplace(*it, 0);
    std::vector<CFxString> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    EXPECT_EQ(keys, expected);
    // A key built from an OdString finds the entry that was stored from a wide literal.
    EXPECT_EQ(map.count(CFxString(OdString(L"ab"))), 1u);
}

TEST(CFxString, MixesWithOdStringAndLiterals)
{
    const CFxString host(L"Door");
    const OdString sdk(L"Door");
    EXPECT_TRUE(host == sdk);
    EXPECT_TRUE(sdk == host);
    EXPECT_TRUE(host == L"Door");
    EXPECT_TRUE(host == "Door");
    EXPECT_FALSE(host != sdk);
    EXPECT_FALSE(host == CFxString(L"door")); // exact, case-sensitive
    // OdString plus CFxString yields an OdString.
    const OdString joined = sdk + CFxString(L"1");
    EXPECT_EQ(joined, L"Door1");
    // CFxString plus OdString yields a CFxString.
    const CFxString hostJoined = host + sdk;
    EXPECT_EQ(hostJoined, L"DoorDoor");
    EXPECT_TRUE(CFxString().IsEmpty());
}
