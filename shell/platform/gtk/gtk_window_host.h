#pragma once
// What a window of the GTK backend needs from the backend that made it, and
// nothing more: the window sees this narrow view, never the whole platform,
// so the two do not include each other. GtkPlatform implements it.
//
// Main-thread only, like the windows that call it; `main_thread` names the
// thread and is what each window checks its own entry points against.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "shell/core/thread_affinity.h"
#include "shell/platform/menu_model.h"

namespace zarn::platform::gtk {

class DesktopNotifications;
class GtkWindowImpl;

class GtkWindowHost {
public:
    // The thread that runs the GTK loop, which alone may use the windows.
    virtual const ThreadAffinity& main_thread() const = 0;
    // The engine context every window's web view is made in.
    virtual WebKitWebContext* web_context() const = 0;
    // The application every window belongs to.
    virtual GtkApplication* application() const = 0;
    // The application's menu bar, or null when it has none.
    virtual const Menu* menu() const = 0;
    // Shows the pages' notifications on the desktop.
    virtual DesktopNotifications& notifications() = 0;
    // A window that goes tells the host, which then no longer calls it.
    virtual void forget_window(GtkWindowImpl* window) = 0;
    // Tells the shell a menu bar item with this id was chosen.
    virtual void report_menu_choice(const std::string& id) = 0;
    // Ends the application, as the Quit menu item asks.
    virtual void quit() = 0;
    // A window committed a page: by then the engine's network process runs.
    virtual void page_committed() = 0;
    // The test certificate was refused for its host (the engine forgot the
    // exception with the network process that held it): tells the engine
    // again and answers true, so the next attempt succeeds.
    virtual bool renew_trust_if_test_certificate(GTlsCertificate* presented, const std::string& host) = 0;

protected:
    ~GtkWindowHost() = default;
};

}  // namespace zarn::platform::gtk
