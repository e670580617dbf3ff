#pragma once
// The built-in "webview" service: the web views of the application's
// windows (one per window, bearing the window's label), their place and
// size, and the engine's web inspector.

#include "shell/app/service.h"

namespace zarn::app {

// Whether pages may open the web inspector. Release builds refuse it.
enum class InspectorAccess { Available, Refused };

inline constexpr const char* kInspectorRefusedText = "the web inspector is not available in release builds";

class WebviewService : public Service {
public:
    explicit WebviewService(InspectorAccess inspector) : inspector_(inspector) {}
    std::string_view name() const override { return "webview"; }
    bool handle_command(App& app, std::string_view command, CommandCall& call) override;

private:
    InspectorAccess inspector_;
};

}  // namespace zarn::app
