#include "desktop/src/lib/run.h"

#include <cstdlib>
#include <string>

#include "desktop/src/lib/build_settings.h"
#include "desktop/src/lib/commands.h"
#include "desktop/src/lib/description.h"
#include "desktop/src/lib/hooks.h"
#include "shell/app/app_builder.h"
#include "shell/app/context_thread.h"
#include "shell/app/fatal.h"
#include "shell/platform/gtk/gtk_backend.h"
#include "services/opener/opener_service.h"
#include "services/window_state/window_state_service.h"

namespace zarn::desktop {

void run() {
    app::AppBuilder builder;
    builder.add_service(std::make_unique<services::OpenerService>())
        .add_service(std::make_unique<services::WindowStateService>())
        .on_page_load(page_load_hook)
        .setup(setup_hook)
        .invoke_handler(dispatch_command);
    if (!kTestTrustedCertificate.empty()) {
        builder.trust_certificate(std::string(kTestTrustedCertificate), std::string(kHostedAppHost));
    }

    app::AppDescription description = app::create_description_on_context_thread(build_description);

    auto platform = platform::gtk::make_gtk_platform();
    auto application = builder.build(*platform, std::move(description));
    if (!application) app::fatal_stop("error while building the application: " + application.error().message);

    const int code = (*application)->run(run_event_hook);
    application->reset();
    std::exit(code);
}

}  // namespace zarn::desktop
