/*
 * Answers questions about menus by walking the process's toplevel GTK windows and inspecting the
 * widgets inside them. A context menu is told from a menu bar's menu by the widget it is attached
 * to, and waiting for one is a repeated main-loop timer that runs the same check. Bar labels come
 * from a depth-first search for the bar, followed by one level of its submenus. Keys are sent by a
 * separate xdotool process, so the main loop stays free to handle them.
 */
#include "tests/page/menu/screen_menus.h"

#include <gtk/gtk.h>

#include <memory>

namespace zarn::pagetest {
namespace {

// Calls `visit` on each toplevel until it returns true. The early exit is a break, not a return,
// so the list is still freed; the widgets in it are not owned here.
template <class Visit>
void each_toplevel(Visit&& visit) {
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* node = toplevels; node; node = node->next) {
        if (visit(GTK_WIDGET(node->data))) break;
    }
    g_list_free(toplevels);
}

GtkWidget* find_menu_bar(GtkWidget* widget) {
    if (GTK_IS_MENU_BAR(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* node = children; node && !found; node = node->next) found = find_menu_bar(GTK_WIDGET(node->data));
    g_list_free(children);
    return found;
}

std::string item_label(GtkWidget* item) {
    const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
    return label ? label : "";
}

struct Waiting {
    gint64 deadline;
    std::function<void(bool)> then;
};

// Timer callback: keeps polling while no menu shows and time remains. The menu is checked before
// the clock, so one that appears by the last poll still counts as shown.
gboolean poll_for_menu(gpointer data) {
    auto* waiting = static_cast<Waiting*>(data);
    const bool shown = context_menu_on_screen();
    if (!shown && g_get_monotonic_time() < waiting->deadline) return G_SOURCE_CONTINUE;
    // Taking ownership frees the request after `then` has run; G_SOURCE_REMOVE then stops the
    // timer from firing again with the freed pointer.
    std::unique_ptr<Waiting> done(waiting);
    done->then(shown);
    return G_SOURCE_REMOVE;
}

}  // namespace

bool context_menu_on_screen() {
    bool shown = false;
    each_toplevel([&](GtkWidget* top) {
        GtkWidget* child = GTK_IS_BIN(top) ? gtk_bin_get_child(GTK_BIN(top)) : nullptr;
        // GTK wraps an open menu in its own toplevel, so the menu is that window's child. Menus
        // attached to a bar or a menu item are dropdowns or submenus and do not count; an
        // unattached menu does.
        shown = child && GTK_IS_MENU(child) && gtk_widget_get_mapped(top) &&
                !GTK_IS_MENU_BAR(gtk_menu_get_attach_widget(GTK_MENU(child))) &&
                !GTK_IS_MENU_ITEM(gtk_menu_get_attach_widget(GTK_MENU(child)));
        return shown;
    });
    return shown;
}

void when_context_menu_shows(unsigned limit_ms, std::function<void(bool shown)> then) {
    // The monotonic clock counts microseconds: a limit of 500 ms puts the deadline 500000 ahead.
    // The first check comes about 20 ms later, even with a limit of 0.
    auto* waiting = new Waiting{g_get_monotonic_time() + static_cast<gint64>(limit_ms) * 1000, std::move(then)};
    g_timeout_add(20, poll_for_menu, waiting);
}

bool type_keys_async(const std::vector<std::string>& keys, std::string& error) {
    std::vector<std::string> words = {"xdotool", "key", "--delay", "60"};
    words.insert(words.end(), keys.begin(), keys.end());
    // These pointers refer into `words`, which must be complete by now: adding a word later could
    // move the strings.
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    GError* failure = nullptr;
    // Success means only that the process was launched, not that any key arrived.
    const gboolean started =
        g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &failure);
    if (!started) {
        error = failure ? failure->message : "xdotool did not start";
        g_clear_error(&failure);
    }
    return started;
}

std::vector<std::string> menu_bar_labels() {
    std::vector<std::string> labels;
    each_toplevel([&](GtkWidget* top) {
        if (!GTK_IS_APPLICATION_WINDOW(top)) return false;
        GtkWidget* bar = find_menu_bar(top);
        // A window without a bar is passed over, and the search goes on to the next.
        if (!bar) return false;
        GList* titles = gtk_container_get_children(GTK_CONTAINER(bar));
        for (GList* node = titles; node; node = node->next) {
            GtkWidget* title = GTK_WIDGET(node->data);
            const std::string title_text = item_label(title);
            labels.push_back(title_text);
            GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(title));
            if (!submenu) continue;
            GList* items = gtk_container_get_children(GTK_CONTAINER(submenu));
            for (GList* item = items; item; item = item->next) {
                // Separators are left out, and deeper submenus are not entered: File with Open
                // gives "File", "File/Open".
                if (GTK_IS_MENU_ITEM(item->data) && !GTK_IS_SEPARATOR_MENU_ITEM(item->data))
                    labels.push_back(title_text + "/" + item_label(GTK_WIDGET(item->data)));
            }
            g_list_free(items);
        }
        g_list_free(titles);
        return true;
    });
    return labels;
}

}  // namespace zarn::pagetest
