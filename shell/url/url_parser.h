#pragma once
// The basic URL parser's state machine. It walks the prepared input (valid
// UTF-8, already stripped of surrounding C0 controls and spaces where that
// applies, and of tabs and newlines) one byte at a time; see code_points.h
// for why bytes stand in for code points.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "shell/url/encode_sets.h"
#include "shell/url/url.h"

namespace zarn::url {

class Parser {
public:
    Parser(std::string_view input, const Url* base, Url& url, std::optional<ParserState> state_override);

    // False when the input is not a valid URL (or not valid for the state
    // override); true also when a state override ends the run early.
    bool run();

private:
    enum class Step { Continue, Return, Fail };
    static constexpr int kEof = -1;

    Step dispatch(int c);
    Step scheme_start(int c);
    Step scheme(int c);
    Step no_scheme(int c);
    Step special_relative_or_authority(int c);
    Step path_or_authority(int c);
    Step relative(int c);
    Step relative_slash(int c);
    Step special_authority_slashes(int c);
    Step special_authority_ignore_slashes(int c);
    Step authority(int c);
    Step host(int c);
    Step port(int c);
    Step file(int c);
    Step file_slash(int c);
    Step file_host(int c);
    Step path_start(int c);
    Step path(int c);
    Step opaque_path(int c);
    Step query(int c);
    Step fragment(int c);

    // Bulk steps for the states that mostly copy: the byte at the pointer,
    // which the state has already judged ordinary, and every following byte
    // until one for which `stop` holds (or the end) are handled exactly as
    // byte-by-byte runs of the state would handle them. The pointer is left
    // on the last byte taken.
    template <class Stop>
    std::size_t run_end(Stop stop) const {
        auto end = static_cast<std::size_t>(pointer_) + 1;
        while (end < input_.size() && !stop(static_cast<unsigned char>(input_[end]))) ++end;
        return end;
    }
    template <class Stop>
    void take_run(std::string& output, Stop stop) {
        const auto start = static_cast<std::size_t>(pointer_);
        const std::size_t end = run_end(stop);
        output.append(input_, start, end - start);
        pointer_ = static_cast<std::ptrdiff_t>(end) - 1;
    }
    template <class Stop>
    void take_encoded_run(std::string& output, EncodeSet set, Stop stop) {
        const std::size_t end = run_end(stop);
        const AsciiMask& mask = kEncodeSetMasks[static_cast<std::size_t>(set)];
        auto copied_to = static_cast<std::size_t>(pointer_);
        for (auto at = copied_to; at < end; ++at) {
            auto byte = static_cast<unsigned char>(input_[at]);
            if (byte < 0x80 && !mask.has(byte)) continue;
            output.append(input_, copied_to, at - copied_to);
            append_encoded_byte(output, byte, set);
            copied_to = at + 1;
        }
        output.append(input_, copied_to, end - copied_to);
        pointer_ = static_cast<std::ptrdiff_t>(end) - 1;
    }

    bool remaining_starts_with(char expected) const;
    // The input from the pointer on.
    std::string_view rest() const;
    void set_scheme(std::string_view scheme);
    void copy_authority_from_base();
    void shorten_path();
    bool is_host_end(int c) const;

    std::string_view input_;
    const Url* base_;
    Url& url_;
    std::optional<ParserState> state_override_;
    ParserState state_;
    std::string buffer_;
    std::ptrdiff_t pointer_ = 0;
    bool special_ = false;
    bool at_sign_seen_ = false;
    bool inside_brackets_ = false;
    bool password_token_seen_ = false;
};

}  // namespace zarn::url
