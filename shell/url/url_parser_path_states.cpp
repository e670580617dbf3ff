// The URL parser's states for file URLs, paths, opaque paths, queries and
// fragments. Queries and fragments are percent-encoded straight into the
// URL: with UTF-8 as the only output encoding, encoding code point by code
// point gives the same text as encoding the collected buffer at the end.

#include "shell/url/code_points.h"
#include "shell/url/encode_sets.h"
#include "shell/url/host_parser.h"
#include "shell/url/url_parser.h"

namespace zarn::url {
namespace {

// Builds the part of a URL after the authority, and the host of file URLs, as further states of
// the Parser that run() drives. Path text is encoded into buffer_ one segment at a time, and
// path() resolves dot segments as each one ends, so url_.path holds no "." or ".." that it read.
// Opaque paths, queries and fragments bypass buffer_ and are appended to the record directly. File
// URLs take their own route because a Windows drive letter can stand where a host or first segment
// would, and must survive "..".
bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (ascii_lower(text[i]) != lower[i]) return false;
    }
    return true;
}

// A cheap filter that spares ordinary segments the comparisons below. The longest spelling,
// "%2e%2e", has six bytes and all of them begin with "." or "%"; a new spelling would have to fit
// these limits too.
bool may_be_dot_segment(std::string_view segment) {
    return !segment.empty() && segment.size() <= 6 && (segment[0] == '.' || segment[0] == '%');
}

bool is_single_dot_segment(std::string_view segment) {
    return segment == "." || equals_ignoring_ascii_case(segment, "%2e");
}

bool is_double_dot_segment(std::string_view segment) {
    return segment == ".." || equals_ignoring_ascii_case(segment, ".%2e") ||
           equals_ignoring_ascii_case(segment, "%2e.") || equals_ignoring_ascii_case(segment, "%2e%2e");
}

}  // namespace

void Parser::shorten_path() {
    // "file:///C:/.." keeps its drive letter.
    if (url_.scheme == "file" && url_.path.size() == 1 && is_normalized_windows_drive_letter(url_.path[0])) {
        return;
    }
    // An already empty path stays empty, so extra ".." segments stop at the root.
    if (!url_.path.empty()) url_.path.pop_back();
}

Parser::Step Parser::file(int c) {
    set_scheme("file");
    // A file URL has a host even when none is written; the empty one set here stands unless a base
    // or file_host() replaces it.
    url_.host.emplace();
    if (c == '/' || c == '\\') {
        state_ = ParserState::FileSlash;
        return Step::Continue;
    }
    if (base_ && base_->scheme == "file") {
        url_.host = base_->host;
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
            if (!starts_with_windows_drive_letter(rest())) shorten_path();
            else url_.path.clear();
            state_ = ParserState::Path;
            --pointer_;
        }
        return Step::Continue;
    }
    state_ = ParserState::Path;
    --pointer_;
    return Step::Continue;
}

Parser::Step Parser::file_slash(int c) {
    if (c == '/' || c == '\\') {
        state_ = ParserState::FileHost;
        return Step::Continue;
    }
    if (base_ && base_->scheme == "file") {
        url_.host = base_->host;
        if (!starts_with_windows_drive_letter(rest()) && !base_->path.empty() &&
            is_normalized_windows_drive_letter(base_->path[0])) {
            url_.path.push_back(base_->path[0]);
        }
    }
    state_ = ParserState::Path;
    --pointer_;
    return Step::Continue;
}

Parser::Step Parser::file_host(int c) {
    // Unlike in authority(), "@" and ":" are ordinary here and end up in the text given to the
    // host parser.
    if (!(c == kEof || c == '/' || c == '\\' || c == '?' || c == '#')) {
        buffer_.push_back(static_cast<char>(c));
        return Step::Continue;
    }
    --pointer_;
    if (!state_override_ && is_windows_drive_letter(buffer_)) {
        // "file://C:/" names a drive, not a host; the path state takes the
        // buffer as its first segment.
        state_ = ParserState::Path;
    } else if (buffer_.empty()) {
        url_.host.emplace();
        if (state_override_) return Step::Return;
        state_ = ParserState::PathStart;
    } else {
        Result<std::string> parsed = parse_host_utf8(buffer_, !special_);
        if (!parsed) return Step::Fail;
        std::string host = std::move(parsed).value();
        if (host == "localhost") host.clear();
        url_.host = std::move(host);
        if (state_override_) return Step::Return;
        buffer_.clear();
        state_ = ParserState::PathStart;
    }
    return Step::Continue;
}

Parser::Step Parser::path_start(int c) {
    if (special_) {
        state_ = ParserState::Path;
        if (c != '/' && c != '\\') --pointer_;
    } else if (!state_override_ && c == '?') {
        url_.query.emplace();
        state_ = ParserState::Query;
    } else if (!state_override_ && c == '#') {
        url_.fragment.emplace();
        state_ = ParserState::Fragment;
    } else if (c != kEof) {
        state_ = ParserState::Path;
        if (c != '/') --pointer_;
    } else if (state_override_ && !url_.host) {
        url_.path.emplace_back();
    }
    return Step::Continue;
}

Parser::Step Parser::path(int c) {
    const bool is_slash = c == '/' || (special_ && c == '\\');
    // Under an override "?" and "#" do not end the path; they are encoded into the segment.
    const bool ends_segment = c == kEof || is_slash || (!state_override_ && (c == '?' || c == '#'));
    if (!ends_segment) {
        take_encoded_run(buffer_, EncodeSet::Path, [this](int next) {
            return next == '/' || (special_ && next == '\\') || (!state_override_ && (next == '?' || next == '#'));
        });
        return Step::Continue;
    }

    const bool dot_like = may_be_dot_segment(buffer_);
    if (dot_like && is_double_dot_segment(buffer_)) {
        shorten_path();
        // "/usr/.." is "/", not an empty path.
        if (!is_slash) url_.path.emplace_back();
    } else if (dot_like && is_single_dot_segment(buffer_)) {
        // A final "." leaves a trailing slash: "/a/." becomes "/a/".
        if (!is_slash) url_.path.emplace_back();
    } else {
        if (url_.scheme == "file" && url_.path.empty() && is_windows_drive_letter(buffer_)) {
            // Turns "C|" into "C:". shorten_path() and file_slash() recognize a drive only in this
            // normalized form.
            buffer_[1] = ':';
        }
        if (url_.path.capacity() == 0) url_.path.reserve(4);
        url_.path.push_back(std::move(buffer_));
    }
    // Needed after the move, which leaves buffer_ unspecified, and after dot segments, whose text
    // would otherwise run into the next segment.
    buffer_.clear();

    if (c == '?') {
        url_.query.emplace();
        state_ = ParserState::Query;
    } else if (c == '#') {
        url_.fragment.emplace();
        state_ = ParserState::Fragment;
    }
    return Step::Continue;
}

Parser::Step Parser::opaque_path(int c) {
    if (c == '?') {
        url_.query.emplace();
        state_ = ParserState::Query;
    } else if (c == '#') {
        url_.fragment.emplace();
        state_ = ParserState::Fragment;
    } else if (c == ' ') {
        // A space just before the query or fragment is encoded so that it
        // survives being read back.
        if (remaining_starts_with('?') || remaining_starts_with('#')) url_.opaque_path += "%20";
        else url_.opaque_path.push_back(' ');
    } else if (c != kEof) {
        // Stops at spaces so that each one is judged by the byte after it: with two spaces before
        // "?", the first stays and the second becomes "%20".
        take_encoded_run(url_.opaque_path, EncodeSet::C0Control,
                         [](int next) { return next == '?' || next == '#' || next == ' '; });
    }
    return Step::Continue;
}

Parser::Step Parser::query(int c) {
    // The states that lead here have created the query, but an override can start with none.
    // Existing text is appended to, not replaced.
    std::string& query = url_.query ? *url_.query : url_.query.emplace();
    if (!state_override_ && c == '#') {
        url_.fragment.emplace();
        state_ = ParserState::Fragment;
    } else if (c != kEof) {
        take_encoded_run(query, special_ ? EncodeSet::SpecialQuery : EncodeSet::Query,
                         [this](int next) { return !state_override_ && next == '#'; });
    }
    return Step::Continue;
}

Parser::Step Parser::fragment(int c) {
    // Returning before the emplace means that an empty input under an override does not create a
    // fragment.
    if (c == kEof) return Step::Continue;
    std::string& fragment = url_.fragment ? *url_.fragment : url_.fragment.emplace();
    // Nothing ends a fragment, so one run takes all the remaining input.
    take_encoded_run(fragment, EncodeSet::Fragment, [](int) { return false; });
    return Step::Continue;
}

}  // namespace zarn::url
