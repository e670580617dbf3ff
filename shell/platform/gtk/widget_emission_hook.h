#pragma once
// Runs a callback each time one GtkWidget signal is emitted on one widget,
// before any of the widget's handlers. The web view's own drag-and-drop
// handlers are connected when it is built and stop "drag-motion" and
// "drag-drop" there (they return TRUE), so a handler connected later never
// sees those signals; an emission hook sees every emission all the same.
// The hook is GLib's, for the signal on every widget: this object filters
// the one widget and removes the hook when it goes.
//
// Main-thread only, like the widget.

#include <gtk/gtk.h>

#include <functional>

namespace zarn::platform::gtk {

class WidgetEmissionHook {
public:
    // `params` are the emission's values: the widget first, then the
    // signal's arguments.
    using Callback = std::function<void(const GValue* params, guint count)>;

    // `widget` must outlive this object (hold it with the widget's data).
    WidgetEmissionHook(GtkWidget* widget, const char* signal, Callback on_emission);
    ~WidgetEmissionHook();
    WidgetEmissionHook(const WidgetEmissionHook&) = delete;
    WidgetEmissionHook& operator=(const WidgetEmissionHook&) = delete;

private:
    static gboolean on_hook(GSignalInvocationHint* hint, guint count, const GValue* params, gpointer data) noexcept;

    GtkWidget* widget_;
    guint signal_id_ = 0;
    gulong hook_id_ = 0;
    Callback on_emission_;
};

}  // namespace zarn::platform::gtk
