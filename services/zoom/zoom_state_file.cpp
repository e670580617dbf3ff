/*
 * Converts between the zoom file's JSON text and the map of levels. Reading puts each value on a
 * step through zoom_step_near, so callers may compare levels exactly, while writing dumps the map
 * as it stands.
 */
#include "services/zoom/zoom_state_file.h"

#include <nlohmann/json.hpp>

#include "services/zoom/zoom_steps.h"

namespace zarn::services {

Result<ZoomLevels> parse_zoom_file(std::string_view text) {
    if (text.size() > kMaxZoomFileBytes) return make_error("the zoom-state file is larger than it can be");
    // With exceptions off, malformed text yields a discarded value, which is not an object, so the
    // check below rejects it as well.
    const auto document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object()) return make_error("the zoom-state file holds no JSON object");
    ZoomLevels levels;
    for (const auto& [label, value] : document.items()) {
        // A boolean is no number here, though the library can convert it.
        if (!value.is_number()) return make_error("the zoom level of \"" + label + "\" is not a number");
        const auto level = zoom_step_near(value.get<double>());
        if (!level) return make_error("the zoom level of \"" + label + "\" is outside 50% to 300%");
        levels.emplace(label, *level);
    }
    return levels;
}

std::string write_zoom_file(const ZoomLevels& levels) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [label, level] : levels) document[label] = level;
    return document.dump(2);
}

}  // namespace zarn::services
