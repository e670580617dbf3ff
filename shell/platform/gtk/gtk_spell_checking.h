#pragma once
// Spell-checking of the web views' editable fields (inputs, text areas,
// editable content) in the languages of the user's locale, with the
// system's hunspell dictionaries through the engine's own checker. The
// engine then marks misspelled words and puts its suggestions at the top of
// their context menu. Without a dictionary for any of the locale's
// languages, spell-checking stays off; nothing here fails.
//
// Main-thread only.

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace zarn::platform::gtk {

// The hunspell dictionaries installed where the engine's checker looks
// for them: "hunspell" under the user's enchant configuration folder and
// under each system data folder (/usr/share/hunspell). A dictionary is a
// "<name>.dic" with its "<name>.aff"; the result holds each name once.
std::vector<std::string> installed_hunspell_dictionaries();

// Turns spell-checking on for every view of `context` in the locale's
// languages that have a dictionary, or leaves it off; says which in the
// debug log. The choice is made now; the engine loads the dictionaries
// once the main loop is idle.
void enable_spell_checking(WebKitWebContext* context);

}  // namespace zarn::platform::gtk
