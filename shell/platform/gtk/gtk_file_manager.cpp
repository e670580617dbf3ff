/*
 * Asks the session bus to have a file manager show one file, and opens the file's folder when that
 * cannot be done. show_in_file_manager sends the request without waiting for its answer; on_shown
 * receives it later and turns an error into the fallback, open_folder_of, which is also called
 * directly when there is no URI or no bus.
 */
#include "shell/platform/gtk/gtk_file_manager.h"

#include <gio/gio.h>

#include <memory>

#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/handle.h"

namespace zarn::platform::gtk {
namespace {

constexpr char kFileManager[] = "org.freedesktop.FileManager1";
constexpr char kFileManagerPath[] = "/org/freedesktop/FileManager1";

void open_folder_of(const std::string& path) {
    g_autofree char* folder = g_path_get_dirname(path.c_str());
    // A URI needs an absolute path: for "/home/a/b.txt" the folder is "/home/a", but for "b.txt"
    // it is ".", which gives no URI and leads to the warning with `error` still empty.
    g_autofree char* folder_uri = g_filename_to_uri(folder, nullptr, nullptr);
    ErrorPtr error;
    if (folder_uri && g_app_info_launch_default_for_uri(folder_uri, nullptr, error.out())) {
        debug_log([&] { return std::string("opened the folder ") + folder; });
        return;
    }
    g_warning("cannot show %s: no file manager answers on the session bus, and the folder does not open: %s",
              path.c_str(), error ? error->message : "not a local path");
}

void on_shown(GObject* bus, GAsyncResult* result, gpointer data) noexcept {
    // Takes back the copy of the path made for the call, so it is freed on each way out.
    std::unique_ptr<std::string> path(static_cast<std::string*>(data));
    guarded("show in file manager", [&] {
        ErrorPtr error;
        auto answer = VariantPtr::adopt(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, error.out()));
        if (answer) {
            debug_log([&] { return "file manager shows " + *path; });
            return;
        }
        debug_log([&] { return std::string("no file manager on the bus: ") + (error ? error->message : "?"); });
        open_folder_of(*path);
    });
}

}  // namespace

void show_in_file_manager(const std::string& path) {
    g_autofree char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    ErrorPtr error;
    auto bus = GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
    if (!uri || !bus) {
        open_folder_of(path);
        return;
    }
    // g_variant_new consumes the builder when it packs the "as" argument, so it is not cleared
    // here.
    GVariantBuilder items;
    g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&items, "s", uri);
    // The answer arrives on this thread's loop, the main one.
    g_dbus_connection_call(bus.get(), kFileManager, kFileManagerPath, kFileManager, "ShowItems",
                           g_variant_new("(ass)", &items, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, on_shown,
                           new std::string(path));
}

}  // namespace zarn::platform::gtk
