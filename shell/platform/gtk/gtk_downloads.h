#pragma once
// Every download of the engine, decided and seen through by the program.
//
// A download is first put to its view's policy (gtk_download_policy.h),
// which refuses it or admits it under a safe name; one refused, or one with
// no view, is cancelled before a byte is written, and logged. An admitted
// one is written into a hidden partial file in the download folder; when it
// is complete (its whole promised length arrived) it gets its name, or a
// numbered one when the name is taken, so no file is ever replaced
// (shell/core/download_file.h). A download that
// fails or is cancelled leaves nothing behind. The user is told through a
// desktop notification either way: "Downloaded <name>", which shows the
// file in the file manager when clicked, or "Download failed" with the name
// and the reason.
//
// Main-thread only, like the engine's download signals.

#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <string>

#include "shell/platform/gtk/gtk_desktop_notifications.h"
#include "shell/platform/gtk/handle.h"

namespace zarn::platform::gtk {

class Downloads {
public:
    // `folder`: where downloads are saved; empty when there is none, and
    // every download then fails.
    Downloads(WebKitWebContext* context, std::string folder, DesktopNotifications& notifications);
    // Downloads still under way are cancelled and their partial files removed.
    ~Downloads();
    Downloads(const Downloads&) = delete;
    Downloads& operator=(const Downloads&) = delete;

    struct Active;

private:
    static void on_started(WebKitWebContext*, WebKitDownload* download, gpointer self) noexcept;
    static gboolean on_decide_destination(WebKitDownload* download, char* suggested_name, gpointer self) noexcept;
    static void on_failed(WebKitDownload* download, GError* error, gpointer self) noexcept;
    static void on_finished(WebKitDownload* download, gpointer self) noexcept;
    void start(WebKitDownload* download);
    void decide_destination(WebKitDownload* download, const char* suggested_name);
    void fail(WebKitDownload* download, const GError* error);
    void finish(WebKitDownload* download);
    void tell_saved(const std::string& path);
    void tell_failed(const std::string& name, const std::string& reason);

    GObjectPtr<WebKitWebContext> context_;
    std::string folder_;
    DesktopNotifications& notifications_;
    gulong started_handler_ = 0;
    std::map<WebKitDownload*, std::unique_ptr<Active>> active_;
};

}  // namespace zarn::platform::gtk
