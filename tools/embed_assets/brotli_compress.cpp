/*
 * Compresses a whole buffer in one call, into an output sized beforehand for the worst case.
 */
#include "tools/embed_assets/brotli_compress.h"

#include <brotli/encode.h>

namespace zarn::embed {

Result<std::vector<std::uint8_t>> brotli_compress(std::string_view bytes) {
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()));
    // The bound is 0 only when it overflows; empty input still gets a nonzero one.
    if (out.empty()) {
        return make_error("input too large to compress");
    }
    // Passed in as the capacity, returned as the bytes written.
    std::size_t out_size = out.size();
    const BROTLI_BOOL ok =
        BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE, bytes.size(),
                              reinterpret_cast<const std::uint8_t*>(bytes.data()), &out_size, out.data());
    if (ok != BROTLI_TRUE) {
        return make_error("brotli compression failed");
    }
    out.resize(out_size);
    return out;
}

}  // namespace zarn::embed
