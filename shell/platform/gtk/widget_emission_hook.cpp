/*
 * Ties a GLib emission hook to an object's lifetime: GLib keeps the raw `this`, so the destructor
 * must remove the hook before the object goes.
 */
#include "shell/platform/gtk/widget_emission_hook.h"

#include "shell/platform/gtk/c_boundary.h"

namespace zarn::platform::gtk {

WidgetEmissionHook::WidgetEmissionHook(GtkWidget* widget, const char* signal, Callback on_emission)
    : widget_(widget), signal_id_(g_signal_lookup(signal, GTK_TYPE_WIDGET)), on_emission_(std::move(on_emission)) {
    // The lookup gives 0 for a signal GtkWidget does not have; the callback then never runs.
    if (signal_id_ != 0) hook_id_ = g_signal_add_emission_hook(signal_id_, 0, on_hook, this, nullptr);
}

WidgetEmissionHook::~WidgetEmissionHook() {
    if (hook_id_ != 0) g_signal_remove_emission_hook(signal_id_, hook_id_);
}

gboolean WidgetEmissionHook::on_hook(GSignalInvocationHint*, guint count, const GValue* params,
                                     gpointer data) noexcept {
    auto* self = static_cast<WidgetEmissionHook*>(data);
    // Emissions on other widgets return TRUE as well, since FALSE would make GLib drop the hook.
    if (count == 0 || g_value_get_object(&params[0]) != self->widget_) return TRUE;
    guarded("widget emission hook", [&] { self->on_emission_(params, count); });
    return TRUE;  // stay installed
}

}  // namespace zarn::platform::gtk
