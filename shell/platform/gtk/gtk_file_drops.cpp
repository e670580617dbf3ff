#include "shell/platform/gtk/gtk_file_drops.h"

#include <memory>
#include <string>
#include <vector>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/handle.h"
#include "shell/platform/gtk/widget_emission_hook.h"

namespace zarn::platform::gtk {
namespace {

constexpr char kFileDropsKey[] = "zarn-file-drops";

// The local files an address list names, in its order.
std::vector<std::string> local_paths(GtkSelectionData* data) {
    std::vector<std::string> paths;
    g_auto(GStrv) uris = gtk_selection_data_get_uris(data);
    for (char** uri = uris; uri && *uri; ++uri) {
        g_autofree char* path = g_filename_from_uri(*uri, nullptr, nullptr);
        if (path) paths.emplace_back(path);
    }
    return paths;
}

// One view's drag under way: the drag's context (held, so a new drag never
// passes for it), and its files once they are known.
struct FileDrops {
    std::function<void(const WindowEvent&)> on_event;
    GObjectPtr<GdkDragContext> drag;
    std::vector<std::string> paths;
    bool entered = false;  // Enter was reported for this drag
    double x = 0;
    double y = 0;
    guint pending_leave = 0;  // idle source
    std::unique_ptr<WidgetEmissionHook> motion_hook;
    std::unique_ptr<WidgetEmissionHook> drop_hook;

    ~FileDrops() { cancel_pending_leave(); }

    void report(DragDropStage stage, std::vector<std::string> with_paths = {}) {
        if (on_event) on_event(DragDrop{stage, std::move(with_paths), x, y});
    }

    void end() {
        drag.reset();
        paths.clear();
        entered = false;
    }

    void motion(GdkDragContext* context, int at_x, int at_y) {
        if (drag.get() != context) {
            finish_leave();
            drag = GObjectPtr<GdkDragContext>::retain(context);
        }
        x = at_x;
        y = at_y;
        if (entered) report(DragDropStage::Over);
    }

    void data_received(GdkDragContext* context, GtkSelectionData* data) {
        if (drag.get() != context || entered) return;
        if (gtk_selection_data_get_target(data) != gdk_atom_intern_static_string("text/uri-list")) return;
        paths = local_paths(data);
        if (paths.empty()) return;
        entered = true;
        report(DragDropStage::Enter, paths);
    }

    // The toolkit says "leave" before every drop too, so the leave waits
    // for the main loop's next turn, and a drop in between takes its place.
    void leave(GdkDragContext* context) {
        if (drag.get() != context || pending_leave != 0) return;
        pending_leave = g_idle_add(on_pending_leave, this);
    }

    void cancel_pending_leave() {
        if (pending_leave == 0) return;
        g_source_remove(pending_leave);
        pending_leave = 0;
    }

    void finish_leave() {
        cancel_pending_leave();
        if (entered) report(DragDropStage::Leave);
        end();
    }

    void drop(GdkDragContext* context, int at_x, int at_y) {
        cancel_pending_leave();
        if (drag.get() != context) return;
        x = at_x;
        y = at_y;
        if (entered) report(DragDropStage::Drop, paths);
        end();
    }

    static gboolean on_pending_leave(gpointer data) noexcept {
        auto* self = static_cast<FileDrops*>(data);
        self->pending_leave = 0;
        guarded("file drops (leave)", [self] { self->finish_leave(); });
        return G_SOURCE_REMOVE;
    }
};

// Emission values: the widget, then the signal's own arguments.
GdkDragContext* context_param(const GValue* params) { return GDK_DRAG_CONTEXT(g_value_get_object(&params[1])); }

void on_data_received(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint, guint,
                      gpointer self) noexcept {
    guarded("file drops (data)", [&] { static_cast<FileDrops*>(self)->data_received(context, data); });
}

void on_leave(GtkWidget*, GdkDragContext* context, guint, gpointer self) noexcept {
    guarded("file drops (leave)", [&] { static_cast<FileDrops*>(self)->leave(context); });
}

void free_file_drops(gpointer data) noexcept { delete static_cast<FileDrops*>(data); }

}  // namespace

void install_file_drops(WebKitWebView* view, std::function<void(const WindowEvent&)> on_event) {
    auto* drops = new FileDrops;
    drops->on_event = std::move(on_event);
    // Freed with the view, which takes the hooks and handlers away with it.
    g_object_set_data_full(G_OBJECT(view), kFileDropsKey, drops, free_file_drops);
    GtkWidget* widget = GTK_WIDGET(view);
    drops->motion_hook =
        std::make_unique<WidgetEmissionHook>(widget, "drag-motion", [drops](const GValue* params, guint count) {
            if (count >= 4)
                drops->motion(context_param(params), g_value_get_int(&params[2]), g_value_get_int(&params[3]));
        });
    drops->drop_hook =
        std::make_unique<WidgetEmissionHook>(widget, "drag-drop", [drops](const GValue* params, guint count) {
            if (count >= 4)
                drops->drop(context_param(params), g_value_get_int(&params[2]), g_value_get_int(&params[3]));
        });
    // The engine's own handlers of these two never stop them.
    g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data_received), drops);
    g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), drops);
}

}  // namespace zarn::platform::gtk
