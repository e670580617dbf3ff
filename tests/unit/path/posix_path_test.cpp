// The path strings by POSIX rules, case by case: the edge cases page script
// hits first (empty, root, "//", climbing above the start, trailing
// slashes, dots in names, hidden files).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/app/paths/posix_path.h"

namespace zarn::app::paths {
namespace {

// Shared by the suites whose function takes just a path. Each case becomes a test of its own, so
// one failure does not hide the others.
struct OneArgCase {
    std::string path;
    std::string expected;
};

class Normalize : public ::testing::TestWithParam<OneArgCase> {};
TEST_P(Normalize, GivesTheShortestEquivalentPath) { EXPECT_EQ(normalize(GetParam().path), GetParam().expected); }
// In "a/../../b/" the first ".." cancels "a" and the second has nothing left to cancel, so it
// stays: "../b/". Under the root it is dropped instead, as "/.." gives "/". "..." is a plain name.
// The backslash does not separate, so "a\b" is one name that ".." removes whole, leaving "c" and
// not "a/c".
INSTANTIATE_TEST_SUITE_P(
    Cases, Normalize,
    ::testing::Values(OneArgCase{"", "."}, OneArgCase{".", "."}, OneArgCase{"./", "./"}, OneArgCase{"/", "/"},
                      OneArgCase{"//", "/"}, OneArgCase{"///a//b", "/a/b"}, OneArgCase{"//a", "/a"},
                      OneArgCase{"a/../..", ".."}, OneArgCase{"a/../../b/", "../b/"}, OneArgCase{"/..", "/"},
                      OneArgCase{"/../a/./b/..", "/a"}, OneArgCase{"a/..", "."}, OneArgCase{"a/../", "./"},
                      OneArgCase{"a/b/", "a/b/"}, OneArgCase{"a/./b/.", "a/b"}, OneArgCase{"../../x", "../../x"},
                      OneArgCase{"a/.../b", "a/.../b"}, OneArgCase{".hidden/..", "."}, OneArgCase{"a\\b/../c", "c"}));

class Dirname : public ::testing::TestWithParam<OneArgCase> {};
TEST_P(Dirname, GivesTheParent) { EXPECT_EQ(dirname(GetParam().path), GetParam().expected); }
// Trailing slashes are ignored before the last name is cut off, so "/a/b/" gives "/a" and not
// "/a/b". The slashes between the two parts go as well: "a//b" gives "a". A path with no parent
// part gives ".", and the root is its own parent.
INSTANTIATE_TEST_SUITE_P(Cases, Dirname,
                         ::testing::Values(OneArgCase{"", "."}, OneArgCase{"a", "."}, OneArgCase{"a/", "."},
                                           OneArgCase{"/", "/"}, OneArgCase{"//", "/"}, OneArgCase{"/a", "/"},
                                           OneArgCase{"//a", "/"}, OneArgCase{"/a/b", "/a"}, OneArgCase{"/a/b/", "/a"},
                                           OneArgCase{"a//b", "a"}, OneArgCase{"a/b.txt", "a"},
                                           OneArgCase{"../x", ".."}, OneArgCase{".hidden", "."}));

class Extname : public ::testing::TestWithParam<OneArgCase> {};
TEST_P(Extname, GivesTheLastNamesExtension) { EXPECT_EQ(extname(GetParam().path), GetParam().expected); }
// The extension starts at the last dot of the last name, unless that dot opens the name: ".hidden"
// has none, ".hidden.txt" has ".txt". A final dot counts, so "a." gives ".". The dot in
// "dir.d/file" belongs to a folder and is not looked at.
INSTANTIATE_TEST_SUITE_P(Cases, Extname,
                         ::testing::Values(OneArgCase{"", ""}, OneArgCase{"a", ""}, OneArgCase{"a.txt", ".txt"},
                                           OneArgCase{"a.tar.gz", ".gz"}, OneArgCase{"a.", "."},
                                           OneArgCase{".hidden", ""}, OneArgCase{".hidden.txt", ".txt"},
                                           OneArgCase{".", ""}, OneArgCase{"..", ""}, OneArgCase{"a..", "."},
                                           OneArgCase{"dir.d/file", ""}, OneArgCase{"dir/a.md/", ".md"},
                                           OneArgCase{"/", ""}));

// An empty ext stands for no extension to remove.
struct BasenameCase {
    std::string path;
    std::string ext;
    std::string expected;
};

class Basename : public ::testing::TestWithParam<BasenameCase> {};
TEST_P(Basename, GivesTheLastName) { EXPECT_EQ(basename(GetParam().path, GetParam().ext), GetParam().expected); }
// The ext is compared as plain text at the end of the name, with or without a dot: "txt" turns
// "b.txt" into "b.", and ".tar.gz" goes in one piece. A name equal to the ext is kept whole, so
// ".txt" does not become empty. Trailing slashes are taken off first.
INSTANTIATE_TEST_SUITE_P(
    Cases, Basename,
    ::testing::Values(BasenameCase{"", "", ""}, BasenameCase{"/", "", ""}, BasenameCase{"//", "", ""},
                      BasenameCase{"a", "", "a"}, BasenameCase{"/a/b", "", "b"}, BasenameCase{"/a/b//", "", "b"},
                      BasenameCase{"a/.hidden", "", ".hidden"}, BasenameCase{"a/b.txt", ".txt", "b"},
                      BasenameCase{"a/b.txt", "txt", "b."}, BasenameCase{"a/b.txt", ".md", "b.txt"},
                      BasenameCase{"a/.txt", ".txt", ".txt"}, BasenameCase{"a/b.txt/", ".txt", "b"},
                      BasenameCase{"a.tar.gz", ".tar.gz", "a"}));

TEST(IsAbsolute, OnlyALeadingSlashMakesAPathAbsolute) {
    EXPECT_TRUE(is_absolute("/"));
    EXPECT_TRUE(is_absolute("//a"));
    EXPECT_FALSE(is_absolute(""));
    EXPECT_FALSE(is_absolute("a/b"));
    EXPECT_FALSE(is_absolute("./a"));
    // The tilde is a shell shorthand and a plain character here, so this path is relative.
    EXPECT_FALSE(is_absolute("~/a"));
}

struct PartsCase {
    std::vector<std::string> parts;
    std::string expected;
};

class Join : public ::testing::TestWithParam<PartsCase> {};
TEST_P(Join, JoinsTheNonEmptyPartsAndNormalizes) { EXPECT_EQ(join(GetParam().parts), GetParam().expected); }
// An empty part is skipped and adds no slash, and with nothing left the answer is ".". A later
// part with a leading slash does not start over: "/a" and "/b" give "/a/b", where resolve would
// give "/b".
INSTANTIATE_TEST_SUITE_P(Cases, Join,
                         ::testing::Values(PartsCase{{}, "."}, PartsCase{{""}, "."}, PartsCase{{"", ""}, "."},
                                           PartsCase{{"a", "b"}, "a/b"}, PartsCase{{"/a", "/b"}, "/a/b"},
                                           PartsCase{{"a", "", "b/"}, "a/b/"}, PartsCase{{"a", ".."}, "."},
                                           PartsCase{{"a", "../.."}, ".."}, PartsCase{{"/", "..", "x"}, "/x"},
                                           PartsCase{{"a/", "/b"}, "a/b"}, PartsCase{{"a.b", ".c"}, "a.b/.c"}));

class Resolve : public ::testing::TestWithParam<PartsCase> {};
TEST_P(Resolve, WorksBackToTheLastAbsolutePartOrTheCurrentDirectory) {
    // The current directory is passed in as a fixed string, so the answers do not depend on where
    // the tests run.
    EXPECT_EQ(resolve(GetParam().parts, "/home/u/work"), GetParam().expected);
}
// For {"a", "/b/", ""} the empty part is skipped, "/b/" is absolute and ends the search, and "a"
// is never used; the trailing slash goes, giving "/b". Five climbs from a directory three levels
// deep stop at "/".
INSTANTIATE_TEST_SUITE_P(Cases, Resolve,
                         ::testing::Values(PartsCase{{}, "/home/u/work"}, PartsCase{{""}, "/home/u/work"},
                                           PartsCase{{"a"}, "/home/u/work/a"}, PartsCase{{"a/"}, "/home/u/work/a"},
                                           PartsCase{{".."}, "/home/u"}, PartsCase{{"../../../../.."}, "/"},
                                           PartsCase{{"/x", "y"}, "/x/y"}, PartsCase{{"/x", "/y", "z"}, "/y/z"},
                                           PartsCase{{"a", "/b/", ""}, "/b"}, PartsCase{{"//"}, "/"}));

TEST(StaysInside, RefusesPathsThatClimbOutOrAreAbsolute) {
    // What counts is whether the path goes above its start at some point. "a/.." ends exactly at
    // the start and is still inside, while "a/../../b" goes one level above it.
    for (const char* inside : {"", ".", "a", "a/b/..", "a/../b", "./x.json", "..a", "a/.."})
        EXPECT_TRUE(stays_inside(inside)) << inside;
    for (const char* outside : {"..", "../", "../a", "a/../..", "a/../../b", "/a", "//"})
        EXPECT_FALSE(stays_inside(outside)) << outside;
}

// Every path of up to six characters from "a", "." and "/": enough to mix
// names, dot names, "..", repeated and trailing slashes in every order.
std::vector<std::string> all_short_paths() {
    // The empty path is the seed that the longer ones grow from, and it is a case itself.
    std::vector<std::string> paths = {""};
    // Each round extends the paths of the previous length by one character, so six rounds give 1 +
    // 3 + 9 + 27 + 81 + 243 + 729 = 1093 paths.
    for (std::size_t start = 0, length = 0; length < 6; ++length) {
        // The end is fixed before the round adds to the list; otherwise the loop would go on to
        // the paths it has just made and never finish.
        std::size_t end = paths.size();
        for (std::size_t i = start; i < end; ++i)
            for (char c : {'a', '.', '/'}) paths.push_back(paths[i] + c);
        // The next round starts at the paths this one added, so no path is extended twice.
        start = end;
    }
    return paths;
}

TEST(PathRules, HoldForEveryShortPath) {
    for (const auto& path : all_short_paths()) {
        const std::string normal = normalize(path);
        // Normalizing a second time must change nothing, or the result was not yet in its shortest
        // form.
        EXPECT_EQ(normalize(normal), normal) << path;
        EXPECT_EQ(normal.find("//"), std::string::npos) << path;
        // Dropping names must not turn a relative path into an absolute one, or the other way
        // round.
        EXPECT_EQ(is_absolute(normal), is_absolute(path)) << path;

        const std::string resolved = resolve({path}, "/w/x");
        EXPECT_TRUE(is_absolute(resolved)) << path;
        // The result is already in normal form and has no trailing slash, save for the root
        // itself.
        EXPECT_EQ(resolved, normalize_without_trailing_slash(resolved)) << path;

        // A path is inside its base exactly when joining it to a base deeper
        // than it can climb keeps that base.
        if (!is_absolute(path)) {
            // Six characters hold at most two climbs, as in "../../", so a base six levels deep
            // never reaches the root, where further climbs would vanish unseen.
            const std::string joined = join({"/b1/b2/b3/b4/b5/b6", path});
            // The bare base is the answer for paths such as "." and "a/.."; the slash at the end
            // of the prefix makes the match stop at a whole name.
            const bool kept = joined == "/b1/b2/b3/b4/b5/b6" || joined.starts_with("/b1/b2/b3/b4/b5/b6/");
            EXPECT_EQ(stays_inside(path), kept) << path;
        }

        // The parent and the last name put back together give the path.
        const std::string name = basename(path);
        // The empty path and those made of slashes alone have no last name to put back.
        if (!name.empty()) {
            // basename and dirname both ignore trailing slashes, so the expected path must lose
            // its own: "a/" splits into "." and "a", which join to "a".
            EXPECT_EQ(normalize(join({dirname(path), name})), normalize_without_trailing_slash(path)) << path;
            EXPECT_TRUE(name.ends_with(extname(path))) << path;
        }
    }
}

}  // namespace
}  // namespace zarn::app::paths
