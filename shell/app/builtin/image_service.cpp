/*
 * Creates image resources from page input and reads them back by id. handle_command filters the
 * command names, checks the thread and hands over to run, which returns either a JSON answer or an
 * error, and the reply is settled in that one place. The three creating commands differ only in
 * how they obtain pixels; all of them finish in add_image, so a failed step leaves nothing in the
 * resource table.
 */
#include "shell/app/builtin/image_service.h"

#include <memory>

#include "shell/app/app.h"
#include "shell/app/command_args.h"
#include "shell/app/command_array_args.h"
#include "shell/app/resources/image_resource.h"
#include "shell/image/image_decoder.h"
#include "shell/image/image_file.h"
#include "shell/image/image_limits.h"

namespace zarn::app {
namespace {

using nlohmann::json;

// Takes over the pixel buffer by move and returns the new table id, which is the number the page
// uses from then on.
ResourceId add_image(App& app, image::DecodedImage decoded) {
    return app.resources().add(std::make_shared<ImageResource>(decoded.width, decoded.height, std::move(decoded.rgba)));
}

Result<json> new_image(App& app, std::string_view command, const CommandCall& call) {
    auto width = required_u32_arg(call, command, "width");
    if (!width) return std::move(width).error();
    auto height = required_u32_arg(call, command, "height");
    if (!height) return std::move(height).error();
    // The size is checked before the pixels are read, so that an oversized
    // image is refused by its numbers alone.
    auto expected = image::rgba_byte_count(*width, *height);
    if (!expected) return std::move(expected).error();
    auto rgba = required_byte_array_arg(call, command, "rgba");
    if (!rgba) return std::move(rgba).error();
    // The byte count must match exactly, neither short nor long. A 2x3 image needs 2 x 3 x 4 = 24
    // bytes, so 18 bytes (three per pixel) are refused.
    if (rgba->size() != *expected) {
        return make_error(invalid_args_text(
            "rgba", command,
            "expected " + std::to_string(*expected) + " bytes (width x height x 4) for a " + std::to_string(*width) +
                "x" + std::to_string(*height) + " image, got " + std::to_string(rgba->size())));
    }
    return json(add_image(app, {*width, *height, std::move(rgba).value()}));
}

Result<json> image_from_bytes(App& app, std::string_view command, const CommandCall& call) {
    // The file may also come as the call's raw byte payload, which is far
    // smaller on the way than an array of numbers.
    if (call.has_bytes_payload()) {
        // std::get throws if the arguments hold another alternative, so it may run only after the
        // has_bytes_payload test.
        auto decoded = image::decode_image(std::get<std::vector<std::uint8_t>>(call.args));
        if (!decoded) return std::move(decoded).error();
        return json(add_image(app, std::move(decoded).value()));
    }
    auto bytes = required_byte_array_arg(call, command, "bytes");
    if (!bytes) return std::move(bytes).error();
    auto decoded = image::decode_image(*bytes);
    if (!decoded) return std::move(decoded).error();
    return json(add_image(app, std::move(decoded).value()));
}

// Reading and decoding are separate steps, each with its own error, so the page can tell an
// unreadable file from undecodable content.
Result<json> image_from_path(App& app, std::string_view command, const CommandCall& call) {
    auto path = required_string_arg(call, command, "path");
    if (!path) return std::move(path).error();
    auto bytes = image::read_image_file(*path);
    if (!bytes) return std::move(bytes).error();
    auto decoded = image::decode_image(*bytes);
    if (!decoded) return std::move(decoded).error();
    return json(add_image(app, std::move(decoded).value()));
}

Result<std::shared_ptr<ImageResource>> find_image(App& app, std::string_view command, const CommandCall& call) {
    auto rid = required_u32_arg(call, command, "rid");
    if (!rid) return std::move(rid).error();
    auto image = app.resources().get<ImageResource>(*rid);
    if (!image) return make_error("image resource " + std::to_string(*rid) + " not found");
    return image;
}

// The creating commands return before find_image, because they carry no rid.
Result<json> run(App& app, std::string_view command, const CommandCall& call) {
    if (command == "new") return new_image(app, command, call);
    if (command == "from_bytes") return image_from_bytes(app, command, call);
    if (command == "from_path") return image_from_path(app, command, call);
    auto image = find_image(app, command, call);
    if (!image) return std::move(image).error();
    if (command == "rgba") return json((*image)->rgba());
    // Whatever name is left is taken to be "size". This relies on the filter in handle_command: a
    // command added there without a branch here would be answered with width and height.
    return json{{"width", (*image)->width()}, {"height", (*image)->height()}};
}

}  // namespace

bool ImageService::handle_command(App& app, std::string_view command, CommandCall& call) {
    // Foreign names are turned away before the thread check and before any argument is read, so
    // the reply stays free for the caller.
    if (command != "new" && command != "from_bytes" && command != "from_path" && command != "rgba" && command != "size")
        return false;
    app.affinity().check("ImageService::handle_command");  // the resource table is main-thread only
    auto answer = run(app, command, call);
    if (answer) call.reply.resolve(*answer);
    else call.reply.reject(answer.error().message);
    return true;
}

}  // namespace zarn::app
