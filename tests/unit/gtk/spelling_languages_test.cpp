// The languages the web views check spelling in: the locale's languages,
// in its order, that have a dictionary installed; none (spell-checking off)
// when no dictionary fits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/platform/gtk/spelling_languages.h"

namespace zarn::platform::gtk {
namespace {

using Names = std::vector<std::string>;

// What GLib lists for a locale such as LANG=de_DE.UTF-8.
Names glib_names(const std::string& language, const std::string& territory) {
    // For "de" and "DE" this gives de_DE.UTF-8, de_DE, de.UTF-8, de and C, from the most to the
    // least specific.
    const std::string tag = language + "_" + territory;
    return {tag + ".UTF-8", tag, language + ".UTF-8", language, "C"};
}

TEST(SpellingLanguages, FollowTheLocaleAndTheInstalledDictionaries) {
    struct Case {
        const char* what;
        Names locale;
        Names dictionaries;
        Names expected;
    };
    auto german_then_english = glib_names("de", "DE");
    // Without the first "C" the list holds four German names, then the five English ones with the
    // only "C" at the end.
    german_then_english.pop_back();  // LANGUAGE=de_DE:en_US lists both before "C"
    for (const auto& name : glib_names("en", "US")) german_then_english.push_back(name);
    // Within one language the exact territory wins, then the bare language, then the first
    // territory by name: de_AT with de_DE and de_CH installed gives de_CH, although it is listed
    // second. Each language yields one dictionary, so en_GB leaves en_AU and en_US out. Languages
    // are compared whole, so "e" matches neither en_US nor es, and ".UTF-8" has no language left
    // once its encoding is cut off.
    const std::vector<Case> cases = {
        {"the locale's own dictionary", glib_names("en", "US"), {"en_US"}, {"en_US"}},
        {"another territory's dictionary of the language", glib_names("en", "GB"), {"en_US"}, {"en_US"}},
        {"the territory's dictionary over the others", glib_names("en", "GB"), {"en_AU", "en_GB", "en_US"}, {"en_GB"}},
        {"the first territory by name when the locale's is missing",
         glib_names("de", "AT"),
         {"de_DE", "de_CH"},
         {"de_CH"}},
        {"a dictionary named after the bare language", glib_names("de", "AT"), {"de", "de_DE"}, {"de"}},
        {"a dictionary of the language for a bare locale", {"de", "C"}, {"de_DE"}, {"de_DE"}},
        {"no dictionary for the locale: off", glib_names("de", "DE"), {"en_US", "fr_FR"}, {}},
        {"no dictionary at all: off", glib_names("en", "US"), {}, {}},
        {"the C locale: off", {"C"}, {"en_US"}, {}},
        {"POSIX: off", {"POSIX", "C"}, {"en_US"}, {}},
        {"a modifier is ignored", {"ca_ES@valencia", "ca_ES", "ca@valencia", "ca", "C"}, {"ca_ES"}, {"ca_ES"}},
        {"several languages in the locale's order", german_then_english, {"en_US", "de_DE"}, {"de_DE", "en_US"}},
        {"a language prefix is no match", glib_names("e", "US"), {"en_US", "es"}, {}},
        {"empty names are skipped", {"", ".UTF-8", "en_US"}, {"en_US"}, {"en_US"}},
    };
    // The comparison includes the order: the row with two languages expects de_DE first, as in the
    // locale, although en_US comes first among the dictionaries.
    for (const auto& c : cases) EXPECT_EQ(spelling_languages(c.locale, c.dictionaries), c.expected) << c.what;
}

}  // namespace
}  // namespace zarn::platform::gtk
