// URL pattern behaviour beyond the public conformance data: the regular
// expression dialect of custom groups, group values, how test() and exec()
// treat unusable input, and how ill-formed UTF-8 is matched.

#include <gtest/gtest.h>

#include "shell/url/url.h"
#include "shell/urlpattern/url_pattern.h"

namespace {

using zarn::urlpattern::Init;
using zarn::urlpattern::Input;
using zarn::urlpattern::Options;
using zarn::urlpattern::UrlPattern;

// Compiles a pattern that constrains the pathname alone, since every other field of the Init is
// left unset. The Result is handed back unchecked, so each caller asserts it before dereferencing;
// the regexp test relies on that to print the compile error next to the expression that caused it.
zarn::Result<UrlPattern> pathname_pattern(const char* pathname) {
    Init init;
    init.pathname = pathname;
    return UrlPattern::compile(init);
}

// Builds the matching input as a dictionary with only a pathname. The second field, the base
// address, has to stay nullopt, because a dictionary together with a base is an error rather than
// a mismatch.
Input pathname_input(const char* pathname) {
    Init init;
    init.pathname = pathname;
    return Input{init, std::nullopt};
}

// One custom group tried on one pathname. The matches field covers only the final yes or no; a
// pattern that does not compile, or an input that test() refuses, fails the case by itself.
struct RegexpCase {
    const char* pattern;
    const char* pathname;
    bool matches;
};

TEST(UrlPattern, CustomGroupsUseScriptRegexpSyntax) {
    // The less common syntax at work: [\d&&[0-4]] is an intersection, so 3 passes and 7, a digit
    // outside 0-4, does not. [[a-z]--[aeiou]] is a subtraction that leaves b and removes e.
    // \q{ab|c} offers whole strings, so a alone is not enough. The lookahead in (a(?=b))b consumes
    // nothing, which leaves the b for the literal after the group. In (a$|ab) the first branch
    // fails on /ab because b still follows, and the second must then be tried.
    const RegexpCase cases[] = {
        {"/(\\d+)", "/2024", true},
        {"/(\\d+)", "/20x4", false},
        {"/(\\w+)", "/a_1", true},
        {"/(\\w+)", "/a-1", false},
        {"/([\\d&&[0-4]])", "/3", true},
        {"/([\\d&&[0-4]])", "/7", false},
        {"/([[a-z]--[aeiou]])", "/b", true},
        {"/([[a-z]--[aeiou]])", "/e", false},
        {"/([\\q{ab|c}])", "/ab", true},
        {"/([\\q{ab|c}])", "/c", true},
        {"/([\\q{ab|c}])", "/a", false},
        {"/(\\p{Lu})", "/Q", true},
        {"/(\\p{Lu})", "/q", false},
        {"/((?<year>\\d{4})-\\k<year>)", "/1999-1999", true},
        {"/((?<year>\\d{4})-\\k<year>)", "/1999-2000", false},
        {"/(a(?=b))b", "/ab", true},
        {"/(a$|ab)", "/ab", true},
    };
    for (const RegexpCase& c : cases) {
        const auto pattern = pathname_pattern(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern << ": " << pattern.error().message;
        // Two layers: the Result says whether the input could be used, the bool inside whether it
        // matched. Without the assertion an error would be dereferenced as if it were an answer.
        const auto tested = pattern->test(pathname_input(c.pathname));
        ASSERT_TRUE(tested) << c.pattern;
        EXPECT_EQ(*tested, c.matches) << c.pattern << " vs " << c.pathname;
    }
}

TEST(UrlPattern, ExpressionsInvalidForScriptsAreErrors) {
    // Each entry must already fail in compile(), before there is any input. Among them, {2,1} has
    // its minimum above its maximum, [z-a] runs backwards, \2 and \k<nope> refer to groups that do
    // not exist, (?=a)* repeats a lookahead, and [^\q{ab}] negates a class that holds a string of
    // more than one character.
    for (const char* pathname : {"/(\\m)", "/([(])", "/(a{2,1})", "/(a**)", "/(\\2)", "/((?=a)*)", "/([z-a])",
                                 "/(\\p{letter})", "/([^\\q{ab}])", "/(\\k<nope>)", "/(?<x>a)(?<x>b)"}) {
        Init init;
        init.pathname = pathname;
        const auto pattern = UrlPattern::compile(init);
        EXPECT_FALSE(pattern) << pathname;
    }
}

TEST(UrlPattern, IgnoreCaseAppliesToPathSearchAndHash) {
    const char* const text = "https://app.zarn.to/Feed/:id/x?Sort=new#Top";
    const auto pattern = UrlPattern::compile(text, std::nullopt, Options{.ignore_case = true});
    ASSERT_TRUE(pattern);
    EXPECT_TRUE(pattern->matches("https://app.zarn.to/feed/42/X?sort=NEW#top"));
    // Apart from the host's case and the port, this is the address accepted just above. Parsing
    // lowercases the host, so the port 444 is what must cause the mismatch: ignore_case does not
    // loosen the other components.
    EXPECT_FALSE(pattern->matches("https://APP.zarn.to:444/feed/42/X?sort=NEW#top"));
    const auto exact = UrlPattern::compile(text);
    ASSERT_TRUE(exact);
    // Only the F of Feed differs from the address that matches below, so this pair shows that case
    // counts when the option is not given.
    EXPECT_FALSE(exact->matches("https://app.zarn.to/feed/42/x?Sort=new#Top"));
    EXPECT_TRUE(exact->matches("https://app.zarn.to/Feed/42/x?Sort=new#Top"));
}

TEST(UrlPattern, GroupsComeInPatternOrderAndUnsetOnesHaveNoValue) {
    // The slash before an optional group belongs to that group, so /feed matches with neither a
    // second nor a third segment. The unnamed group is third in order but is called "0", as the
    // named groups do not use up numbers.
    const auto pattern = pathname_pattern("/:section/:id?/(.*)?");
    ASSERT_TRUE(pattern);
    const auto result = pattern->exec(pathname_input("/feed"));
    ASSERT_TRUE(result);
    ASSERT_TRUE(*result);
    const auto& groups = (*result)->pathname.groups;
    ASSERT_EQ(groups.size(), 3U);
    EXPECT_EQ(groups[0].first, "section");
    EXPECT_EQ(groups[0].second, "feed");
    EXPECT_EQ(groups[1].first, "id");
    // Unset is distinct from empty: a group that took no part in the match holds no value at all,
    // not an empty string.
    EXPECT_FALSE(groups[1].second);
    EXPECT_EQ(groups[2].first, "0");
    EXPECT_FALSE(groups[2].second);
}

TEST(UrlPattern, AnOptionalGroupThatWouldMatchNothingStaysUnset) {
    // The first group is greedy and takes all of /feed, so the second could only match the empty
    // string at the end. Script regular expressions discard an optional round that consumes
    // nothing, and an engine that kept it would report an empty string here instead of no value.
    const auto pattern = pathname_pattern("(.*)(.*)?");
    ASSERT_TRUE(pattern);
    const auto result = pattern->exec(pathname_input("/feed"));
    ASSERT_TRUE(result && *result);
    const auto& groups = (*result)->pathname.groups;
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(groups[0].second, "/feed");
    EXPECT_FALSE(groups[1].second);
}

TEST(UrlPattern, UnusableInputIsNoMatchButADictionaryWithABaseIsAnError) {
    const auto pattern = UrlPattern::compile("https://app.zarn.to/*");
    ASSERT_TRUE(pattern);
    // The dereference matters: test() must succeed and hold false. The bracket of the IPv6 host is
    // never closed, so the address does not parse.
    EXPECT_FALSE(*pattern->test(Input{std::string("https://[::1"), std::nullopt}));
    EXPECT_FALSE(*pattern->test(Input{std::string("/feed"), std::string("not a base")}));
    EXPECT_TRUE(*pattern->test(Input{std::string("/feed"), std::string("https://app.zarn.to/x")}));
    // No dereference here, because the Result itself must be an error. Adding one would turn the
    // check into a different one.
    EXPECT_FALSE(pattern->test(Input{Init{}, std::string("https://app.zarn.to/")}));
    EXPECT_FALSE(pattern->exec(Input{Init{}, std::string("https://app.zarn.to/")}));
    // 99999 is above the highest port, 65535, so the address does not parse, and matches() answers
    // that with a plain false.
    EXPECT_FALSE(pattern->matches("https://app.zarn.to:99999/"));
}

TEST(UrlPattern, RunawayBacktrackingEndsWithoutAMatch) {
    // A run of a's can be split into a and aa in many ways: three for aaa, over 17 trillion for
    // the 64 used below. The input ends in c where the pattern wants b, so every split fails, and
    // an engine without a bound would go on trying them.
    const auto pattern = pathname_pattern("/((?:a|aa)+)b");
    ASSERT_TRUE(pattern);
    const std::string pathname = "/" + std::string(64, 'a') + "c";
    const auto tested = pattern->test(pathname_input(pathname.c_str()));
    // Either an error or a plain false is accepted; what matters is that the call returns and does
    // not claim a match.
    EXPECT_FALSE(tested && *tested);
    EXPECT_FALSE(pattern->matches("https://example.com" + pathname));
}

TEST(UrlPattern, ExecEchoesItsInputs) {
    const auto pattern = UrlPattern::compile("https://app.zarn.to/*");
    ASSERT_TRUE(pattern);
    const auto result = pattern->exec(Input{std::string("feed"), std::string("https://app.zarn.to/")});
    ASSERT_TRUE(result && *result);
    ASSERT_EQ((*result)->inputs.size(), 2U);
    // The inputs come back as they were given, unresolved, while the component result further down
    // holds the pathname after "feed" has been resolved against the base: /feed.
    EXPECT_EQ(std::get<std::string>((*result)->inputs[0]), "feed");
    EXPECT_EQ(std::get<std::string>((*result)->inputs[1]), "https://app.zarn.to/");
    EXPECT_EQ((*result)->pathname.input, "/feed");
}

struct IllFormedCase {
    const char* pattern;
    const char* address;
    bool matches;
};

// Ill-formed UTF-8 in an address or a pattern reads as U+FFFD, one per
// maximal ill-formed subsequence, whichever way the address is tested.
TEST(UrlPattern, TestAndBothMatchesAgreeOnIllFormedUtf8) {
    // %EF%BF%BD is U+FFFD in percent-encoded UTF-8, so counting it in a pattern counts the
    // replacements. E2 82 and F0 9F 98 are cut-off but valid beginnings and give one each. In F0
    // 80 80 the second byte may not follow F0, and ED A0 80 would encode a surrogate, so every
    // byte there stands alone and gives three.
    const IllFormedCase cases[] = {
        {"https://a.test/%EF%BF%BD", "https://a.test/\xE2\x82", true},
        {"https://a.test/%EF%BF%BD%EF%BF%BD", "https://a.test/\xE2\x82", false},
        {"https://a.test/%EF%BF%BD/x", "https://a.test/\xF0\x9F\x98/x", true},
        {"https://a.test/%EF%BF%BD", "https://a.test/\xF0\x80\x80", false},
        {"https://a.test/%EF%BF%BD%EF%BF%BD%EF%BF%BD", "https://a.test/\xF0\x80\x80", true},
        {"https://a.test/%EF%BF%BD%EF%BF%BD%EF%BF%BD", "https://a.test/\xED\xA0\x80", true},
        {"https://a.test/x?q=%EF%BF%BD", "https://a.test/x?q=\xC3", true},
        {"https://a.test/\xE2\x82", "https://a.test/%EF%BF%BD", true},
        {"https://a.test/\xE2\x82", "https://a.test/\xE2\x82", true},
    };
    for (const IllFormedCase& c : cases) {
        const auto pattern = UrlPattern::compile(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern << ": " << pattern.error().message;
        const auto tested = pattern->test(Input{std::string(c.address), std::nullopt});
        ASSERT_TRUE(tested) << c.pattern;
        EXPECT_EQ(*tested, c.matches) << c.pattern << " vs " << c.address;
        EXPECT_EQ(pattern->matches(c.address), c.matches) << c.pattern << " vs " << c.address;
        // The third route parses the address first and matches the result. Ill-formed bytes must
        // not make the parse fail, or this route would disagree with the two above.
        const auto parsed = zarn::url::parse(c.address);
        ASSERT_TRUE(parsed) << c.address;
        EXPECT_EQ(pattern->matches(*parsed), c.matches) << c.pattern << " vs " << c.address;
    }
}

}  // namespace
