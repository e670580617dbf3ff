#pragma once
// The table of files compiled into the executable. Each file is stored as a
// brotli stream and decompressed when it is served, so the table costs a
// fraction of the pages' size in the binary. Tables are generated at build
// time by tools/embed_assets (see cmake/ZarnEmbed.cmake) and never edited
// by hand; everything here is constant data with static storage.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/core/result.h"

namespace zarn::assets {

struct EmbeddedFile {
    // Request path with its leading slash, e.g. "/index.html".
    std::string_view path;
    // The file's bytes as one complete brotli stream.
    std::span<const std::uint8_t> brotli;
};

struct EmbeddedAssets {
    std::span<const EmbeddedFile> files;
    // Content-security-policy hash sources of the embedded scripts, each in
    // the quoted form "'sha256-<base64 digest>'".
    std::span<const std::string_view> script_hashes;
    // Hash sources of inline scripts inside the pages.
    std::span<const std::string_view> inline_script_hashes;
};

// The file stored under `path` (exact, case-sensitive match of the whole
// key, leading slash included), or nullptr when the table has none. A pure
// lookup: any byte sequence is a valid argument and nothing else is read.
const EmbeddedFile* find_file(const EmbeddedAssets& assets, std::string_view path) noexcept;

// The decompressed bytes of `file`. A corrupt or truncated stream, or one
// followed by stray bytes, is an error value naming the file.
Result<std::string> decompress(const EmbeddedFile& file);

}  // namespace zarn::assets
