/*
 * Builds the quoted `'sha256-...'` expression by which a Content-Security-Policy allows inline
 * content, with GLib doing the digest and the base64.
 */
#include "tools/embed_assets/hash_source.h"

#include <glib.h>

#include <array>
#include <cstdint>
#include <memory>

namespace zarn::embed {

namespace {

struct ChecksumDeleter {
    void operator()(GChecksum* checksum) const noexcept { g_checksum_free(checksum); }
};

// GLib's strings must go back through `g_free`, not `delete`.
struct GFreeDeleter {
    void operator()(gchar* text) const noexcept { g_free(text); }
};

}  // namespace

std::string sha256_hash_source(std::string_view bytes) {
    std::unique_ptr<GChecksum, ChecksumDeleter> checksum(g_checksum_new(G_CHECKSUM_SHA256));
    g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
    std::array<std::uint8_t, 32> digest{};
    // Capacity on the way in, digest length on the way out.
    gsize digest_size = digest.size();
    g_checksum_get_digest(checksum.get(), digest.data(), &digest_size);
    // 32 bytes become 44 characters, the last one "=" padding.
    std::unique_ptr<gchar, GFreeDeleter> base64(g_base64_encode(digest.data(), digest_size));
    return "'sha256-" + std::string(base64.get()) + "'";
}

}  // namespace zarn::embed
