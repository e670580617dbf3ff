/*
 * Looks up files in the embedded table and unpacks their brotli streams in memory. find_file
 * returns a pointer into the table, and decompress turns such an entry into a string the caller
 * owns. Nothing is cached, so each decompress call does the whole work again, with its own
 * decoder.
 */
#include "shell/assets/embedded_assets.h"

#include <brotli/decode.h>

#include <array>
#include <memory>

namespace zarn::assets {

namespace {

// Frees the decoder on every return path of decompress, errors included.
struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const noexcept { BrotliDecoderDestroyInstance(state); }
};
using Decoder = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

Error decompress_error(const EmbeddedFile& file, std::string_view why) {
    std::string message = "cannot decompress embedded file ";
    message += file.path;
    message += ": ";
    message += why;
    return make_error(std::move(message));
}

}  // namespace

const EmbeddedFile* find_file(const EmbeddedAssets& assets, std::string_view path) noexcept {
    // A linear scan; if a path occurs twice, the first entry wins.
    for (const EmbeddedFile& file : assets.files) {
        if (file.path == path) {
            return &file;
        }
    }
    return nullptr;
}

Result<std::string> decompress(const EmbeddedFile& file) {
    Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) {
        return decompress_error(file, "out of memory");
    }

    std::string out;
    std::array<std::uint8_t, 16 * 1024> chunk{};
    const std::uint8_t* next_in = file.brotli.data();
    std::size_t available_in = file.brotli.size();

    // The stream API avoids trusting any size recorded beside the data: the
    // output grows chunk by chunk until the stream says it is complete.
    for (;;) {
        // The output window restarts on each pass because the chunk is reused, while next_in and
        // available_in carry the decoder's progress through the input.
        std::uint8_t* next_out = chunk.data();
        std::size_t available_out = chunk.size();
        const BrotliDecoderResult result =
            BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        // Appended before the result is examined, since the final call can also produce bytes. A
        // 20000-byte file arrives as 16384 bytes, then 3616.
        out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - available_out);

        switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                if (available_in != 0) {
                    return decompress_error(file, "trailing bytes after the end of the stream");
                }
                return out;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT: continue;
            // The whole stream was supplied up front, so a request for more input means its end is
            // missing.
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT: return decompress_error(file, "the stream is truncated");
            case BROTLI_DECODER_RESULT_ERROR:
                return decompress_error(file, BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())));
        }
        return decompress_error(file, "unexpected decoder state");
    }
}

}  // namespace zarn::assets
