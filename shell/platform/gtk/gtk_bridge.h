#pragma once
// The native end of the page bridge: a script message handler with reply,
// registered in an isolated script world, and the reply channel that
// answers a call exactly once.

#include <webkit2/webkit2.h>

#include <string>

#include "shell/platform/gtk/handle.h"
#include "shell/platform/platform.h"

namespace zarn::platform::gtk {

inline constexpr const char* kBridgeWorld = "zarn-bridge";
inline constexpr const char* kBridgeHandler = "zarnBridge";

class GtkBridgeReply : public BridgeReply {
public:
    GtkBridgeReply(WebKitScriptMessageReply* reply, JSCContext* context);
    ~GtkBridgeReply() override;
    void resolve(std::string json_value) override;
    void reject(std::string json_value) override;

private:
    void answer(bool ok, const std::string& json_value);

    ScriptMessageReplyPtr reply_;
    GObjectPtr<JSCContext> context_;
};

// Adds the transport script and the handler to `manager`; messages go to
// `callbacks.on_bridge_message`, which must outlive the manager's signal.
void install_bridge(WebKitUserContentManager* manager, const WindowCallbacks* callbacks);

// The arguments of one delivery's script call: a vardict {"d": delivery
// text}. The handle owns a full reference, never a floating one: the
// engine's call reads its arguments without taking them, so a floating
// reference handed to it would never be released.
VariantPtr page_event_arguments(const std::string& delivery_json);

// Hands one page-event delivery (JSON text) to the top frame's document: a
// script in the bridge's world dispatches it as a "__zarn_event" DOM event
// whose detail is the JSON text, which the page library picks up.
void deliver_page_event(WebKitWebView* view, const std::string& delivery_json);

}  // namespace zarn::platform::gtk
