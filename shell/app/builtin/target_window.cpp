/*
 * Turns the optional label into a window by reading the argument, checking the grants and looking
 * the window up; the first step that fails supplies the error.
 */
#include "shell/app/builtin/target_window.h"

#include "shell/acl/refusal_texts.h"
#include "shell/acl/target_label.h"
#include "shell/app/app.h"
#include "shell/app/command_args.h"

namespace zarn::app {

Result<std::shared_ptr<Window>> target_window(App& app, const CommandCall& call, std::string_view command) {
    auto label = optional_string_arg(call, command, "label");
    if (!label) return std::move(label).error();
    // A null label counts as absent. The calling window needs no grants check here, but a call may
    // have no window.
    if (!*label) {
        if (!call.window) return make_error("window not found");
        return call.window;
    }
    // Checked before the lookup, so a refused page learns nothing about
    // which windows exist.
    if (!acl::grants_cover_label(call.grants, **label))
        return make_error(acl::not_allowed_for_window_text(call.name, **label));
    auto window = app.get_window(**label);
    if (!window) return make_error("window not found");
    return window;
}

}  // namespace zarn::app
