// The URL parser's entry points, its driving loop, and the states that read
// the scheme and the authority (credentials, host, port). The file, path,
// query and fragment states live in url_parser_path_states.cpp.

#include "shell/url/url_parser.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "shell/url/code_points.h"
#include "shell/url/encode_sets.h"
#include "shell/url/host_parser.h"
#include "shell/url/utf8.h"

namespace zarn::url {
namespace {

// Turns text into a Url record, or edits an existing one, with a state machine over bytes. parse()
// and parse_into() clean the text through prepare_input() and hand a view of it to a Parser, whose
// run() passes the byte at pointer_ to the function of the current state. That function writes
// into url_, gathers unfinished text in buffer_ and picks the next state. run() then advances
// pointer_, so a state that wants its byte read again by the next one steps back first. special_
// has to follow url_.scheme, because it decides whether a backslash counts as a slash.
Error url_error() { return make_error("Invalid URL"); }

// Each flag gates a slower pass in prepare_input(): has_non_ascii the UTF-8 validation,
// has_tab_or_newline the copy that drops those bytes.
struct InputScan {
    bool has_non_ascii = false;
    bool has_tab_or_newline = false;
};

// Looks at eight bytes at a time: nearly every input is plain ASCII with no
// tabs or newlines, and this check runs on every parse.
InputScan scan_input(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101U;
    constexpr std::uint64_t kHighs = 0x8080808080808080U;
    std::uint64_t high_bits = 0;
    std::uint64_t below_0e = 0;  // some byte is under 0x0E, where tab, LF and CR lie
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        // memcpy because the text need not be aligned for a 64-bit load. Byte order does not
        // matter, since the tests below treat all eight bytes alike.
        std::memcpy(&word, text.data() + at, 8);
        high_bits |= word;
        // Subtracting 0x0E from a smaller byte sets its top bit: a tab, 0x09, becomes 0xFB, while
        // "a", 0x61, becomes 0x53. "& ~word" discards bytes whose top bit was set beforehand. A
        // borrow can spill into the next byte, but only out of one that was itself under 0x0E, so
        // zero or nonzero is right for the word as a whole.
        below_0e |= (word - kOnes * 0x0E) & ~word & kHighs;
    }
    InputScan scan;
    scan.has_non_ascii = (high_bits & kHighs) != 0;
    // A hit may be some other control byte, such as 0x01, so the byte loop then rereads from the
    // start to settle it. Without a hit, just the tail of at most seven bytes is left to check.
    const std::size_t checked_to = below_0e != 0 ? 0 : at;
    for (std::size_t i = checked_to; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        scan.has_non_ascii = scan.has_non_ascii || byte >= 0x80;
        scan.has_tab_or_newline = scan.has_tab_or_newline || is_ascii_tab_or_newline(byte);
    }
    return scan;
}

// Strips leading and trailing C0 controls and spaces when asked, repairs
// ill-formed UTF-8, and drops tabs and newlines. Copies only when needed.
std::string_view prepare_input(std::string_view input, bool strip, std::string& storage) {
    // The returned view points into either the input or `storage`, so both must outlive its use.
    std::string_view text = input;
    if (strip) {
        while (!text.empty() && is_c0_control_or_space(static_cast<unsigned char>(text.front()))) {
            text.remove_prefix(1);
        }
        while (!text.empty() && is_c0_control_or_space(static_cast<unsigned char>(text.back()))) {
            text.remove_suffix(1);
        }
    }
    const InputScan scan = scan_input(text);
    // Repair has to come before tabs are dropped: in "\xC3\t\xA9" the two stray bytes become two
    // U+FFFD, whereas dropping the tab first would join them into a valid "é".
    if (scan.has_non_ascii && !is_valid_utf8(text)) {
        storage = replace_invalid_utf8(text);
        text = storage;
    }
    if (!scan.has_tab_or_newline) return text;

    // Built in a separate string because `text` may be a view of `storage` at this point.
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text) {
        if (!is_ascii_tab_or_newline(c)) cleaned.push_back(c);
    }
    storage = std::move(cleaned);
    return storage;
}

}  // namespace

// `storage` is declared first and lives to the end of the call, as the Parser keeps a view and not
// a copy. On failure the partly filled record is dropped and the error alone is returned.
Result<Url> parse(std::string_view input, const Url* base) {
    std::string storage;
    std::string_view text = prepare_input(input, true, storage);
    // Parsed in place, so the finished record is never moved.
    Result<Url> result{Url{}};
    if (!Parser(text, base, result.value(), std::nullopt).run()) return url_error();
    return result;
}

// Surrounding spaces are kept here, unlike in parse(), and there is no base. `url` is edited in
// place: what a state wrote stays even if a later state fails, and the path state appends to the
// segments already present.
Result<void> parse_into(std::string_view input, Url& url, ParserState state_override) {
    std::string storage;
    std::string_view text = prepare_input(input, false, storage);
    if (!Parser(text, nullptr, url, state_override).run()) return url_error();
    return success();
}

// special_ starts from the scheme the record already has, so an override that begins at the host
// or path follows the right slash rules without passing through set_scheme().
Parser::Parser(std::string_view input, const Url* base, Url& url, std::optional<ParserState> state_override)
    : input_(input),
      base_(base),
      url_(url),
      state_override_(state_override),
      state_(state_override.value_or(ParserState::SchemeStart)),
      special_(is_special_scheme(url.scheme)) {}

// The end of input is dispatched too, as kEof, so that states can finish what they hold. If a
// state steps back at the end, pointer_ drops below `size` and the loop goes on, giving the next
// state its own kEof. pointer_ is signed because stepping back from the first byte makes it -1
// until the increment.
bool Parser::run() {
    const auto size = static_cast<std::ptrdiff_t>(input_.size());
    for (;;) {
        int c = pointer_ < size ? static_cast<unsigned char>(input_[static_cast<std::size_t>(pointer_)]) : kEof;
        Step step = dispatch(c);
        if (step == Step::Fail) return false;
        if (step == Step::Return || pointer_ >= size) return true;
        ++pointer_;
    }
}

Parser::Step Parser::dispatch(int c) {
    switch (state_) {
        case ParserState::SchemeStart: return scheme_start(c);
        case ParserState::Scheme: return scheme(c);
        case ParserState::NoScheme: return no_scheme(c);
        case ParserState::SpecialRelativeOrAuthority: return special_relative_or_authority(c);
        case ParserState::PathOrAuthority: return path_or_authority(c);
        case ParserState::Relative: return relative(c);
        case ParserState::RelativeSlash: return relative_slash(c);
        case ParserState::SpecialAuthoritySlashes: return special_authority_slashes(c);
        case ParserState::SpecialAuthorityIgnoreSlashes: return special_authority_ignore_slashes(c);
        case ParserState::Authority: return authority(c);
        case ParserState::Host:
        case ParserState::Hostname: return host(c);
        case ParserState::Port: return port(c);
        case ParserState::File: return file(c);
        case ParserState::FileSlash: return file_slash(c);
        case ParserState::FileHost: return file_host(c);
        case ParserState::PathStart: return path_start(c);
        case ParserState::Path: return path(c);
        case ParserState::OpaquePath: return opaque_path(c);
        case ParserState::Query: return query(c);
        case ParserState::Fragment: return fragment(c);
    }
    return Step::Fail;
}

// Looks at the byte after pointer_, not the one at it. At the last byte or beyond, the answer is
// false.
bool Parser::remaining_starts_with(char expected) const {
    auto next = static_cast<std::size_t>(pointer_ + 1);
    return pointer_ + 1 >= 0 && next < input_.size() && input_[next] == expected;
}

std::string_view Parser::rest() const {
    auto at = static_cast<std::size_t>(pointer_);
    return at < input_.size() ? input_.substr(at) : std::string_view();
}

// Scheme changes go through here so that special_ stays in step; a stale value would make
// is_host_end(), path() and query() apply the wrong rules.
void Parser::set_scheme(std::string_view scheme) {
    url_.scheme = scheme;
    special_ = is_special_scheme(url_.scheme);
}

// Dereferences base_ unchecked: scheme() and no_scheme() choose the relative states only when
// there is a base.
void Parser::copy_authority_from_base() {
    url_.username = base_->username;
    url_.password = base_->password;
    url_.host = base_->host;
    url_.port = base_->port;
}

// Where a host (or port) ends: "/", "?", "#", the end, or "\" in special URLs.
bool Parser::is_host_end(int c) const {
    return c == kEof || c == '/' || c == '?' || c == '#' || (special_ && c == '\\');
}

Parser::Step Parser::scheme_start(int c) {
    if (is_ascii_alpha(c)) {
        buffer_.push_back(ascii_lower(static_cast<char>(c)));
        state_ = ParserState::Scheme;
    } else if (!state_override_) {
        // The byte is not consumed: no_scheme() sees it again and decides by it.
        state_ = ParserState::NoScheme;
        --pointer_;
    } else {
        return Step::Fail;
    }
    return Step::Continue;
}

Parser::Step Parser::scheme(int c) {
    auto is_scheme_code_point = [](int next) {
        return is_ascii_alphanumeric(next) || next == '+' || next == '-' || next == '.';
    };
    if (is_scheme_code_point(c)) {
        // The first letter was lowered by scheme_start(), so only the bytes added by this run need
        // it.
        const auto start = buffer_.size();
        take_run(buffer_, [&](int next) { return !is_scheme_code_point(next); });
        for (auto i = start; i < buffer_.size(); ++i) buffer_[i] = ascii_lower(buffer_[i]);
        return Step::Continue;
    }
    if (c != ':') {
        if (state_override_) return Step::Fail;
        // Not a scheme after all: read the input again as a relative URL.
        buffer_.clear();
        state_ = ParserState::NoScheme;
        // run() increments this to 0. For "img/a.png", "img" is gathered as a scheme, "/" rules
        // that out, and reading starts over at "i".
        pointer_ = -1;
        return Step::Continue;
    }

    if (state_override_) {
        // A setter may not move a URL between special and non-special
        // schemes, nor make a URL with credentials, a port or an empty host
        // a file URL (or the reverse).
        bool buffer_special = is_special_scheme(buffer_);
        // Return, not Fail: the caller sees success and the URL is left unchanged.
        if (special_ != buffer_special) return Step::Return;
        if ((url_.includes_credentials() || url_.port) && buffer_ == "file") return Step::Return;
        if (url_.scheme == "file" && url_.host && url_.host->empty()) return Step::Return;
    }
    set_scheme(buffer_);
    if (state_override_) {
        // Keeps the rule that a default port is not stored: an http URL with port 443 loses the
        // port when its scheme becomes https.
        if (url_.port && url_.port == default_port(url_.scheme)) url_.port.reset();
        return Step::Return;
    }
    buffer_.clear();

    // The order of these tests matters. "https:page" is a relative reference when the base is also
    // https, but names the host "page" otherwise. For other schemes, a slash after the colon leads
    // to a path or an authority, and anything else, as in "mailto:x", to an opaque path.
    if (url_.scheme == "file") {
        state_ = ParserState::File;
    } else if (special_ && base_ && base_->scheme == url_.scheme) {
        state_ = ParserState::SpecialRelativeOrAuthority;
    } else if (special_) {
        state_ = ParserState::SpecialAuthoritySlashes;
    } else if (remaining_starts_with('/')) {
        state_ = ParserState::PathOrAuthority;
        // Skips the slash just seen, so path_or_authority() starts on the byte after it.
        ++pointer_;
    } else {
        url_.path.clear();
        url_.has_opaque_path = true;
        url_.opaque_path.clear();
        state_ = ParserState::OpaquePath;
    }
    return Step::Continue;
}

Parser::Step Parser::no_scheme(int c) {
    // An opaque path has no segments to resolve against, so such a base accepts nothing but a
    // reference that starts with "#".
    if (!base_ || (base_->has_opaque_path && c != '#')) return Step::Fail;
    if (base_->has_opaque_path) {
        // A fragment-only reference against an opaque-path base.
        set_scheme(base_->scheme);
        url_.path = base_->path;
        url_.has_opaque_path = true;
        url_.opaque_path = base_->opaque_path;
        url_.query = base_->query;
        url_.fragment.emplace();
        state_ = ParserState::Fragment;
    } else if (base_->scheme != "file") {
        state_ = ParserState::Relative;
        --pointer_;
    } else {
        state_ = ParserState::File;
        --pointer_;
    }
    return Step::Continue;
}

Parser::Step Parser::special_relative_or_authority(int c) {
    if (c == '/' && remaining_starts_with('/')) {
        state_ = ParserState::SpecialAuthorityIgnoreSlashes;
        // Passes the second slash. In the other branch the byte is handed back, since relative()
        // has to look at it.
        ++pointer_;
    } else {
        state_ = ParserState::Relative;
        --pointer_;
    }
    return Step::Continue;
}

Parser::Step Parser::path_or_authority(int c) {
    if (c == '/') {
        state_ = ParserState::Authority;
    } else {
        // The first slash is already consumed and needs no record: the serializer writes one
        // before each segment.
        state_ = ParserState::Path;
        --pointer_;
    }
    return Step::Continue;
}

Parser::Step Parser::relative(int c) {
    // Must come before the backslash test, which depends on special_.
    set_scheme(base_->scheme);
    if (c == '/' || (special_ && c == '\\')) {
        state_ = ParserState::RelativeSlash;
        return Step::Continue;
    }
    copy_authority_from_base();
    url_.path = base_->path;
    url_.query = base_->query;
    if (c == '?') {
        url_.query.emplace();
        state_ = ParserState::Query;
    } else if (c == '#') {
        url_.fragment.emplace();
        state_ = ParserState::Fragment;
    } else if (c != kEof) {
        url_.query.reset();
        shorten_path();
        state_ = ParserState::Path;
        --pointer_;
    }
    return Step::Continue;
}

Parser::Step Parser::relative_slash(int c) {
    if (special_ && (c == '/' || c == '\\')) {
        state_ = ParserState::SpecialAuthorityIgnoreSlashes;
    } else if (c == '/') {
        state_ = ParserState::Authority;
    } else {
        // "/x" keeps the base's authority but not its path, so url_.path is still empty when
        // path() starts.
        copy_authority_from_base();
        state_ = ParserState::Path;
        --pointer_;
    }
    return Step::Continue;
}

Parser::Step Parser::special_authority_slashes(int c) {
    state_ = ParserState::SpecialAuthorityIgnoreSlashes;
    if (c == '/' && remaining_starts_with('/')) ++pointer_;
    else --pointer_;
    return Step::Continue;
}

Parser::Step Parser::special_authority_ignore_slashes(int c) {
    if (c != '/' && c != '\\') {
        state_ = ParserState::Authority;
        --pointer_;
    }
    return Step::Continue;
}

Parser::Step Parser::authority(int c) {
    if (c == '@') {
        // Everything so far was credentials; a later "@" makes the earlier
        // one part of them.
        if (at_sign_seen_) buffer_.insert(0, "%40");
        at_sign_seen_ = true;
        for (char code_unit : buffer_) {
            // The first colon alone separates name from password. The flag outlives this call, so
            // text before a later "@" continues the password.
            if (code_unit == ':' && !password_token_seen_) {
                password_token_seen_ = true;
                continue;
            }
            std::string& target = password_token_seen_ ? url_.password : url_.username;
            append_encoded_byte(target, static_cast<unsigned char>(code_unit), EncodeSet::Userinfo);
        }
        buffer_.clear();
    } else if (is_host_end(c)) {
        if (at_sign_seen_ && buffer_.empty()) return Step::Fail;
        // Read the host again from its first code point.
        pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
        buffer_.clear();
        state_ = ParserState::Host;
    } else {
        take_run(buffer_, [this](int next) { return next == '@' || is_host_end(next); });
    }
    return Step::Continue;
}

Parser::Step Parser::host(int c) {
    // File URLs take no port or credentials, so their host is read by file_host().
    if (state_override_ && url_.scheme == "file") {
        --pointer_;
        state_ = ParserState::FileHost;
    } else if (c == ':' && !inside_brackets_) {
        if (buffer_.empty()) return Step::Fail;
        if (state_override_ == ParserState::Hostname) return Step::Fail;
        Result<std::string> parsed = parse_host_utf8(buffer_, !special_);
        if (!parsed) return Step::Fail;
        url_.host = std::move(parsed).value();
        buffer_.clear();
        state_ = ParserState::Port;
    } else if (is_host_end(c)) {
        // Leaves the delimiter for path_start(), which branches on it.
        --pointer_;
        if (special_ && buffer_.empty()) return Step::Fail;
        // Emptying the host would leave credentials or a port with nothing to belong to.
        if (state_override_ && buffer_.empty() && (url_.includes_credentials() || url_.port)) {
            return Step::Fail;
        }
        Result<std::string> parsed = parse_host_utf8(buffer_, !special_);
        if (!parsed) return Step::Fail;
        url_.host = std::move(parsed).value();
        buffer_.clear();
        state_ = ParserState::PathStart;
        if (state_override_) return Step::Return;
    } else {
        // take_run() takes the current byte without testing it, then stops before the next colon
        // or bracket, so every bracket comes through here and updates the flag.
        if (c == '[') inside_brackets_ = true;
        if (c == ']') inside_brackets_ = false;
        take_run(buffer_, [this](int next) { return next == ':' || next == '[' || next == ']' || is_host_end(next); });
    }
    return Step::Continue;
}

Parser::Step Parser::port(int c) {
    if (is_ascii_digit(c)) {
        buffer_.push_back(static_cast<char>(c));
        return Step::Continue;
    }
    // With an override, any other byte simply ends the number: "8080abc" sets 8080. In a full
    // parse it is an error.
    if (!is_host_end(c) && !state_override_) return Step::Fail;

    if (!buffer_.empty()) {
        std::uint32_t value = 0;
        for (char digit : buffer_) {
            value = value * 10 + static_cast<std::uint32_t>(digit - '0');
            // Checked at each digit, so `value` stays below 655360 before the test and cannot
            // overflow however long the input. Leading zeros are harmless.
            if (value > 0xFFFF) return Step::Fail;
        }
        auto port_number = static_cast<std::uint16_t>(value);
        // A scheme without a default port yields nullopt, which equals no number, so the port is
        // stored.
        if (port_number == default_port(url_.scheme)) url_.port.reset();
        else url_.port = port_number;
        buffer_.clear();
        if (state_override_) return Step::Return;
    }
    if (state_override_) return Step::Fail;
    state_ = ParserState::PathStart;
    --pointer_;
    return Step::Continue;
}

}  // namespace zarn::url
