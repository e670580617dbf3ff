/*
 * Turns each locale name, in order, into at most one dictionary name. The name is cut to its tag;
 * a tag with a territory is looked up as it stands, while a bare language goes through
 * dictionary_for_language unless a chosen entry already covers it. Lookups use a sorted copy, so
 * the order of `dictionaries` never affects the result.
 */
#include "shell/platform/gtk/spelling_languages.h"

#include <algorithm>
#include <string_view>

namespace zarn::platform::gtk {
namespace {

// "de_DE.UTF-8@euro" -> "de_DE".
std::string language_tag(std::string_view locale_name) {
    // With neither mark present the search gives npos, and substr keeps the whole name.
    return std::string(locale_name.substr(0, locale_name.find_first_of(".@")));
}

std::string_view language_of(std::string_view tag) { return tag.substr(0, tag.find('_')); }

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The dictionary a bare language takes: its own, else its first territory.
std::string dictionary_for_language(std::string_view language, const std::vector<std::string>& sorted_dictionaries) {
    if (contains(sorted_dictionaries, language)) return std::string(language);
    for (const auto& name : sorted_dictionaries) {
        // The "_" check keeps "fi" from matching "fil_PH"; the size check before it keeps the
        // index in range.
        if (name.size() > language.size() && name.compare(0, language.size(), language) == 0 &&
            name[language.size()] == '_')
            return name;
    }
    return {};
}

}  // namespace

std::vector<std::string> spelling_languages(const std::vector<std::string>& locale_names,
                                            const std::vector<std::string>& dictionaries) {
    std::vector<std::string> sorted = dictionaries;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> chosen;
    for (const auto& locale_name : locale_names) {
        const std::string tag = language_tag(locale_name);
        if (tag.empty() || tag == "C" || tag == "POSIX") continue;
        std::string dictionary;
        if (tag.find('_') != std::string::npos) {
            if (contains(sorted, tag)) dictionary = tag;
        } else {
            // After "de_DE" was chosen, a later "de" adds nothing, even if a plain "de" dictionary
            // is installed.
            const bool language_taken = std::any_of(
                chosen.begin(), chosen.end(), [&tag](const std::string& name) { return language_of(name) == tag; });
            if (!language_taken) dictionary = dictionary_for_language(tag, sorted);
        }
        // "de_DE.UTF-8" and "de_DE" give the same tag, hence the check for repeats.
        if (!dictionary.empty() && !contains(chosen, dictionary)) chosen.push_back(std::move(dictionary));
    }
    return chosen;
}

}  // namespace zarn::platform::gtk
