#include "shell/platform/gtk/first_paint_gate.h"

#include <cmath>
#include <utility>

#include "shell/platform/gtk/bench_marker.h"
#include "shell/platform/gtk/c_boundary.h"
#include "shell/platform/gtk/debug_log.h"
#include "shell/platform/gtk/gtk_bridge.h"

namespace zarn::platform::gtk {
namespace {

// The probe runs in the backend's own script world, which the page can
// neither see nor change (its PerformanceObserver, say, is the engine's),
// and which the page process has made already for the bridge.
constexpr const char* kProbeWorld = kBridgeWorld;

// Resolves, with the moments of the first paint and of its own end (ms
// since the epoch), once the document has
// drawn all it shows at first: its first contentful paint, then every
// animation still waiting out its delay started, then one more rendering
// update. The engine stops painting a page as soon as a navigation away from
// it starts, and only animations it has already handed to the compositor
// play on: an element still in its delay (at opacity 0, say) has never been
// painted, and would never appear.
constexpr const char* kDrawn = R"js(
const painted = () => performance.getEntriesByName('first-contentful-paint').length > 0;
if (!painted()) {
    await new Promise(resolve => {
        const observer = new PerformanceObserver(() => {
            if (!painted()) return;
            observer.disconnect();
            resolve();
        });
        observer.observe({ type: 'paint' });
    });
}
let untilStarted = 0;
for (const animation of document.getAnimations()) {
    if (animation.playState !== 'running') continue;
    const delay = animation.effect?.getTiming().delay ?? 0;
    untilStarted = Math.max(untilStarted, delay - (animation.currentTime ?? 0));
}
if (untilStarted > 0) await new Promise(resolve => setTimeout(resolve, untilStarted));
// A task queued from an animation frame runs once that frame is painted.
await new Promise(resolve => requestAnimationFrame(() => setTimeout(resolve)));
const firstPaint = performance.getEntriesByName('first-contentful-paint')[0].startTime;
return [performance.timeOrigin + firstPaint, performance.timeOrigin + performance.now()];
)js";

}  // namespace

FirstPaintGate::FirstPaintGate(WebKitWebView* view, std::function<void()> on_release)
    : view_(view), on_release_(std::move(on_release)) {}

FirstPaintGate::~FirstPaintGate() {
    if (cancel_probe_) g_cancellable_cancel(cancel_probe_.get());
    if (max_wait_source_ != 0) g_source_remove(max_wait_source_);
}

void FirstPaintGate::evaluate(const std::string& script) {
    if (open_) {
        run(script);
    } else {
        held_.push_back(script);
    }
}

void FirstPaintGate::page_committed() {
    if (open_ || waiting_) return;
    // A view in a hidden window never paints.
    if (!gtk_widget_is_visible(GTK_WIDGET(view_))) {
        release();
        return;
    }
    waiting_ = true;
    cancel_probe_ = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
    webkit_web_view_call_async_javascript_function(view_, kDrawn, -1, nullptr, kProbeWorld, nullptr,
                                                   cancel_probe_.get(), on_paint_answer, this);
    max_wait_source_ = g_timeout_add(static_cast<guint>(kMaxWait.count()), on_max_wait, this);
}

void FirstPaintGate::release() {
    if (open_) return;
    open_ = true;
    waiting_ = false;
    if (max_wait_source_ != 0) g_source_remove(std::exchange(max_wait_source_, 0));
    if (cancel_probe_) g_cancellable_cancel(cancel_probe_.get());
    if (on_release_) on_release_();
    for (const auto& script : std::exchange(held_, {})) run(script);
}

void FirstPaintGate::run(const std::string& script) {
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

void FirstPaintGate::on_paint_answer(GObject* view, GAsyncResult* result, gpointer self) noexcept {
    GError* raw_error = nullptr;
    auto value = GObjectPtr<JSCValue>::adopt(
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &raw_error));
    auto error = ErrorPtr::adopt(raw_error);
    // A cancelled probe belongs to a gate that has released, or is gone.
    if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    auto* gate = static_cast<FirstPaintGate*>(self);
    guarded("first paint answer", [gate, &error, &value] {
        if (error) {
            debug_log([&] { return std::string("first page drawn, or not: ") + error->message; });
        } else if (value && jsc_value_is_array(value.get())) {
            auto moment = [&value](guint index) {
                auto item = GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property_at_index(value.get(), index));
                return jsc_value_to_double(item.get());
            };
            const double first_paint = moment(0);
            const double drawn = moment(1);
            debug_log([&] {
                return "first page drawn: first paint, then " + std::to_string(std::lround(drawn - first_paint)) +
                       " ms to all it shows at first";
            });
            mark_first_page_drawn(first_paint, drawn);
        }
        gate->release();
    });
}

gboolean FirstPaintGate::on_max_wait(gpointer self) noexcept {
    auto* gate = static_cast<FirstPaintGate*>(self);
    guarded("first paint wait", [gate] {
        debug_log([] { return std::string("first page not drawn in time: running what waited for it"); });
        gate->max_wait_source_ = 0;
        gate->release();
    });
    return G_SOURCE_REMOVE;
}

}  // namespace zarn::platform::gtk
