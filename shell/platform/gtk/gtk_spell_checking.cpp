/*
 * Collects the names of the installed hunspell dictionaries, matches them to the user's locale and
 * hands the result to the WebKit context from a low-priority idle callback. The language list is
 * settled at once in enable_spell_checking and parked in a PendingLanguages, which apply_languages
 * reads later. The context owns that state, so its end also frees the list and cancels a callback
 * that has not run yet.
 */
#include "shell/platform/gtk/gtk_spell_checking.h"

#include <algorithm>
#include <string_view>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/spelling_languages.h"

namespace zarn::platform::gtk {
namespace {

constexpr std::string_view kDictionarySuffix = ".dic";

void add_dictionaries_in(const std::string& folder, std::vector<std::string>& names) {
    // A folder that is missing or cannot be read gives null and adds no names; the error is
    // dropped because most systems lack some of these folders.
    g_autoptr(GDir) dir = g_dir_open(folder.c_str(), 0, nullptr);
    if (!dir) return;
    while (const char* entry = g_dir_read_name(dir)) {
        const std::string_view file(entry);
        // The size test drops a file called just ".dic", whose name would be empty. "en_US.dic"
        // has 9 characters, less 4 for the suffix, which leaves "en_US".
        if (file.size() <= kDictionarySuffix.size() || !file.ends_with(kDictionarySuffix)) continue;
        const std::string name(file.substr(0, file.size() - kDictionarySuffix.size()));
        g_autofree char* affix = g_build_filename(folder.c_str(), (name + ".aff").c_str(), nullptr);
        if (g_file_test(affix, G_FILE_TEST_IS_REGULAR)) names.push_back(name);
    }
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

constexpr char kPendingKey[] = "zarn-spelling-languages";

// Loading the dictionaries takes the engine's checker about a tenth of a
// second on the main thread, so it waits until the loop has nothing else
// to do rather than hold up the first page.
struct PendingLanguages {
    // Held without a reference: the context owns this struct, and a reference back would keep both
    // alive for good.
    WebKitWebContext* context;
    std::vector<std::string> languages;
    guint source = 0;

    // A nonzero source means the callback is still queued; left there, it would run on freed
    // memory.
    ~PendingLanguages() {
        if (source != 0) g_source_remove(source);
    }
};

gboolean apply_languages(gpointer data) noexcept {
    auto* pending = static_cast<PendingLanguages*>(data);
    guarded("spell-checking languages", [pending] {
        // Cleared before anything below can throw, or the destructor would remove an id that GLib
        // has already dropped.
        pending->source = 0;  // the source ends with this call
        std::vector<const char*> list;
        for (const auto& language : pending->languages) list.push_back(language.c_str());
        // The engine reads up to a null pointer. The entries borrow from pending->languages, which
        // must stay unchanged during the call.
        list.push_back(nullptr);
        webkit_web_context_set_spell_checking_languages(pending->context, list.data());
        webkit_web_context_set_spell_checking_enabled(pending->context, TRUE);
        debug_log([pending] { return "spell-checking in " + joined(pending->languages); });
    });
    return G_SOURCE_REMOVE;
}

void free_pending(gpointer data) noexcept { delete static_cast<PendingLanguages*>(data); }

}  // namespace

std::vector<std::string> installed_hunspell_dictionaries() {
    std::vector<std::string> names;
    g_autofree char* user_folder = g_build_filename(g_get_user_config_dir(), "enchant", "hunspell", nullptr);
    add_dictionaries_in(user_folder, names);
    for (const char* const* data_dir = g_get_system_data_dirs(); *data_dir; ++data_dir) {
        g_autofree char* folder = g_build_filename(*data_dir, "hunspell", nullptr);
        add_dictionaries_in(folder, names);
    }
    // unique drops only neighbouring duplicates, so the sort has to come first. A name found in
    // both the user's and a system folder is then kept once.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void enable_spell_checking(WebKitWebContext* context) {
    std::vector<std::string> locale_names;
    for (const char* const* name = g_get_language_names(); *name; ++name) locale_names.emplace_back(*name);
    std::vector<std::string> languages = spelling_languages(locale_names, installed_hunspell_dictionaries());
    if (languages.empty()) {
        debug_log([&] { return "spell-checking off: no dictionary for " + joined(locale_names); });
        return;
    }
    // Kept with the context, which removes the source if it goes first.
    auto* pending = new PendingLanguages{context, std::move(languages)};
    pending->source = g_idle_add_full(G_PRIORITY_LOW, apply_languages, pending, nullptr);
    // Setting the key again frees the previous entry, so a second call for the same context
    // cancels the first one's callback if it is still waiting.
    g_object_set_data_full(G_OBJECT(context), kPendingKey, pending, free_pending);
}

}  // namespace zarn::platform::gtk
