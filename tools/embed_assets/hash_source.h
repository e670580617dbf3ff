#pragma once
// Content-security-policy hash sources for embedded scripts.

#include <string>
#include <string_view>

namespace zarn::embed {

// "'sha256-<base64 of the SHA-256 digest of bytes>'", quotes included, the
// form a policy's script-src lists.
std::string sha256_hash_source(std::string_view bytes);

}  // namespace zarn::embed
