// The Hub protocol's line syntax, read leniently and written exactly.
#include <gtest/gtest.h>

#include "hub/hubline.h"

using korvel::hub::HubLine;
using korvel::hub::HubLineWriter;
using korvel::hub::ParseHubLine;

TEST(HubLine, ReadsCommandsValuesQuotesAndFlags) {
    const HubLine line = ParseHubLine("  pos pos=Wbbbe moves=\"9-13 22-18\"  go think  empty=\"\"\r");
    EXPECT_EQ(line.Command, "pos");
    ASSERT_EQ(line.Arguments.size(), 5u);
    EXPECT_EQ(line.Value("pos"), "Wbbbe");
    EXPECT_EQ(line.Value("moves"), "9-13 22-18");
    EXPECT_TRUE(line.Has("go"));
    EXPECT_FALSE(line.Value("go").has_value());  // a flag has no value
    EXPECT_EQ(line.Value("empty"), "");
    EXPECT_FALSE(line.Has("missing"));
}

TEST(HubLine, OddInputNeverFails) {
    // Blank, a lone command, an unclosed quote, blanks around '=', a stray '='.
    EXPECT_EQ(ParseHubLine("").Command, "");
    EXPECT_EQ(ParseHubLine("   \t").Command, "");
    EXPECT_TRUE(ParseHubLine("quit").Arguments.empty());
    EXPECT_EQ(ParseHubLine("info pv=\"9-13 22-18").Value("pv"), "9-13 22-18");
    EXPECT_EQ(ParseHubLine("level depth = 7").Value("depth"), "7");
    const HubLine stray = ParseHubLine("go = x think");
    EXPECT_EQ(stray.Command, "go");
    ASSERT_EQ(stray.Arguments.size(), 1u);
    EXPECT_TRUE(stray.Has("think"));
}

TEST(HubLine, WriterQuotesWhatAReaderWouldSplit) {
    const std::string text = HubLineWriter("id")
                                 .Add("name", "Korvel")
                                 .Add("author", "Korvel developers")
                                 .Add("blank", "")
                                 .Add("eq", "a=b")
                                 .Add("nodes", 12345)
                                 .Flag("wait")
                                 .Text();
    EXPECT_EQ(text, "id name=Korvel author=\"Korvel developers\" blank=\"\" eq=\"a=b\" nodes=12345 wait");
    const HubLine back = ParseHubLine(text);
    EXPECT_EQ(back.Value("author"), "Korvel developers");
    EXPECT_EQ(back.Value("eq"), "a=b");
}
