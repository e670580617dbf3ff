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
    static EventTarget any_label(std::string label) { return {Kind::AnyLabel, std::move(label)}; }
    static EventTarget app() { return {Kind::App, {}}; }
    static EventTarget window(std::string label) { return {Kind::Window, std::move(label)}; }
    static EventTarget webview(std::string label) { return {Kind::Webview, std::move(label)}; }

    bool operator==(const EventTarget&) const = default;
};

}  // namespace zarn::app
