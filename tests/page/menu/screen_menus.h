#pragma once
// What GTK has on screen in this process, read from its widget tree: the
// open context menu, and the labels of a window's menu bar. The test uses
// it to wait for a menu before it types, and to see what a bar shows.
// Main-thread only.

#include <functional>
#include <string>
#include <vector>

namespace zarn::pagetest {

// True while a context menu is mapped on screen.
bool context_menu_on_screen();

// Calls `then` on the main thread once a context menu is on screen, or with
// false after `limit_ms`. Returns at once.
void when_context_menu_shows(unsigned limit_ms, std::function<void(bool shown)> then);

// Types `keys` (xdotool key names) into the display without waiting for it.
bool type_keys_async(const std::vector<std::string>& keys, std::string& error);

// The menu bar labels of the first application window: its submenus' titles
// and, after each title, its items' labels as "title/label".
std::vector<std::string> menu_bar_labels();

}  // namespace zarn::pagetest
