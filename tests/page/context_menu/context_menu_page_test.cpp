// The web view's context menu and spell-checking in the real engine and
// GTK. The page asks the test to right-click (xdotool, a real pointer) on a
// link; the test records the menu as the engine hands it to the window,
// after the backend trimmed it, reads the labels GTK shows, and chooses
// the first item with the keyboard. The menu must hold "Open Link in
// Browser" first and no item that opens a new window or downloads, and
// choosing it must bring the link's address to the desktop's opener (the
// recording opener) through the link-opening service. Then a right-click
// on a misspelled word in a text area must offer the engine's spelling
// suggestions. The locale is set to American English, whose hunspell
// dictionary (hunspell-en-us) the test needs.
//
//   zarn_context_menu_page_test --cert <PEM file> --opener <recording opener> [--limit <seconds>]
//
// The server must already listen on ZARN_PAGETEST_APP_ORIGIN
// (tests/page/bridge/run_bridge_page_test.sh starts it).

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/opener/opener_service.h"
#include "shell/app/app.h"
#include "tests/page/bridge/page_session.h"
#include "tests/page/bridge/registered_tests.h"
#include "tests/page/menu/screen_menus.h"

namespace zarn::pagetest {
namespace {

using nlohmann::json;

constexpr const char* kLink = "https://example.com/story?id=7";

// One context menu as the test saw it.
struct MenuSeen {
    // The engine's menu at the window, after the backend's handler: one
    // entry per item, "-" for a separator, "action:<name>" for an item of
    // the program's own, else the engine's action number.
    std::vector<std::string> entries;
    std::vector<std::string> labels_on_screen;
    std::optional<bool> shown;
    std::string typing_error;
    bool done = false;
};

using Seen = std::map<std::string, MenuSeen>;

std::string entry_name(WebKitContextMenuItem* item) {
    if (webkit_context_menu_item_is_separator(item)) return "-";
    const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
    if (action == WEBKIT_CONTEXT_MENU_ACTION_CUSTOM) {
        GAction* gaction = webkit_context_menu_item_get_gaction(item);
        return std::string("action:") + (gaction ? g_action_get_name(gaction) : "?");
    }
    return std::to_string(action);
}

std::string entry_name(WebKitContextMenuAction action) { return std::to_string(action); }

template <class Visit>
void each_toplevel(Visit&& visit) {
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* node = toplevels; node; node = node->next) {
        if (visit(GTK_WIDGET(node->data))) break;
    }
    g_list_free(toplevels);
}

GtkWidget* find_web_view(GtkWidget* widget) {
    if (WEBKIT_IS_WEB_VIEW(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* node = children; node && !found; node = node->next) found = find_web_view(GTK_WIDGET(node->data));
    g_list_free(children);
    return found;
}

GtkWidget* web_view() {
    GtkWidget* view = nullptr;
    each_toplevel([&](GtkWidget* top) {
        if (GTK_IS_APPLICATION_WINDOW(top)) view = find_web_view(top);
        return view != nullptr;
    });
    return view;
}

// The labels of the context menu on screen, separators left out.
std::vector<std::string> context_menu_labels() {
    std::vector<std::string> labels;
    each_toplevel([&](GtkWidget* top) {
        GtkWidget* child = GTK_IS_BIN(top) ? gtk_bin_get_child(GTK_BIN(top)) : nullptr;
        if (!child || !GTK_IS_MENU(child) || !gtk_widget_get_mapped(top)) return false;
        GList* items = gtk_container_get_children(GTK_CONTAINER(child));
        for (GList* node = items; node; node = node->next) {
            if (!GTK_IS_MENU_ITEM(node->data) || GTK_IS_SEPARATOR_MENU_ITEM(node->data)) continue;
            const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(node->data));
            labels.push_back(label ? label : "");
        }
        g_list_free(items);
        return true;
    });
    return labels;
}

// Records the next context menu of `view` into `menu`, then lets go.
struct MenuRecorder {
    MenuSeen* menu;
    gulong handler = 0;

    static gboolean on_context_menu(WebKitWebView* view, WebKitContextMenu* context_menu, GdkEvent*,
                                    WebKitHitTestResult*, gpointer data) {
        std::unique_ptr<MenuRecorder> self(static_cast<MenuRecorder*>(data));
        for (GList* node = webkit_context_menu_get_items(context_menu); node; node = node->next)
            self->menu->entries.push_back(entry_name(WEBKIT_CONTEXT_MENU_ITEM(node->data)));
        g_signal_handler_disconnect(view, self->handler);
        return FALSE;
    }
};

bool spawn(std::vector<std::string> words, std::string& error) {
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    GError* failure = nullptr;
    const gboolean started =
        g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &failure);
    if (!started) {
        error = failure ? failure->message : "xdotool did not start";
        g_clear_error(&failure);
    }
    return started;
}

// Calls `then` once `holds` is true, or after `limit_ms` regardless.
void when(unsigned limit_ms, std::function<bool()> holds, std::function<void()> then) {
    struct Waiting {
        gint64 deadline;
        std::function<bool()> holds;
        std::function<void()> then;
    };
    auto* waiting =
        new Waiting{g_get_monotonic_time() + static_cast<gint64>(limit_ms) * 1000, std::move(holds), std::move(then)};
    g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
            auto* w = static_cast<Waiting*>(data);
            if (!w->holds() && g_get_monotonic_time() < w->deadline) return G_SOURCE_CONTINUE;
            std::unique_ptr<Waiting> done(w);
            done->then();
            return G_SOURCE_REMOVE;
        },
        waiting);
}

// Right-clicks at (x, y) of the web view with the real pointer; once the
// menu is on screen, reads its labels, moves the pointer off it (so no
// item is under it) and types `keys`; the step is done when the menu is
// gone.
void open_context_menu(MenuSeen& menu, int x, int y, const std::vector<std::string>& keys) {
    GtkWidget* view = web_view();
    if (!view) {
        menu.typing_error = "no web view";
        menu.done = true;
        return;
    }
    GtkWidget* top = gtk_widget_get_toplevel(view);
    int in_window_x = 0;
    int in_window_y = 0;
    int origin_x = 0;
    int origin_y = 0;
    gtk_widget_translate_coordinates(view, top, x, y, &in_window_x, &in_window_y);
    gdk_window_get_origin(gtk_widget_get_window(top), &origin_x, &origin_y);
    auto* recorder = new MenuRecorder{&menu};
    recorder->handler = g_signal_connect(view, "context-menu", G_CALLBACK(MenuRecorder::on_context_menu), recorder);
    if (!spawn({"xdotool", "mousemove", "--sync", std::to_string(origin_x + in_window_x),
                std::to_string(origin_y + in_window_y), "click", "3"},
               menu.typing_error)) {
        menu.done = true;
        return;
    }
    MenuSeen* seen = &menu;
    when(10000, context_menu_on_screen, [seen, keys] {
        seen->shown = context_menu_on_screen();
        if (!*seen->shown) {
            seen->done = true;
            return;
        }
        seen->labels_on_screen = context_menu_labels();
        std::vector<std::string> words = {"xdotool", "mousemove", "1", "1", "key", "--delay", "60"};
        words.insert(words.end(), keys.begin(), keys.end());
        if (!spawn(words, seen->typing_error)) {
            seen->done = true;
            return;
        }
        when(
            10000, [] { return !context_menu_on_screen(); }, [seen] { seen->done = true; });
    });
}

// The addresses in the recording opener's log (the line after each
// program name).
std::vector<std::string> opened_addresses(const std::string& log) {
    std::vector<std::string> addresses;
    std::ifstream in(log);
    std::vector<std::string> record;
    for (std::string line; std::getline(in, line);) {
        if (line != "--") {
            record.push_back(line);
            continue;
        }
        addresses.push_back(record.size() == 2 ? record[1]
                                               : "<a record of " + std::to_string(record.size()) + " lines>");
        record.clear();
    }
    return addresses;
}

bool test_commands(Seen& seen, const std::string& opener_log, app::CommandCall& call) {
    const json* args = call.json_args();
    if (call.name == "__context_menu_open") {
        if (!args) {
            call.reply.reject("arguments expected");
            return true;
        }
        MenuSeen& menu = seen[args->value("step", "")];
        open_context_menu(menu, args->value("x", 0), args->value("y", 0),
                          args->value("keys", std::vector<std::string>{}));
        call.reply.resolve(nullptr);
        return true;
    }
    if (call.name == "__context_menu_seen") {
        const MenuSeen& menu = seen[args ? args->value("step", "") : ""];
        call.reply.resolve({{"done", menu.done},
                            {"shown", menu.shown ? json(*menu.shown) : json(nullptr)},
                            {"typingError", menu.typing_error}});
        return true;
    }
    if (call.name == "__opened") {
        call.reply.resolve(opened_addresses(opener_log));
        return true;
    }
    return false;
}

bool has(const std::vector<std::string>& list, const std::string& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

}  // namespace
}  // namespace zarn::pagetest

int main(int argc, char** argv) {
    using namespace zarn::pagetest;
    ::testing::InitGoogleTest(&argc, argv);
    auto options = read_page_test_options(argc, argv);
    if (!options || options->opener.empty()) {
        std::cerr << (options ? "" : options.error().message + "\n")
                  << "usage: zarn_context_menu_page_test --cert <PEM file> --opener <recording opener> "
                     "[--limit <seconds>]\n";
        return 2;
    }

    // American English, whatever the machine's locale; read by GLib when
    // the backend picks the spelling languages.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(name);
    ::setenv("LANG", "en_US.UTF-8", 1);
    // The recording opener writes here; the service's openers inherit it.
    const std::string opener_log =
        (std::filesystem::temp_directory_path() / ("zarn-context-menu-" + std::to_string(::getpid()) + ".log"))
            .string();
    std::filesystem::remove(opener_log);
    ::setenv("ZARN_TEST_OPENER_LOG", opener_log.c_str(), 1);

    auto seen = std::make_shared<Seen>();
    PageSessionSettings settings{std::string(ZARN_PAGETEST_APP_ORIGIN) + "/context_menu.html", options->certificate_pem,
                                 options->limit_seconds.value_or(180)};
    settings.make_services = [&options] {
        std::vector<std::unique_ptr<zarn::app::Service>> services;
        services.push_back(std::make_unique<zarn::services::OpenerService>(options->opener));
        return services;
    };
    settings.commands = [seen, opener_log](zarn::app::App&, zarn::app::CommandCall& call) {
        return test_commands(*seen, opener_log, call);
    };
    auto result = run_page_test_session(settings);
    if (!result) return 1;
    std::cerr << "page report: " << result->report.dump() << "\n";
    for (const auto& [step, menu] : *seen) {
        std::cerr << "menu " << step << ": entries " << json(menu.entries).dump() << ", labels on screen "
                  << json(menu.labels_on_screen).dump() << "\n";
    }
    const auto opened = opened_addresses(opener_log);
    std::filesystem::remove(opener_log);

    using nlohmann::json;
    for (const char* step : {"linkMenu", "spellingMenu"}) {
        register_test("ContextMenuPage", std::string(step) + "WasShownAndClosed", [result, name = std::string(step)] {
            ASSERT_TRUE(result->reported) << "the page sent no report";
            EXPECT_EQ(result->report.value(name, json()),
                      json({{"ok", true}, {"value", {{"done", true}, {"shown", true}, {"typingError", ""}}}}));
        });
    }
    register_test("ContextMenuPage", "LinkMenuOffersOpenLinkInBrowserAndNoNewWindowOrDownload", [seen] {
        const MenuSeen& menu = (*seen)["link"];
        ASSERT_FALSE(menu.entries.empty()) << "no context menu was recorded";
        EXPECT_EQ(menu.entries.front(), "action:open-link-in-browser");
        EXPECT_TRUE(has(menu.entries, entry_name(WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD)));
        for (const auto action :
             {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
              WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT})
            EXPECT_FALSE(has(menu.entries, entry_name(action))) << "action " << action;
        ASSERT_FALSE(menu.labels_on_screen.empty());
        EXPECT_EQ(menu.labels_on_screen.front(), "Open Link in Browser");
    });
    register_test("ContextMenuPage", "ChoosingOpenLinkInBrowserOpensTheLinkOnce", [result, opened] {
        EXPECT_EQ(opened, std::vector<std::string>{kLink});
        EXPECT_EQ(result->report.value("linkOpened", json()), json({{"ok", true}, {"value", {kLink}}}));
    });
    register_test("ContextMenuPage", "MisspelledWordOffersSuggestions", [seen] {
        const MenuSeen& menu = (*seen)["spelling"];
        ASSERT_FALSE(menu.entries.empty()) << "no context menu was recorded";
        EXPECT_EQ(menu.entries.front(), entry_name(WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS));
        EXPECT_TRUE(has(menu.entries, entry_name(WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING)));
        EXPECT_TRUE(has(menu.entries, entry_name(WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING)));
        EXPECT_TRUE(has(menu.labels_on_screen, "world")) << ::testing::PrintToString(menu.labels_on_screen);
    });
    return RUN_ALL_TESTS();
}
