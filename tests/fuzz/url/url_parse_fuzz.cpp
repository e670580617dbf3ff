// Feeds arbitrary bytes to the URL parser, alone and against a base, and to
// a setter, the host parser and the percent-encoder.
// Beyond memory safety it checks what the parser promises: a serialization
// is ASCII and parses back to itself.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "shell/url/url.h"

namespace {

using zarn::url::ParserState;
using zarn::url::Url;

[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void check_ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) fail("non-ASCII serialization", text);
    }
}

void check_round_trip(const Url& url) {
    const std::string href = url.href();
    check_ascii(href);
    auto again = zarn::url::parse(href);
    if (!again) fail("serialization does not parse", href);
    if (again->href() != href) fail("serialization changes when parsed again", href);
    check_ascii(url.origin());
}

constexpr std::string_view kBases[] = {
    "https://user:pass@app.zarn.to:8443/feed/42?sort=new#top",
    "file:///C:/dir/file",
    "zarn:opaque?q",
    "zarn://host/p/q",
};

constexpr ParserState kOverrides[] = {
    ParserState::SchemeStart, ParserState::Host,  ParserState::Hostname, ParserState::Port,
    ParserState::PathStart,   ParserState::Query, ParserState::Fragment,
};

// Runs the parser the way the matching URL setter does, with the setter's
// own guards and preparation, since bare state overrides can build URLs no
// setter would (a port on a file URL, say).
void apply_setter(Url& url, ParserState state, std::string_view value) {
    switch (state) {
        case ParserState::SchemeStart: (void)zarn::url::parse_into(std::string(value) + ":", url, state); return;
        case ParserState::Host:
        case ParserState::Hostname:
            if (!url.has_opaque_path) (void)zarn::url::parse_into(value, url, state);
            return;
        case ParserState::Port:
            if (!url.host || url.host->empty() || url.scheme == "file") return;
            if (value.empty()) url.port.reset();
            else (void)zarn::url::parse_into(value, url, state);
            return;
        case ParserState::PathStart:
            if (url.has_opaque_path) return;
            url.path.clear();
            (void)zarn::url::parse_into(value, url, state);
            return;
        case ParserState::Query:
        case ParserState::Fragment: {
            std::optional<std::string>& part = state == ParserState::Query ? url.query : url.fragment;
            if (value.empty()) {
                part.reset();
                return;
            }
            const char lead = state == ParserState::Query ? '?' : '#';
            if (value.front() == lead) value.remove_prefix(1);
            part.emplace();
            (void)zarn::url::parse_into(value, url, state);
            return;
        }
        default: return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks a base and a setter; the rest is the input.
    const unsigned selector = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

    if (auto url = zarn::url::parse(input)) check_round_trip(*url);

    const std::string_view base_text = kBases[selector % std::size(kBases)];
    auto base = zarn::url::parse(base_text);
    if (!base) fail("base does not parse", base_text);
    if (auto url = zarn::url::parse(input, &*base)) check_round_trip(*url);

    Url changed = *base;
    apply_setter(changed, kOverrides[(selector / std::size(kBases)) % std::size(kOverrides)], input);
    check_round_trip(changed);

    const bool is_opaque = (selector & 0x80U) != 0;
    if (auto host = zarn::url::parse_host(input, is_opaque)) {
        check_ascii(*host);
        auto again = zarn::url::parse_host(*host, is_opaque);
        if (!again || *again != *host) fail("host changes when parsed again", *host);
    }

    const std::string encoded = zarn::url::percent_encode(input, zarn::url::EncodeSet::Component);
    check_ascii(encoded);
    if (zarn::url::percent_encode(zarn::url::percent_decode(encoded), zarn::url::EncodeSet::Component) != encoded) {
        fail("component encoding does not survive decoding", encoded);
    }
    return 0;
}
