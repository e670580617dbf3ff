/*
 * Reads a live platform window into a WindowSnapshot, asking only the queries that the requested
 * aspects need. capture_window refreshes an existing record: it learns the frame state first and
 * lets size and position through only for a normal frame. present_state fills a fresh snapshot
 * without that test, so a maximized window yields its maximized size there. Both stop at the first
 * failing query; capture_window may by then have changed the caller's record, while present_state
 * returns no snapshot at all.
 */
#include "services/window_state/window_capture.h"

namespace zarn::services {

Result<void> capture_window(const platform::PlatformWindow& window, WindowSnapshot& snapshot, SnapshotAspects aspects) {
    const bool geometry = aspects.has(Aspect::Size) || aspects.has(Aspect::Position);
    bool maximized = false;
    bool minimized = false;
    // Size and position depend on the frame state, so it is asked for them too, and then only
    // tested. With Position alone, a maximized window answers all four state queries, the record's
    // maximized flag is left alone, and x and y keep their old values.
    if (geometry || aspects.has(Aspect::Maximized)) {
        auto answer = window.is_maximized();
        if (!answer) return std::move(answer).error();
        maximized = *answer;
    }
    if (geometry) {
        auto answer = window.is_minimized();
        if (!answer) return std::move(answer).error();
        minimized = *answer;
    }
    if (aspects.has(Aspect::Maximized)) snapshot.maximized = maximized;
    bool fullscreen = false;
    if (geometry || aspects.has(Aspect::Fullscreen)) {
        auto answer = window.is_fullscreen();
        if (!answer) return std::move(answer).error();
        fullscreen = *answer;
    }
    if (aspects.has(Aspect::Fullscreen)) snapshot.fullscreen = fullscreen;
    bool tiled = false;
    if (geometry) {
        auto answer = window.is_tiled();
        if (!answer) return std::move(answer).error();
        tiled = *answer;
    }
    if (aspects.has(Aspect::Decorations)) {
        auto answer = window.is_decorated();
        if (!answer) return std::move(answer).error();
        snapshot.decorated = *answer;
    }
    if (aspects.has(Aspect::Visible)) {
        auto answer = window.is_visible();
        if (!answer) return std::move(answer).error();
        snapshot.visible = *answer;
    }
    // A maximized, minimized, full-screen or tiled frame says nothing about
    // the size and place the user gave the window, so the last tracked ones
    // stay.
    if (maximized || minimized || fullscreen || tiled) return success();
    if (aspects.has(Aspect::Size)) {
        auto size = window.inner_size();
        if (!size) return std::move(size).error();
        // Both sides must be above zero or neither is stored: an 800 x 0 answer keeps the old
        // width as well as the old height.
        if (size->width > 0 && size->height > 0) {
            snapshot.width = size->width;
            snapshot.height = size->height;
        }
    }
    if (aspects.has(Aspect::Position)) {
        auto position = window.outer_position();
        if (!position) return std::move(position).error();
        snapshot.x = position->x;
        snapshot.y = position->y;
    }
    return success();
}

Result<WindowSnapshot> present_state(const platform::PlatformWindow& window, SnapshotAspects aspects) {
    WindowSnapshot snapshot;
    if (aspects.has(Aspect::Size)) {
        auto size = window.inner_size();
        if (!size) return std::move(size).error();
        snapshot.width = size->width;
        snapshot.height = size->height;
    }
    if (aspects.has(Aspect::Position)) {
        auto position = window.outer_position();
        if (!position) return std::move(position).error();
        snapshot.x = position->x;
        snapshot.y = position->y;
    }
    // Row i here names the query whose answer goes into fields[i] below, so a row added or moved
    // in one array must change in the other.
    const std::pair<Aspect, Result<bool> (platform::PlatformWindow::*)() const> flags[] = {
        {Aspect::Maximized, &platform::PlatformWindow::is_maximized},
        {Aspect::Visible, &platform::PlatformWindow::is_visible},
        {Aspect::Decorations, &platform::PlatformWindow::is_decorated},
        {Aspect::Fullscreen, &platform::PlatformWindow::is_fullscreen},
    };
    bool* fields[] = {&snapshot.maximized, &snapshot.visible, &snapshot.decorated, &snapshot.fullscreen};
    for (std::size_t i = 0; i < std::size(flags); ++i) {
        // An aspect not asked for keeps its WindowSnapshot default, so visible and decorated stay
        // true without a query.
        if (!aspects.has(flags[i].first)) continue;
        auto answer = (window.*flags[i].second)();
        if (!answer) return std::move(answer).error();
        *fields[i] = *answer;
    }
    return snapshot;
}

}  // namespace zarn::services
