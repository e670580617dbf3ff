/*
 * Wires the services, hooks and command handler into a builder, gets the description from the
 * context-creation thread, then builds the application on a GTK platform and runs its loop. The
 * loop's return value becomes the process's exit code. A failed build stops the program before the
 * loop starts.
 */
#include "desktop/src/lib/run.h"

#include <cstdlib>
#include <string>

#include "desktop/src/lib/commands.h"
#include "desktop/src/lib/description.h"
#include "desktop/src/lib/hooks.h"
#include "services/opener/opener_service.h"
#include "services/window_state/window_state_service.h"
#include "services/zoom/zoom_service.h"
#include "shell/app/app_builder.h"
#include "shell/app/context_thread.h"
#include "shell/app/fatal.h"
#include "shell/platform/gtk/gtk_backend.h"

namespace zarn::desktop {

void run(const BuildSettings& settings) {
    auto window_state = std::make_unique<services::WindowStateService>();
    // The application owns the service and outlives every hook that calls it.
    services::WindowStateService* state = window_state.get();
    // Captures the raw pointer, not window_state: the unique_ptr is moved into the builder below
    // and is null from then on.
    SaveWindowStates save_states = [state] { return state->save_states(services::SnapshotAspects::all()); };

    app::AppBuilder builder;
    builder.add_service(std::make_unique<services::OpenerService>(settings.opener_program, settings.hosted_app_url))
        .add_service(std::move(window_state))
        .add_service(std::make_unique<services::ZoomService>())
        .on_page_load(page_load_hook)
        .setup(make_setup_hook(settings.hosted_app_url, std::move(save_states)))
        .invoke_handler(dispatch_command)
        .warm_up_host(settings.hosted_app_host);
    if (!settings.test_trusted_certificate.empty()) {
        builder.trust_certificate(settings.test_trusted_certificate, settings.hosted_app_host);
    }

    app::AppDescription description =
        app::create_description_on_context_thread([&settings] { return build_description(settings); });

    auto platform = platform::gtk::make_gtk_platform();
    auto application = builder.build(*platform, std::move(description));
    if (!application) app::fatal_stop("error while building the application: " + application.error().message);

    const int code = (*application)->run(run_event_hook);
    // std::exit runs no destructors of local objects, so the application is destroyed by hand,
    // while the platform it was built on still exists.
    application->reset();
    std::exit(code);
}

}  // namespace zarn::desktop
