// Window and web-view label globs: case-sensitive, whole-label matching.

#include <gtest/gtest.h>

#include "shell/glob/glob.h"

namespace {

using zarn::glob::Pattern;

struct Case {
    const char* pattern;
    const char* label;
    bool matches;
};

const Case kCases[] = {
    {"main", "main", true},
    {"main", "Main", false},
    {"main", "main2", false},
    {"main", "xmain", false},
    {"main", "", false},
    {"", "", true},
    {"", "main", false},
    {"*", "", true},
    {"*", "main", true},
    {"*", "any label at all", true},
    {"win-*", "win-42", true},
    {"win-*", "win-", true},
    {"win-*", "main", false},
    {"*-view", "side-view", true},
    {"*-view", "side-view-2", false},
    {"a*b*c", "aXbYbZc", true},
    {"a*b*c", "aXbYbZ", false},
    {"ma?n", "main", true},
    {"ma?n", "man", false},
    {"ma?n", "maiin", false},
    {"?", "\xC3\xA9", true},  // one code point of two bytes
    {"[mn]ain", "main", true},
    {"[mn]ain", "nain", true},
    {"[mn]ain", "rain", false},
    {"[!m]ain", "main", false},
    {"[!m]ain", "rain", true},
    {"[a-c]x", "bx", true},
    {"[a-c]x", "dx", false},
    {"[]]", "]", true},
    {"[a-]", "-", true},
    {"\\*", "*", true},
    {"\\*", "main", false},
    {"a\\?", "a?", true},
    {"a\\?", "ab", false},
    {"\\[main]", "[main]", true},
    {"[\\]]", "]", true},
};

TEST(GlobPattern, MatchesWholeLabelsCaseSensitively) {
    for (const Case& c : kCases) {
        const auto pattern = Pattern::compile(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern << ": " << pattern.error().message;
        EXPECT_EQ(pattern->matches(c.label), c.matches) << "\"" << c.pattern << "\" vs \"" << c.label << "\"";
    }
}

TEST(GlobPattern, KeepsItsText) {
    const auto pattern = Pattern::compile("win-*");
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->text(), "win-*");
}

TEST(GlobPattern, MalformedPatternsAreErrors) {
    for (const char* text : {"[ab", "[", "[!", "main\\", "[z-a]", "[a\\"}) {
        const auto pattern = Pattern::compile(text);
        EXPECT_FALSE(pattern) << text;
        if (!pattern) {
            EXPECT_NE(pattern.error().message.find("glob"), std::string::npos) << text;
        }
    }
}

TEST(GlobPattern, RepeatedStarsStillNeedTheTail) {
    const auto pattern = Pattern::compile("*a*a*a*a*a*a*a*a*a*a*a*b");
    ASSERT_TRUE(pattern);
    EXPECT_FALSE(pattern->matches(std::string(200, 'a')));
}

}  // namespace
