#include "shell/platform/gtk/gtk_context_menu.h"

#include <vector>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/context_menu_trimming.h"
#include "shell/platform/gtk/handle.h"

namespace zarn::platform::gtk {
namespace {

constexpr char kMenuKey[] = "zarn-context-menu";

// Release builds never offer the web inspector; ZARN_RELEASE_BUILD is the
// build's ZARN_RELEASE setting. Other builds show it where the engine does
// (when the window allows developer tools).
constexpr InspectorInMenu kInspectorInMenu =
    ZARN_RELEASE_BUILD ? InspectorInMenu::Removed : InspectorInMenu::AsTheEngineOffers;

// One view's menu state: the handler, and the action that every "Open Link
// in Browser" item of the view activates with its link's address.
struct ContextMenuState {
    OpenLinkHandler on_open_link;
    GObjectPtr<GSimpleAction> open_link;

    ~ContextMenuState() {
        // A menu still on screen may hold the action past the view.
        g_signal_handlers_disconnect_by_data(open_link.get(), this);
    }
};

// Takes the unwanted items out of `menu` and of its submenus.
void trim(WebKitContextMenu* menu) {
    std::vector<WebKitContextMenuItem*> items;
    std::vector<ContextMenuEntry> entries;
    for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
        items.push_back(item);
        entries.push_back({webkit_context_menu_item_get_stock_action(item),
                           static_cast<bool>(webkit_context_menu_item_is_separator(item))});
        if (WebKitContextMenu* submenu = webkit_context_menu_item_get_submenu(item)) trim(submenu);
    }
    const std::vector<bool> keep = entries_to_keep(entries, kInspectorInMenu);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!keep[i]) webkit_context_menu_remove(menu, items[i]);
    }
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                         gpointer data) noexcept {
    auto* state = static_cast<ContextMenuState*>(data);
    guarded("context menu", [&] {
        trim(menu);
        if (!state->on_open_link || !webkit_hit_test_result_context_is_link(hit)) return;
        const char* uri = webkit_hit_test_result_get_link_uri(hit);
        if (!uri || !opens_in_browser(uri)) return;
        webkit_context_menu_prepend(
            menu, webkit_context_menu_item_new_from_gaction(G_ACTION(state->open_link.get()), kOpenLinkInBrowserLabel,
                                                            g_variant_new_string(uri)));
    });
    return FALSE;  // the engine shows the menu
}

void on_open_link_activated(GSimpleAction*, GVariant* parameter, gpointer data) noexcept {
    auto* state = static_cast<ContextMenuState*>(data);
    guarded("open link in browser", [&] {
        if (parameter && g_variant_is_of_type(parameter, G_VARIANT_TYPE_STRING) && state->on_open_link)
            state->on_open_link(g_variant_get_string(parameter, nullptr));
    });
}

void free_state(gpointer data) noexcept { delete static_cast<ContextMenuState*>(data); }

}  // namespace

void install_context_menu(WebKitWebView* view, OpenLinkHandler on_open_link) {
    // Owned by the view and freed when it is finalized, after its signal
    // handlers are gone.
    auto* state = new ContextMenuState{std::move(on_open_link), GObjectPtr<GSimpleAction>::adopt(g_simple_action_new(
                                                                    "open-link-in-browser", G_VARIANT_TYPE_STRING))};
    g_signal_connect(state->open_link.get(), "activate", G_CALLBACK(on_open_link_activated), state);
    g_object_set_data_full(G_OBJECT(view), kMenuKey, state, free_state);
    g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), state);
}

}  // namespace zarn::platform::gtk
