#pragma once
// Which languages the web views check spelling in: those of the user's
// locale that have a dictionary installed, in the locale's order. Pure, so
// any thread may call it.
//
// `locale_names` are the locale's names, most preferred first, as GLib
// lists them (g_get_language_names: "de_DE.UTF-8", "de_DE", "de.UTF-8",
// "de", "C"); a codeset or modifier is ignored, "C" and "POSIX" name no
// language. `dictionaries` are the names of the installed dictionaries
// ("en_US", "de_DE", "de"). A name with a territory needs that very
// dictionary; a bare language takes its own dictionary, else the first of
// its territories (by name), unless one of its territories was already
// taken. The result names dictionaries, each once; empty when the locale
// has none, which turns spell-checking off.

#include <string>
#include <vector>

namespace zarn::platform::gtk {

std::vector<std::string> spelling_languages(const std::vector<std::string>& locale_names,
                                            const std::vector<std::string>& dictionaries);

}  // namespace zarn::platform::gtk
