// Player names between the program's UTF-8 and the game files' Windows-1251.
#include <gtest/gtest.h>

#include "notation/codepage.h"

using namespace korvel;

TEST(CodePage, NamesGoToWindows1251WithAQuestionMarkForWhatItLacks) {
    struct Case {
        const char* utf8;
        const char* bytes;
    };
    for (const Case& c :
         {Case{"Юзер", "\xDE\xE7\xE5\xF0"}, Case{"Ёё №", "\xA8\xB8 \xB9"}, Case{"Łukasz ☺ 😀", "?ukasz ? ?"},
          Case{"a\xFF"
               "b",
               "a?b"},
          Case{"", ""}})
        EXPECT_EQ(Utf8ToWindows1251(c.utf8), c.bytes) << c.utf8;
}

TEST(CodePage, EveryByteReadsBackAsOneCharacter) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string text = Windows1251ToUtf8(all);
    std::string back = Utf8ToWindows1251(text);
    // 0x98 is unassigned: it reads as U+FFFD and goes back as "?".
    ASSERT_EQ(back.size(), all.size());
    EXPECT_EQ(back[0x97], '?');
    back[0x97] = all[0x97];
    EXPECT_EQ(back, all);
    EXPECT_EQ(Windows1251ToUtf8("\xDE\xE7\xE5\xF0"), "Юзер");
}
