#pragma once
// Files dragged over the web view and dropped on it, reported as DragDrop
// window events: Enter once the drag's file list has arrived, Over as the
// pointer moves, then Drop or Leave. A drag counts when its address list
// (text/uri-list) names at least one local file; its paths are those files'
// paths. Links and text are not reported.
//
// The engine keeps its own handling of every drag: the page still gets its
// drag events, and the dropped links and text (of a file from the desktop
// the engine gives a page nothing). See gtk_drop_navigation_guard.h for
// what a drop never does. This only watches: the engine asks for the
// drag's data as it enters, and its answer reaches this too.
//
// Main-thread only, like the view.

#include <webkit2/webkit2.h>

#include <functional>

#include "shell/platform/window_events.h"

namespace zarn::platform::gtk {

void install_file_drops(WebKitWebView* view, std::function<void(const WindowEvent&)> on_event);

}  // namespace zarn::platform::gtk
