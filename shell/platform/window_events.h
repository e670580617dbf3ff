#pragma once
// Events a backend reports for one window and its web view.

#include <string>
#include <variant>
#include <vector>

#include "shell/platform/geometry.h"
#include "shell/platform/window_options.h"

namespace zarn::platform {

// A close request; calling `prevent()` keeps the window alive. It points
// at the backend's flag for the one request it belongs to.
class CloseRequested {
public:
    explicit CloseRequested(bool& prevented) : prevented_(&prevented) {}
    void prevent() const { *prevented_ = true; }

private:
    bool* prevented_;
};
struct Moved {
    PhysicalPosition position;
};
struct Resized {
    PhysicalSize size;
};
struct Focused {
    bool focused = false;
};
struct ScaleFactorChanged {
    double scale_factor = 1.0;
    PhysicalSize new_inner_size;
};
struct ThemeChanged {
    Theme theme = Theme::Light;
};
struct Destroyed {};
// Files dragged over the web view and dropped on it, reported only while the
// window's drag_drop_enabled is on. A drag that carries no files (a link,
// text) is not reported. Enter and Drop carry the files' paths; Enter, Over
// and Drop the pointer's position in the web view, in logical pixels. A
// drag ends with Drop or Leave, never both.
enum class DragDropStage { Enter, Over, Drop, Leave };
struct DragDrop {
    DragDropStage stage = DragDropStage::Enter;
    std::vector<std::string> paths;
    double x = 0;
    double y = 0;
};

using WindowEvent =
    std::variant<CloseRequested, Moved, Resized, Focused, ScaleFactorChanged, ThemeChanged, Destroyed, DragDrop>;

enum class PageLoadStage { Started, Finished };

struct PageLoad {
    std::string url;
    PageLoadStage stage = PageLoadStage::Started;
};

// Why a top-level load never reached its page. A load that the user or the
// program cancelled, or one the engine stopped on purpose (a download, a
// policy decision), is not a failure and is not reported.
enum class LoadFailureKind {
    // No answer from the server: no network, a name that does not resolve,
    // a connection refused, reset or timed out.
    Unreachable,
    // The server's certificate is not trusted for its host: expired, made
    // for another host, self-signed, or a portal intercepting the traffic.
    InsecureConnection,
};

struct LoadFailure {
    std::string url;  // the address the load was going to
    LoadFailureKind kind = LoadFailureKind::Unreachable;
    std::string detail;  // the engine's own description, for diagnostics
};

// Why the process that runs a web view's pages ended under it.
enum class WebProcessExit { Crashed, ExceededMemoryLimit };

}  // namespace zarn::platform
