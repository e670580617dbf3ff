#pragma once
// Holds the scripts a web view is asked to run before its first page has
// drawn, and runs them, in the order asked, once it has. Run at once, such a
// script would run in the engine's initial empty document, before the first
// page exists: a navigation it starts would replace that page unseen.
//
// "Drawn" means all the first page shows at first: the gate asks the page,
// in a script world of its own that the page cannot reach, for its first
// contentful paint, then waits until every animation still in its delay has
// started, then for one more painted frame. The engine stops painting a
// page once a navigation away from it starts, and only animations already
// handed to its compositor play on, so a navigation any earlier would leave
// whatever was still to fade in unseen for as long as the next page takes.
//
// The held scripts are also released when there will be no paint to wait
// for: the view is in a hidden window, the load failed, the page's process
// ended, or kMaxWait has passed since the first commit. Main-thread only.

#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "shell/platform/gtk/handle.h"

namespace zarn::platform::gtk {

class FirstPaintGate {
public:
    // The longest the scripts wait after the first commit for a paint.
    static constexpr std::chrono::milliseconds kMaxWait{10000};

    // `on_release` runs once, when the held scripts are released.
    FirstPaintGate(WebKitWebView* view, std::function<void()> on_release);
    ~FirstPaintGate();
    FirstPaintGate(const FirstPaintGate&) = delete;
    FirstPaintGate& operator=(const FirstPaintGate&) = delete;

    // Runs `script` in the page now, or holds it until the first page has
    // drawn.
    void evaluate(const std::string& script);
    // The view committed a page: the first commit starts the wait for its
    // paint.
    void page_committed();
    // The first page will not draw (its load failed, its process ended):
    // runs what is held.
    void release();

private:
    static void on_paint_answer(GObject* view, GAsyncResult* result, gpointer self) noexcept;
    static gboolean on_max_wait(gpointer self) noexcept;
    void run(const std::string& script);

    WebKitWebView* view_;  // the window owns it, and outlives the gate
    std::function<void()> on_release_;
    bool open_ = false;
    bool waiting_ = false;
    std::vector<std::string> held_;
    GObjectPtr<GCancellable> cancel_probe_;
    guint max_wait_source_ = 0;
};

}  // namespace zarn::platform::gtk
