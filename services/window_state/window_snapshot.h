#pragma once
// What the window-state service remembers of one window, and which parts of
// it (the aspects) an operation captures or restores. Plain values, usable
// from any thread; the shared copy lives in SnapshotCache.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include "shell/core/result.h"

namespace zarn::services {

// One bit per aspect; the values are part of the page API and the commands.
enum class Aspect : std::uint32_t {
    Size = 1,
    Position = 2,
    Maximized = 4,
    Visible = 8,
    Decorations = 16,
    Fullscreen = 32,
};

// A set of aspects. Only the six bits above are valid, so every value of
// this type is at most 63.
class SnapshotAspects {
public:
    static constexpr std::uint32_t kAllBits = 63;

    constexpr SnapshotAspects() = default;
    constexpr SnapshotAspects(std::initializer_list<Aspect> aspects) {
        for (Aspect aspect : aspects) bits_ |= static_cast<std::uint32_t>(aspect);
    }
    static constexpr SnapshotAspects all() { return SnapshotAspects(kAllBits); }

    // Refuses bits outside the six with "Invalid state flags bits: <value>".
    static Result<SnapshotAspects> from_bits(std::uint32_t bits) {
        if (bits > kAllBits) return make_error("Invalid state flags bits: " + std::to_string(bits));
        return SnapshotAspects(bits);
    }

    constexpr bool has(Aspect aspect) const { return (bits_ & static_cast<std::uint32_t>(aspect)) != 0; }
    constexpr SnapshotAspects without(Aspect aspect) const {
        return SnapshotAspects(bits_ & ~static_cast<std::uint32_t>(aspect));
    }
    constexpr std::uint32_t bits() const { return bits_; }
    constexpr bool operator==(const SnapshotAspects&) const = default;

private:
    constexpr explicit SnapshotAspects(std::uint32_t bits) : bits_(bits) {}
    std::uint32_t bits_ = 0;
};

// Sizes and positions are physical pixels in desktop coordinates, as the
// platform reports them; the service never converts them. The member order
// is the order of the fields in the state file.
struct WindowSnapshot {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Where the window was before its most recent tracked move; a maximized
    // window is restored here, since x and y then hold the maximized frame.
    std::int32_t prev_x = 0;
    std::int32_t prev_y = 0;
    bool maximized = false;
    bool visible = true;
    bool decorated = true;
    bool fullscreen = false;

    bool operator==(const WindowSnapshot&) const = default;

    // The default value means "nothing saved": a restore records the
    // window's present state instead of applying it.
    bool is_empty() const { return *this == WindowSnapshot{}; }
};

// Snapshots by label (or mapped key), compared byte for byte. Ordered, so
// the file is written in the same order every time.
using SnapshotRecords = std::map<std::string, WindowSnapshot, std::less<>>;

}  // namespace zarn::services
