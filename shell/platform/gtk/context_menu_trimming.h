#pragma once
// Which of the engine's context-menu items this program keeps. The window
// never opens a second window, so the items that open a link, image, frame,
// video or audio elsewhere go; so do the engine's items that save one to
// disk, whose downloads name no page behind them (gtk_save_items.h puts the
// program's own "Download Linked File" and "Save Image As" in their place);
// so does "Open Link", which would take the whole window away from the
// application to the link's page. "Inspect Element" goes in release builds.
// Everything else stays: editing, spelling, history, copying, media, input
// methods, and whatever a newer engine adds. Pure functions over the
// engine's action ids, so any thread may call them.

#include <webkit2/webkit2.h>

#include <string_view>
#include <vector>

namespace zarn::platform::gtk {

enum class InspectorInMenu { AsTheEngineOffers, Removed };

// One entry of a context menu as the engine gives it.
struct ContextMenuEntry {
    WebKitContextMenuAction action = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;
    bool separator = false;
};

bool is_unwanted_action(WebKitContextMenuAction action, InspectorInMenu inspector);

// For each entry, whether it stays: unwanted actions go, and so does every
// separator that the removals leave first, last or beside another one.
std::vector<bool> entries_to_keep(const std::vector<ContextMenuEntry>& entries, InspectorInMenu inspector);

// Whether a link to `uri` gets "Open Link in Browser": the schemes the
// desktop's opener handles (http, https, mailto, tel).
bool opens_in_browser(std::string_view uri);

}  // namespace zarn::platform::gtk
