/*
 * Decides which menu entries survive without touching the menu itself. entries_to_keep asks
 * is_unwanted_action about each entry that is not a separator and returns flags that match the
 * input index for index. opens_in_browser is independent of both and judges a link only by the
 * text before its first colon.
 */
#include "shell/platform/gtk/context_menu_trimming.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace zarn::platform::gtk {

bool is_unwanted_action(WebKitContextMenuAction action, InspectorInMenu inspector) {
    switch (action) {
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK: return true;
        case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT: return inspector == InspectorInMenu::Removed;
        default: return false;
    }
}

std::vector<bool> entries_to_keep(const std::vector<ContextMenuEntry>& entries, InspectorInMenu inspector) {
    std::vector<bool> keep(entries.size(), false);
    // A separator is kept only once an item follows it; `pending` is the
    // last separator seen since the last kept item.
    std::size_t pending = entries.size();
    bool item_kept = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ContextMenuEntry& entry = entries[i];
        if (entry.separator) {
            // A separator ahead of the first kept item is ignored, and a later one replaces an
            // earlier, so a run leaves only its last.
            if (item_kept) pending = i;
            continue;
        }
        if (is_unwanted_action(entry.action, inspector)) continue;
        // entries.size() means no separator is waiting. Item, separator, unwanted, separator, item
        // gives true, false, false, true, true.
        if (pending != entries.size()) keep[pending] = true;
        pending = entries.size();
        keep[i] = true;
        item_kept = true;
    }
    // A separator still pending here has no kept item after it, so its flag stays false.
    return keep;
}

bool opens_in_browser(std::string_view uri) {
    const auto colon = uri.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(uri.substr(0, colon));
    // Schemes ignore case: "HTTPS:" matches "https". The unsigned char parameter keeps negative
    // char values out of std::tolower, where they are undefined.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 4> kSchemes = {"http", "https", "mailto", "tel"};
    return std::find(kSchemes.begin(), kSchemes.end(), scheme) != kSchemes.end();
}

}  // namespace zarn::platform::gtk
