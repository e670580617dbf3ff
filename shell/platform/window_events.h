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

using WindowEvent = std::variant<CloseRequested, Moved, Resized, Focused, ScaleFactorChanged, ThemeChanged, Destroyed>;

enum class PageLoadStage { Started, Finished };

struct PageLoad {
    std::string url;
    PageLoadStage stage = PageLoadStage::Started;
};

}  // namespace zarn::platform
