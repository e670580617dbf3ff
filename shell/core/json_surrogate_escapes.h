#pragma once
// Script strings may hold lone surrogates, which JSON.stringify writes as
// "\uXXXX" escapes and strict JSON readers (nlohmann's among them) refuse.
// A script engine turns them into U+FFFD when it converts the string to
// Unicode text; these helpers do the same to JSON text before it is parsed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zarn {

// The UTF-16 code unit of the "\uXXXX" escape starting at `at`, if a
// complete one starts there.
std::optional<unsigned> unicode_escape_at(std::string_view text, std::size_t at);

// `json_text` with every escape of a lone surrogate replaced by "\uFFFD";
// escaped pairs, other escapes and all other text are kept as they are.
std::string replace_lone_surrogate_escapes(std::string_view json_text);

}  // namespace zarn
