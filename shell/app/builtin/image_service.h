#pragma once
// The built-in "image" service: images that page script creates from raw
// RGBA (`new`), from PNG or JPEG bytes (`from_bytes`) or from a PNG or JPEG
// file (`from_path`) live in the application's resource table as
// ImageResource; `rgba` and `size` read them back by resource id, and
// `resources|close` releases them. Decoding and the size limits are in
// shell/image. Main thread only, checked at each command.

#include "shell/app/service.h"

namespace zarn::app {

class ImageService : public Service {
public:
    std::string_view name() const override { return "image"; }
    bool handle_command(App& app, std::string_view command, CommandCall& call) override;
};

}  // namespace zarn::app
