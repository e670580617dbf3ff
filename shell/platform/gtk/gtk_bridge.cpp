#include "shell/platform/gtk/gtk_bridge.h"

#include <cstring>
#include <optional>
#include <vector>

#include "shell/platform/gtk/c_boundary.h"
#include "zarn_gtk_scripts.h"

namespace zarn::platform::gtk {
namespace {

std::string string_property(JSCValue* object, const char* name) {
    GObjectPtr<JSCValue> value = GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(object, name));
    if (!value || !jsc_value_is_string(value.get())) return {};
    g_autofree char* text = jsc_value_to_string(value.get());
    return text ? std::string(text) : std::string();
}

// The transport sends raw bytes as base64 text: typed arrays do not survive
// the script-message channel.
std::optional<std::vector<std::uint8_t>> bytes_property(JSCValue* object, const char* name) {
    GObjectPtr<JSCValue> value = GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(object, name));
    if (!value || !jsc_value_is_string(value.get())) return std::nullopt;
    g_autofree char* text = jsc_value_to_string(value.get());
    gsize length = 0;
    g_autofree guchar* data = g_base64_decode(text ? text : "", &length);
    if (!data) return std::vector<std::uint8_t>{};
    return std::vector<std::uint8_t>(data, data + length);
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                           gpointer user_data) noexcept {
    const auto* callbacks = static_cast<const WindowCallbacks*>(user_data);
    // A reply that goes unanswered, even by a failing handler, answers the
    // page from its destructor: the page always gets its answer.
    guarded("bridge message", [&] {
        auto channel = std::make_unique<GtkBridgeReply>(reply, jsc_value_get_context(value));
        BridgeMessage message;
        if (jsc_value_is_string(value)) {
            g_autofree char* text = jsc_value_to_string(value);
            message.envelope = text ? text : "";
        } else if (jsc_value_is_object(value)) {
            message.envelope = string_property(value, "envelope");
            message.payload = bytes_property(value, "payload");
        } else {
            return channel->reject("\"invalid bridge message\"");
        }
        if (callbacks && callbacks->on_bridge_message) {
            callbacks->on_bridge_message(std::move(message), std::move(channel));
        }
    });
    return TRUE;
}

}  // namespace

GtkBridgeReply::GtkBridgeReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : reply_(ScriptMessageReplyPtr::retain(reply)), context_(GObjectPtr<JSCContext>::retain(context)) {}

GtkBridgeReply::~GtkBridgeReply() {
    if (reply_) answer(false, "\"the call was dropped without an answer\"");
}

void GtkBridgeReply::resolve(std::string json_value) { answer(true, json_value); }

void GtkBridgeReply::reject(std::string json_value) { answer(false, json_value); }

void GtkBridgeReply::answer(bool ok, const std::string& json_value) {
    if (!reply_) return;
    // Text, not a value built from it: the transport hands the text on to
    // the page's world, which parses it once there.
    std::string envelope;
    envelope.reserve(json_value.size() + 24);
    envelope += ok ? "{\"ok\":true,\"value\":" : "{\"ok\":false,\"value\":";
    envelope += json_value;
    envelope += '}';
    GObjectPtr<JSCValue> value = GObjectPtr<JSCValue>::adopt(jsc_value_new_string(context_.get(), envelope.c_str()));
    if (value) {
        webkit_script_message_reply_return_value(reply_.get(), value.get());
    } else {
        webkit_script_message_reply_return_error_message(reply_.get(), "the answer could not be encoded");
    }
    reply_.reset();
}

void install_bridge(WebKitUserContentManager* manager, const WindowCallbacks* callbacks) {
    std::string_view source = zarn::platform::gtk::scripts::bridge_transport();
    std::string text(source);
    auto script = UserScriptPtr::adopt(
        webkit_user_script_new_for_world(text.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, nullptr, nullptr));
    webkit_user_content_manager_add_script(manager, script.get());
    g_signal_connect(manager, "script-message-with-reply-received::zarnBridge", G_CALLBACK(on_script_message),
                     const_cast<WindowCallbacks*>(callbacks));
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeHandler, kBridgeWorld);
}

void deliver_page_event(WebKitWebView* view, const std::string& delivery_json) {
    // One constant function body, the delivery as its argument: the engine
    // compiles the body once instead of a new script per event. The detail
    // is text, not an object: a string crosses from this world to the
    // page's without being cloned, and the page parses one copy per
    // callback. Scripts run from here reach the main frame only.
    static constexpr const char* kDispatch = "window.dispatchEvent(new CustomEvent('__zarn_event', {detail: d}));";
    VariantPtr arguments = page_event_arguments(delivery_json);
    webkit_web_view_call_async_javascript_function(view, kDispatch, -1, arguments.get(), kBridgeWorld, nullptr, nullptr,
                                                   nullptr, nullptr);
}

VariantPtr page_event_arguments(const std::string& delivery_json) {
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&arguments, "{sv}", "d", g_variant_new_string(delivery_json.c_str()));
    // Sunk here: the engine's call only reads its arguments, so this handle
    // is what releases them.
    return VariantPtr::adopt(g_variant_ref_sink(g_variant_builder_end(&arguments)));
}

}  // namespace zarn::platform::gtk
