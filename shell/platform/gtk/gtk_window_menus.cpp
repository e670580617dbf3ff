// The window's menus: its menu bar (its own, else the application's, and
// hidden in full screen), the context menus the shell pops up, and the
// standard actions their items run on this window.

#include <cmath>
#include <memory>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/gtk_about_dialog.h"
#include "shell/platform/gtk/gtk_menu_bar.h"
#include "shell/platform/gtk/gtk_window.h"

namespace zarn::platform::gtk {

namespace {

// A hidden menu bar would switch its items' shortcuts off (GTK lets only a
// bar on screen activate them), F11 included: while its window is on
// screen, the keys keep working.
gboolean keys_work_while_window_shows(GtkWidget* bar, guint, gpointer) noexcept {
    gboolean works = FALSE;
    guarded("menu bar can-activate-accel", [bar, &works] {
        // The toplevel's mapped state is asked, not the bar's own: in full screen the bar is
        // hidden and unmapped, yet its shortcuts must still work. The answer stays FALSE unless
        // this line completes.
        works = gtk_widget_is_sensitive(bar) && gtk_widget_get_mapped(gtk_widget_get_toplevel(bar));
    });
    return works;
}

}  // namespace

// Natural height in logical pixels, 0 without a visible bar. set_inner_size adds it and inner_size
// takes it off again: at scale 2 with a bar of 27, a content height of 1200 asks GTK for 600 + 27
// = 627, and reads back as (627 - 27) * 2 = 1200.
int GtkWindowImpl::menu_bar_height() const {
    if (!menu_bar_ || !gtk_widget_get_visible(menu_bar_)) return 0;
    int minimum = 0;
    int natural = 0;
    gtk_widget_get_preferred_height(menu_bar_, &minimum, &natural);
    return natural;
}

// Wraps the action in a bare item without an id, so it takes the same path as a choice from the
// menu bar and the shell hears of it too.
void GtkWindowImpl::perform(StandardAction action) {
    choose_standard_item(MenuItem{"", std::nullopt, action, true, false, {}});
}

// The report comes before the action, so the shell's handler still finds the window as it was when
// the item was chosen.
void GtkWindowImpl::choose_standard_item(const MenuItem& item) {
    if (!check_alive()) return;
    host_.report_menu_choice(menu_item_id(item));
    run_action(item.action);
}

// Does not report the choice itself: choose_standard_item has told the host by now, and a context
// menu's item has told popup_menu's caller.
void GtkWindowImpl::run_action(StandardAction action) {
    if (!check_alive()) return;  // the shell may have closed the window
    GtkWindow* top = window();
    WebKitWebView* view = web_view_.get();
    switch (action) {
        case StandardAction::Quit: host_.quit(); break;
        case StandardAction::CloseWindow: (void)close(); break;
        case StandardAction::Minimize: gtk_window_iconify(top); break;
        case StandardAction::Zoom:
            if (gtk_window_is_maximized(top)) gtk_window_unmaximize(top);
            else gtk_window_maximize(top);
            break;
        case StandardAction::ToggleFullScreen:
            (void)set_fullscreen((window_state() & GDK_WINDOW_STATE_FULLSCREEN) == 0);
            break;
        case StandardAction::Undo: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_UNDO); break;
        case StandardAction::Redo: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_REDO); break;
        case StandardAction::Cut: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_CUT); break;
        case StandardAction::Copy: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_COPY); break;
        case StandardAction::Paste: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_PASTE); break;
        case StandardAction::SelectAll:
            webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_SELECT_ALL);
            break;
        case StandardAction::About:
            // The about details come from the application's menu even when the window shows one of
            // its own; without an application menu the item does nothing.
            if (const Menu* menu = host_.menu()) show_about_dialog(menu->about, top);
            break;
        case StandardAction::Services:
        case StandardAction::Hide:
        case StandardAction::HideOthers: break;  // no such thing on this desktop
    }
}

// Builds the bar anew from shown_menu() instead of altering the old one. With no menu to show it
// stops once the old bar and its keys are gone.
void GtkWindowImpl::refresh_menu_bar() {
    host_.main_thread().check("GtkWindowImpl::refresh_menu_bar");
    if (destroyed_ || !content_box_) return;
    if (menu_bar_) gtk_widget_destroy(menu_bar_);
    menu_bar_ = nullptr;
    // The group leaves the window before its reference is dropped, or the old items' shortcuts
    // could stay active beside the new ones.
    if (menu_keys_) gtk_window_remove_accel_group(window(), menu_keys_.get());
    menu_keys_.reset();
    const Menu* menu = shown_menu();
    // Without a menu an empty list is set, so no keys of the former menu linger. Before
    // install_page_keys has run there is nothing to update; it reads the shown menu itself.
    if (page_keys_) page_keys_->set_window_keys(menu ? window_keys(*menu) : std::vector<GtkAccelerator>{});
    if (!menu) return;
    menu_keys_ = GObjectPtr<GtkAccelGroup>::adopt(gtk_accel_group_new());
    gtk_window_add_accel_group(window(), menu_keys_.get());
    auto choice = std::make_shared<MenuChoice>();
    // Both callbacks hold a bare `this`, so they must not run once the window object is gone.
    choice->standard = [this](const MenuItem& item) { choose_standard_item(item); };
    choice->custom = [this](const std::string& id) { host_.report_menu_choice(id); };
    menu_bar_ = build_menu_bar(*menu, std::move(choice), menu_keys_.get());
    gtk_box_pack_start(GTK_BOX(content_box_), menu_bar_, FALSE, FALSE, 0);
    // Packing appends the bar after the box's other children; position 0 puts it on top, where
    // inner_position expects it.
    gtk_box_reorder_child(GTK_BOX(content_box_), menu_bar_, 0);
    g_signal_connect(menu_bar_, "can-activate-accel", G_CALLBACK(keys_work_while_window_shows), nullptr);
    gtk_widget_show_all(menu_bar_);
    // Must follow show_all, which makes the bar visible even in full screen. on_window_state acts
    // only on a change, so it would not hide a bar rebuilt there.
    fit_menu_bar_to(window_state());
}

void GtkWindowImpl::fit_menu_bar_to(GdkWindowState state) {
    if (!menu_bar_) return;
    gtk_widget_set_visible(menu_bar_, (state & GDK_WINDOW_STATE_FULLSCREEN) == 0);
}

Result<void> GtkWindowImpl::set_menu_bar(std::optional<Menu> menu) {
    if (auto ok = check_alive(); !ok) return ok;
    // An empty value drops the window's own menu, and the application's shows again.
    own_menu_ = std::move(menu);
    refresh_menu_bar();
    return success();
}

Result<void> GtkWindowImpl::popup_menu(const Submenu& menu, std::optional<PopupPosition> at,
                                       std::function<void(const std::string& id)> on_chosen) {
    if (auto ok = check_alive(); !ok) return ok;
    GtkWidget* top = GTK_WIDGET(window());
    GdkWindow* surface = gtk_widget_get_window(top);
    if (!gtk_widget_get_visible(top) || !surface) return make_error("the window " + label_ + " is hidden");

    // The chosen item is reported to the caller, not to the application's
    // menu handler; a standard item then runs its action here.
    auto report = std::make_shared<std::function<void(const std::string&)>>(std::move(on_chosen));
    auto choice = std::make_shared<MenuChoice>();
    choice->standard = [this, report](const MenuItem& item) {
        if (*report) (*report)(menu_item_id(item));
        run_action(item.action);
    };
    choice->custom = [report](const std::string& id) {
        if (*report) (*report)(id);
    };
    // The menu stays open after this method returns, so popup_ keeps it; the previous one is
    // destroyed here, when the next is asked for.
    if (popup_) gtk_widget_destroy(popup_.get());
    popup_ = GObjectPtr<GtkWidget>::retain(build_context_menu(menu, std::move(choice)));
    GtkWidget* view = GTK_WIDGET(web_view_.get());
    gtk_menu_attach_to_widget(GTK_MENU(popup_.get()), view, nullptr);
    gtk_widget_show_all(popup_.get());

    // The point in the toplevel's coordinates: `at` is in the web view's.
    int x = 0;
    int y = 0;
    if (at) {
        // With the view at 0, 27 in the toplevel, a point of 10.4, 20.6 rounds to 10, 21 and
        // becomes 10, 48.
        gtk_widget_translate_coordinates(view, top, static_cast<int>(std::lround(at->x)),
                                         static_cast<int>(std::lround(at->y)), &x, &y);
    } else if (GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(top))) {
        gdk_window_get_device_position(surface, gdk_seat_get_pointer(seat), &x, &y, nullptr);
    }
    // Matching north-west corners open the menu rightwards and down from the point. With neither
    // `at` nor a seat, that point is the toplevel's 0, 0.
    GdkRectangle point{x, y, 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(popup_.get()), surface, &point, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST,
                           nullptr);
    return success();
}

}  // namespace zarn::platform::gtk
