#pragma once
// How large a menu a page may build. Generous for any real menu, and small
// enough that drawing one never stalls the main loop.

#include <cstddef>

namespace zarn::app {

inline constexpr std::size_t kMaxItemsPerMenu = 1000;
inline constexpr std::size_t kMaxMenuNesting = 16;       // submenus inside submenus
inline constexpr std::size_t kMaxMenuTextLength = 1000;  // characters
// Entries in one drawn menu, counting an item each time a shared submenu
// repeats it.
inline constexpr std::size_t kMaxDrawnEntries = 20000;

}  // namespace zarn::app
