#include "shell/platform/gtk/gtk_save_items.h"

#include <string_view>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/gtk_download_policy.h"
#include "shell/platform/gtk/handle.h"

namespace zarn::platform::gtk {
namespace {

constexpr char kSaveItemsKey[] = "zarn-save-items";

// One view's two actions; each item carries its address as the parameter.
struct SaveItems {
    WebKitWebView* view;  // owns this state, so outlives it
    GObjectPtr<GSimpleAction> download_link;
    GObjectPtr<GSimpleAction> save_image;

    ~SaveItems() {
        // A menu still on screen may hold the actions past the view.
        g_signal_handlers_disconnect_by_data(download_link.get(), this);
        g_signal_handlers_disconnect_by_data(save_image.get(), this);
    }
};

// Addresses whose content a download can fetch: not script, not the
// program's own pages, not local files.
bool is_saveable(std::string_view uri) {
    for (std::string_view scheme : {"http:", "https:", "blob:", "data:"}) {
        if (uri.size() >= scheme.size() && g_ascii_strncasecmp(uri.data(), scheme.data(), scheme.size()) == 0)
            return true;
    }
    return false;
}

// The position of the first item of `actions` in `menu`, or the end when
// it has none: the engine's own save items stood just before its copy
// items.
guint position_before(WebKitContextMenu* menu, std::initializer_list<WebKitContextMenuAction> actions) {
    guint position = 0;
    for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next, ++position) {
        const auto action = webkit_context_menu_item_get_stock_action(WEBKIT_CONTEXT_MENU_ITEM(node->data));
        for (auto wanted : actions) {
            if (action == wanted) return position;
        }
    }
    return webkit_context_menu_get_n_items(menu);
}

void insert_item(WebKitContextMenu* menu, GSimpleAction* action, const char* label, const char* uri, guint position) {
    webkit_context_menu_insert(
        menu, webkit_context_menu_item_new_from_gaction(G_ACTION(action), label, g_variant_new_string(uri)),
        static_cast<gint>(position));
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                         gpointer data) noexcept {
    auto* items = static_cast<SaveItems*>(data);
    guarded("context menu save items", [&] {
        const char* image =
            webkit_hit_test_result_context_is_image(hit) ? webkit_hit_test_result_get_image_uri(hit) : nullptr;
        if (image && is_saveable(image)) {
            insert_item(menu, items->save_image.get(), kSaveImageLabel, image,
                        position_before(menu, {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD,
                                               WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD}));
        }
        const char* link =
            webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
        if (link && is_saveable(link)) {
            insert_item(menu, items->download_link.get(), kDownloadLinkLabel, link,
                        position_before(menu, {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD}));
        }
    });
    return FALSE;  // the engine shows the menu
}

void on_save_activated(GSimpleAction*, GVariant* parameter, gpointer data) noexcept {
    auto* items = static_cast<SaveItems*>(data);
    guarded("context menu save", [&] {
        if (!parameter || !g_variant_is_of_type(parameter, G_VARIANT_TYPE_STRING)) return;
        const char* uri = g_variant_get_string(parameter, nullptr);
        debug_log([&] { return std::string("download chosen by the user: ") + uri; });
        auto download = GObjectPtr<WebKitDownload>::adopt(webkit_web_view_download_uri(items->view, uri));
        if (download) mark_chosen_by_user(download.get());
    });
}

void free_items(gpointer data) noexcept { delete static_cast<SaveItems*>(data); }

}  // namespace

void install_save_items(WebKitWebView* view) {
    auto* items = new SaveItems{
        view,
        GObjectPtr<GSimpleAction>::adopt(g_simple_action_new("download-linked-file", G_VARIANT_TYPE_STRING)),
        GObjectPtr<GSimpleAction>::adopt(g_simple_action_new("save-image-as", G_VARIANT_TYPE_STRING)),
    };
    g_signal_connect(items->download_link.get(), "activate", G_CALLBACK(on_save_activated), items);
    g_signal_connect(items->save_image.get(), "activate", G_CALLBACK(on_save_activated), items);
    // Owned by the view and freed when it is finalized, after its signal
    // handlers are gone.
    g_object_set_data_full(G_OBJECT(view), kSaveItemsKey, items, free_items);
    g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), items);
}

}  // namespace zarn::platform::gtk
