#pragma once
// Asks one web view's page whether it may be left, as Quit does before the
// application ends. The page gets its beforeunload event; a page that asks
// to stay makes the engine show its own leave/stay dialog in the view, and
// the window is brought to the user (shown when hidden, focused) so the
// question can be seen. The answer:
//
// - Leave: the page did not ask, or its user chose to leave (the engine
//   then reports the view's "close");
// - Stay: its user chose to stay. The engine says nothing then, so once
//   its dialog has gone the question makes one round trip to the page's
//   process, which answers after the engine's own reply on the same
//   channel: no "close" by then means the user stayed.
// - Leave as well when the page's process gives no sign within a few
//   seconds (no dialog, no "close"): a page that hangs must not keep the
//   user from quitting.
//
// A "close" that nobody asked for (a page's own window.close()) still does
// nothing. A question still open when this object goes is answered Leave.
// Main-thread only, like the view.

#include <webkit2/webkit2.h>

#include <functional>

#include "shell/platform/gtk/handle.h"
#include "shell/platform/gtk/quit_round.h"

namespace zarn::platform::gtk {

// How long a page's process may take to answer or to show its dialog.
inline constexpr guint kLeaveQuestionSilenceMs = 5000;

class PageLeaveQuestion {
public:
    // `bring_forward` shows and focuses the view's window.
    PageLeaveQuestion(WebKitWebView* view, std::function<void()> bring_forward);
    ~PageLeaveQuestion();
    PageLeaveQuestion(const PageLeaveQuestion&) = delete;
    PageLeaveQuestion& operator=(const PageLeaveQuestion&) = delete;

    // Asks the page; `reply` is called once, maybe before this returns
    // (a view with no page process is left at once). A question already
    // open stays open and the new asker gets no reply of its own.
    void ask(QuitRound::Reply reply);

private:
    void finish(LeaveAnswer answer);
    void stop_sources();
    static void on_close(WebKitWebView*, gpointer self) noexcept;
    static gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) noexcept;
    static void on_child_removed(GtkContainer*, GtkWidget*, gpointer self) noexcept;
    static gboolean on_silence(gpointer self) noexcept;
    static gboolean on_dialog_gone(gpointer self) noexcept;
    static void on_round_trip(GObject* view, GAsyncResult* result, gpointer) noexcept;

    WebKitWebView* view_;  // the window owns it and outlives this object
    std::function<void()> bring_forward_;
    QuitRound::Reply reply_;  // set while a question is open
    bool dialog_shown_ = false;
    guint silence_source_ = 0;
    guint dialog_gone_source_ = 0;
    // The round trip under way, cancelled when the question ends; its
    // answer finds this object through the view.
    GObjectPtr<GCancellable> round_trip_;
};

}  // namespace zarn::platform::gtk
