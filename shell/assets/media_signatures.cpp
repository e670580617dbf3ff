#include "shell/assets/media_signatures.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zarn::assets {

namespace {

using namespace std::string_view_literals;

std::uint32_t byte_at(std::string_view sequence, std::size_t index) {
    return static_cast<std::uint8_t>(sequence[index]);
}

std::uint32_t read_u32_be(std::string_view sequence, std::size_t index) {
    return byte_at(sequence, index) << 24 | byte_at(sequence, index + 1) << 16 | byte_at(sequence, index + 2) << 8 |
           byte_at(sequence, index + 3);
}

// --- WebM ------------------------------------------------------------------

// The size in bytes of the EBML variable-length integer whose first byte is
// sequence[at]: the number of leading zero bits plus one, at most eight.
// Only that first byte is read; the value itself is not needed.
std::size_t vint_size(std::string_view sequence, std::size_t at) {
    constexpr std::size_t max_vint_length = 8;
    std::uint32_t mask = 0x80;
    std::size_t size = 1;
    while (size < max_vint_length && size < sequence.size()) {
        if ((byte_at(sequence, at) & mask) != 0) {
            break;
        }
        mask >>= 1;
        ++size;
    }
    return size;
}

// `pattern` at `offset`, possibly after a run of 0x00 bytes, entirely inside
// the sequence. The sequence's end bounds the padding.
bool matches_padded_sequence(std::string_view sequence, std::string_view pattern, std::size_t offset) {
    std::size_t at = offset;
    while (at < sequence.size() && sequence[at] == '\0') {
        ++at;
    }
    return sequence.size() - at >= pattern.size() && sequence.substr(at, pattern.size()) == pattern;
}

// --- MP3 -------------------------------------------------------------------

constexpr std::array<std::uint32_t, 15> kMp3Rates = {0,      32000,  40000,  48000,  56000,  64000,  80000, 96000,
                                                     112000, 128000, 160000, 192000, 224000, 256000, 320000};
constexpr std::array<std::uint32_t, 15> kMp25Rates = {0,     8000,  16000, 24000,  32000,  40000,  48000, 56000,
                                                      64000, 80000, 96000, 112000, 128000, 144000, 160000};
constexpr std::array<std::uint32_t, 3> kSampleRates = {44100, 48000, 32000};

struct Mp3Frame {
    std::uint32_t version = 0;
    std::uint32_t bitrate = 0;
    std::uint32_t sample_rate = 0;
    std::uint32_t pad = 0;
};

// A Layer III frame header at `s`: all eleven sync bits set, each bit field
// masked first and shifted second, valid bit-rate and sample-rate indexes,
// and layer bits 01.
bool matches_mp3_header(std::string_view sequence, std::size_t s) {
    if (sequence.size() < 4 || sequence.size() - 4 < s) {
        return false;
    }
    const std::uint32_t b1 = byte_at(sequence, s + 1);
    const std::uint32_t b2 = byte_at(sequence, s + 2);
    if (byte_at(sequence, s) != 0xFF || (b1 & 0xE0) != 0xE0) {
        return false;
    }
    const std::uint32_t layer = (b1 & 0x06) >> 1;
    if (layer == 0) {
        return false;
    }
    if ((b2 & 0xF0) >> 4 == 15) {
        return false;
    }
    if ((b2 & 0x0C) >> 2 == 3) {
        return false;
    }
    // Layer bits 01 denote Layer III.
    return 4 - layer == 3;
}

// Only called after matches_mp3_header() accepted the header at `s`, so the
// bit-rate index is below 15 and the sample-rate index below 3.
Mp3Frame parse_mp3_frame(std::string_view sequence, std::size_t s) {
    const std::uint32_t b1 = byte_at(sequence, s + 1);
    const std::uint32_t b2 = byte_at(sequence, s + 2);
    Mp3Frame frame;
    // The low version bit picks the rate table. The size only has to agree
    // with other sniffers on where a second header lies, not decode audio.
    frame.version = (b1 & 0x18) >> 3;
    const std::size_t bitrate_index = (b2 & 0xF0) >> 4;
    frame.bitrate = (frame.version & 0x01) != 0 ? kMp25Rates[bitrate_index] : kMp3Rates[bitrate_index];
    frame.sample_rate = kSampleRates[(b2 & 0x0C) >> 2];
    frame.pad = (b2 & 0x02) >> 1;
    return frame;
}

std::size_t mp3_frame_size(const Mp3Frame& frame) {
    const std::uint32_t scale = frame.version == 1 ? 72 : 144;
    std::uint32_t size = frame.bitrate * scale / frame.sample_rate;
    if (frame.pad != 0) {
        ++size;
    }
    return size;
}

}  // namespace

bool matches_mp4_signature(std::string_view sequence) {
    const std::size_t length = sequence.size();
    if (length < 12) {
        return false;
    }
    const std::uint32_t box_size = read_u32_be(sequence, 0);
    if (length < box_size || box_size % 4 != 0) {
        return false;
    }
    if (sequence.substr(4, 4) != "ftyp"sv) {
        return false;
    }
    if (sequence.substr(8, 3) == "mp4"sv) {
        return true;
    }
    // The four bytes after the major brand are its version; compatible
    // brands follow, four bytes each, up to the end of the box.
    for (std::size_t bytes_read = 16; bytes_read < box_size; bytes_read += 4) {
        if (sequence.substr(bytes_read, 3) == "mp4"sv) {
            return true;
        }
    }
    return false;
}

bool matches_webm_signature(std::string_view sequence) {
    const std::size_t length = sequence.size();
    if (length < 4) {
        return false;
    }
    if (sequence.substr(0, 4) != "\x1A\x45\xDF\xA3"sv) {
        return false;
    }
    // Look for the DocType element (ID 0x4282) among the first header bytes
    // and check that its value is "webm".
    std::size_t iter = 4;
    while (iter < length && iter < 38) {
        if (length - iter >= 2 && sequence.substr(iter, 2) == "\x42\x82"sv) {
            iter += 2;
            if (iter >= length) {
                return false;
            }
            iter += vint_size(sequence, iter);
            if (iter >= length - 4) {
                return false;
            }
            if (matches_padded_sequence(sequence, "webm"sv, iter)) {
                return true;
            }
        }
        ++iter;
    }
    return false;
}

bool matches_mp3_without_id3_signature(std::string_view sequence) {
    const std::size_t length = sequence.size();
    std::size_t s = 0;
    if (!matches_mp3_header(sequence, s)) {
        return false;
    }
    const std::size_t skipped_bytes = mp3_frame_size(parse_mp3_frame(sequence, s));
    // The next frame must start inside the header we have.
    if (skipped_bytes < 4 || skipped_bytes > length - s) {
        return false;
    }
    s += skipped_bytes;
    return matches_mp3_header(sequence, s);
}

}  // namespace zarn::assets
