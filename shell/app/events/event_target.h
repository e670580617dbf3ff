#pragma once
// Who an emitted event is for. `Any` reaches every listener; the labelled
// kinds reach listeners registered for that window, web view or either.

#include <string>

namespace zarn::app {

struct EventTarget {
    enum class Kind { Any, AnyLabel, App, Window, Webview };
    Kind kind = Kind::Any;
    std::string label;  // for AnyLabel, Window and Webview

    static EventTarget any() { return {}; }
    static EventTarget window(std::string label) { return {Kind::Window, std::move(label)}; }
};

}  // namespace zarn::app
