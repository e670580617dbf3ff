#pragma once
// Small hand-made tables for tests: files given as plain text, compressed
// here so a test can state its fixture in readable form.

#include <brotli/encode.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/assets/embedded_assets.h"

namespace zarn::assets::testing {

inline std::vector<std::uint8_t> brotli(std::string_view text) {
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
    std::size_t size = out.size();
    BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE, text.size(),
                          reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
    out.resize(size);
    return out;
}

// Owns the paths and streams that the EmbeddedAssets view points into.
class FixtureTable {
public:
    // Adds a file whose stored stream is exactly `stream`.
    void add_stream(std::string path, std::vector<std::uint8_t> stream) {
        paths_.push_back(std::move(path));
        streams_.push_back(std::move(stream));
        files_.push_back({paths_.back(), streams_.back()});
    }
    void add(std::string path, std::string_view text) { add_stream(std::move(path), brotli(text)); }

    EmbeddedAssets assets() const { return {files_, {}, {}}; }

private:
    // Deques keep element addresses stable as files are added.
    std::deque<std::string> paths_;
    std::deque<std::vector<std::uint8_t>> streams_;
    std::vector<EmbeddedFile> files_;
};

}  // namespace zarn::assets::testing
