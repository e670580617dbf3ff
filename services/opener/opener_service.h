#pragma once
// The link-opening service, named "shell" on the page bridge. It adds its
// page API (the member `shell` of the bridge's global object) to every page,
// and a script that sends anchors with target="_blank" to it.
//
// Page commands:
//   open {path, with?}  hands an address that its open scope admits to the
//                       desktop's opener (or the program `with` names),
//                       started detached; answers null once the program
//                       runs, or the reason it does not;
//   execute, spawn, stdin_write, kill
//                       exist for the permission table to refuse; this
//                       program starts no child processes, so called
//                       anyway they refuse too.
// A new-window request of a web view sends its address to the desktop's
// opener once when the top frame of the hosted application or of a local
// page asked and the open scope admits the address, as for an `open` call;
// every other request is dropped (see new_window_rule.h).
// When the desktop's opener is not installed, the default handler is
// launched through the platform instead; when nothing can open an address,
// the page's `open` call fails with the reason.
// "Open Link in Browser" from a web view's context menu takes the page's own
// path: it is an `open` call with the link's address, so the open scope
// admits or refuses it exactly as it would a page's call.
//
// Threads: everything here is called on the main thread. Argument errors are
// answered at once; the scope test and the start run on the service's task
// runner, and the answer is posted back to the main thread.

#include <memory>
#include <string>
#include <vector>

#include "services/opener/new_window_rule.h"
#include "shell/app/service.h"
#include "shell/app/task_runner.h"

namespace zarn::services {

class OpenerService : public app::Service {
public:
    // `desktop_opener`: the program that opens an address with the desktop's
    // default handler ("xdg-open", or a path). `search_path`: the folders
    // searched for programs named without a path. `hosted_origin`: the
    // hosted application's address, whose top frame may open new windows;
    // empty for none.
    OpenerService(std::string desktop_opener, std::vector<std::string> search_path,
                  std::string_view hosted_origin = {});
    // The same, searching the folders of this process's PATH.
    explicit OpenerService(std::string desktop_opener, std::string_view hosted_origin = {});
    ~OpenerService() override;

    std::string_view name() const override { return "shell"; }
    // Reads the `open` setting; a pattern that does not compile fails with
    // "invalid regex <pattern>: <reason>".
    Result<void> setup(app::App& app, const std::string& settings) override;
    std::vector<std::string> page_scripts() const override;
    bool handle_command(app::App& app, std::string_view command, app::CommandCall& call) override;
    bool on_new_window_request(app::App& app, app::Window& window, const platform::NewWindowRequest& request) override;
    bool on_open_link_externally(app::App& app, app::Window& window, const std::string& url) override;

    struct Launcher;

private:
    void open(app::App& app, app::CommandCall& call);

    std::string desktop_opener_;
    std::vector<std::string> search_path_;
    opener::RequestingOriginRule requesting_origins_;
    std::shared_ptr<const Launcher> launcher_;  // set up by setup()
    app::TaskRunner runner_;                    // last: joined before the rest goes
};

}  // namespace zarn::services
