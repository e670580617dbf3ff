/*
 * Turns a pattern string into a list of parts: fixed text, wildcards and regular expression
 * groups, each with an optional modifier. The input is tokenized first, then a single forward walk
 * over the tokens recognises groups with or without braces. Plain text collects in a shared
 * buffer, which must be turned into a part before any group is added, or the parts would come out
 * in the wrong order. Fixed text, prefixes and suffixes pass through the caller's encoding
 * callback; expressions do not.
 */
#include "shell/urlpattern/pattern_parser.h"

#include <cstddef>
#include <optional>

#include "shell/urlpattern/pattern_strings.h"
#include "shell/urlpattern/tokenizer.h"

namespace zarn::urlpattern::detail {
namespace {

// Good for one run(), which moves the finished parts out. The options and callback are held by
// reference and must outlive the parser.
class PatternParser {
public:
    PatternParser(std::vector<Token> tokens, const PatternOptions& options, const EncodingCallback& encode)
        : tokens_(std::move(tokens)),
          options_(options),
          encode_(encode),
          segment_wildcard_(segment_wildcard_regexp(options)) {}

    Result<PartList> run();

private:
    // Does not check the index, so the token list has to finish with an End token, which only the
    // last step of run() consumes. The returned pointers stay valid because the list is not
    // changed after construction.
    const Token* try_consume(TokenType type) {
        const Token& next = tokens_[index_];
        if (next.type != type) {
            return nullptr;
        }
        ++index_;
        return &next;
    }
    // "*" has its own token type because it may also be a wildcard; here, after a group, it is a
    // modifier.
    const Token* try_consume_modifier() {
        if (const Token* token = try_consume(TokenType::OtherModifier)) {
            return token;
        }
        return try_consume(TokenType::Asterisk);
    }
    // After a name, "*" is left unread so that it can serve as the modifier: ":id*" repeats the
    // name's group. Without a name it is the wildcard, and "**" is a wildcard repeated zero or
    // more times.
    const Token* try_consume_regexp_or_wildcard(const Token* name_token) {
        const Token* token = try_consume(TokenType::Regexp);
        if (name_token == nullptr && token == nullptr) {
            token = try_consume(TokenType::Asterisk);
        }
        return token;
    }
    // Joins plain and escaped characters alike and returns an empty string when there are none, so
    // it cannot fail.
    std::string consume_text() {
        std::string result;
        while (true) {
            const Token* token = try_consume(TokenType::Char);
            if (token == nullptr) {
                token = try_consume(TokenType::EscapedChar);
            }
            if (token == nullptr) {
                return result;
            }
            result += token->value;
        }
    }
    bool is_duplicate_name(const std::string& name) const {
        for (const Part& part : parts_) {
            if (part.name == name) {
                return true;
            }
        }
        return false;
    }

    Result<void> maybe_add_part_from_pending_fixed_value();
    Result<void> add_part(std::string prefix, const Token* name_token, const Token* regexp_or_wildcard,
                          std::string suffix, const Token* modifier_token);

    std::vector<Token> tokens_;
    const PatternOptions& options_;
    const EncodingCallback& encode_;
    std::string segment_wildcard_;
    PartList parts_;
    // Text read but not yet encoded; it may span several tokens and plain "{text}" groupings.
    std::string pending_fixed_value_;
    std::size_t index_ = 0;
    // Counts unnamed groups only.
    std::size_t next_numeric_name_ = 0;
};

Result<PartList> PatternParser::run() {
    while (index_ < tokens_.size()) {
        // First the sequence <prefix char><name><regexp><modifier>, any of
        // which may be missing.
        const Token* char_token = try_consume(TokenType::Char);
        const Token* name_token = try_consume(TokenType::Name);
        const Token* regexp_or_wildcard = try_consume_regexp_or_wildcard(name_token);
        if (name_token != nullptr || regexp_or_wildcard != nullptr) {
            std::string prefix = char_token != nullptr ? char_token->value : std::string();
            // Only the configured prefix character belongs to the group and is repeated or dropped
            // with it. With prefix "/", the pattern "/foo/:id" gives fixed text "/foo" and a group
            // "id" with prefix "/", while in "a:id" the "a" is ordinary text.
            if (!prefix.empty() && prefix != options_.prefix) {
                pending_fixed_value_ += prefix;
                prefix.clear();
            }
            if (auto added = maybe_add_part_from_pending_fixed_value(); !added) {
                return std::move(added).error();
            }
            const Token* modifier_token = try_consume_modifier();
            if (auto added = add_part(std::move(prefix), name_token, regexp_or_wildcard, {}, modifier_token); !added) {
                return std::move(added).error();
            }
            continue;
        }
        // Without a group, fixed text is buffered so that runs of it become
        // one part.
        const Token* fixed_token = char_token;
        // An escaped character is tried only here, so it never becomes a group's prefix: "\/:id"
        // gives fixed text followed by a group without one.
        if (fixed_token == nullptr) {
            fixed_token = try_consume(TokenType::EscapedChar);
        }
        if (fixed_token != nullptr) {
            pending_fixed_value_ += fixed_token->value;
            continue;
        }
        // Then a "{prefix :name (regexp) suffix}modifier" grouping.
        if (try_consume(TokenType::Open) != nullptr) {
            // Inside braces any text may be the prefix, whatever the options say. If no name or
            // expression follows, this call has already taken all the text and the suffix stays
            // empty.
            std::string prefix = consume_text();
            name_token = try_consume(TokenType::Name);
            regexp_or_wildcard = try_consume_regexp_or_wildcard(name_token);
            std::string suffix = consume_text();
            if (try_consume(TokenType::Close) == nullptr) {
                return make_error("invalid pattern: \"{\" without a matching \"}\"");
            }
            const Token* modifier_token = try_consume_modifier();
            if (auto added =
                    add_part(std::move(prefix), name_token, regexp_or_wildcard, std::move(suffix), modifier_token);
                !added) {
                return std::move(added).error();
            }
            continue;
        }
        if (auto added = maybe_add_part_from_pending_fixed_value(); !added) {
            return std::move(added).error();
        }
        // Whatever no rule accepted must be the end. In "a+" the "+" follows plain text instead of
        // a group, so it is reported as unexpected.
        if (try_consume(TokenType::End) == nullptr) {
            return make_error("invalid pattern: unexpected \"" + tokens_[index_].value + "\"");
        }
    }
    return std::move(parts_);
}

// Encodes the buffered run as a whole, so the callback sees the joined text and not single
// characters. An empty buffer adds no part.
Result<void> PatternParser::maybe_add_part_from_pending_fixed_value() {
    if (pending_fixed_value_.empty()) {
        return success();
    }
    auto encoded = encode_(pending_fixed_value_);
    if (!encoded) {
        return std::move(encoded).error();
    }
    pending_fixed_value_.clear();
    Part part;
    part.type = PartType::FixedText;
    part.value = std::move(encoded.value());
    parts_.push_back(std::move(part));
    return success();
}

// Decides by the token's text, and a missing token means no modifier.
PartModifier modifier_of(const Token* token) {
    if (token == nullptr) {
        return PartModifier::None;
    }
    if (token->value == "?") {
        return PartModifier::Optional;
    }
    if (token->value == "*") {
        return PartModifier::ZeroOrMore;
    }
    if (token->value == "+") {
        return PartModifier::OneOrMore;
    }
    return PartModifier::None;
}

// Handles three cases in turn: plain braces without a modifier, fixed text with a modifier, and a
// real matching group. The first must return before the buffer is flushed, so that "a{b}c" ends up
// as the single fixed text "abc".
Result<void> PatternParser::add_part(std::string prefix, const Token* name_token, const Token* regexp_or_wildcard,
                                     std::string suffix, const Token* modifier_token) {
    const PartModifier modifier = modifier_of(modifier_token);
    if (name_token == nullptr && regexp_or_wildcard == nullptr && modifier == PartModifier::None) {
        // A plain "{text}" grouping joins the surrounding fixed text.
        pending_fixed_value_ += prefix;
        return success();
    }
    if (auto added = maybe_add_part_from_pending_fixed_value(); !added) {
        return added;
    }
    if (name_token == nullptr && regexp_or_wildcard == nullptr) {
        // "{text}?": fixed text with a modifier stands alone.
        if (prefix.empty()) {
            return success();
        }
        auto encoded = encode_(prefix);
        if (!encoded) {
            return std::move(encoded).error();
        }
        Part part;
        part.type = PartType::FixedText;
        part.value = std::move(encoded.value());
        part.modifier = modifier;
        parts_.push_back(std::move(part));
        return success();
    }

    std::string regexp_value;
    // A name alone, as in ":id", matches one segment.
    if (regexp_or_wildcard == nullptr) {
        regexp_value = segment_wildcard_;
    } else if (regexp_or_wildcard->type == TokenType::Asterisk) {
        regexp_value = kFullWildcardRegexp;
    } else {
        regexp_value = regexp_or_wildcard->value;
    }
    // An explicit expression equal to a wildcard's behaves as that wildcard.
    PartType type = PartType::Regexp;
    if (regexp_value == segment_wildcard_) {
        type = PartType::SegmentWildcard;
        // The part type now says everything, so the text is dropped; only Regexp parts carry an
        // expression in their value.
        regexp_value.clear();
    } else if (regexp_value == kFullWildcardRegexp) {
        type = PartType::FullWildcard;
        regexp_value.clear();
    }

    std::string name;
    if (name_token != nullptr) {
        name = name_token->value;
    } else if (regexp_or_wildcard != nullptr) {
        // Unnamed groups are numbered from zero, and named ones do not use up a number:
        // "/(a)/:x/(b)" yields "0", "x" and "1".
        name = std::to_string(next_numeric_name_);
        ++next_numeric_name_;
    }
    // Checked before the part is added, so it is compared with earlier parts only. Fixed text
    // parts have an empty name.
    if (is_duplicate_name(name)) {
        return make_error("invalid pattern: duplicate group name \"" + name + "\"");
    }
    // Prefix and suffix are encoded separately because each stays a field of its own next to the
    // group.
    auto encoded_prefix = encode_(prefix);
    if (!encoded_prefix) {
        return std::move(encoded_prefix).error();
    }
    auto encoded_suffix = encode_(suffix);
    if (!encoded_suffix) {
        return std::move(encoded_suffix).error();
    }
    Part part;
    part.type = type;
    part.value = std::move(regexp_value);
    part.modifier = modifier;
    part.name = std::move(name);
    part.prefix = std::move(encoded_prefix.value());
    part.suffix = std::move(encoded_suffix.value());
    parts_.push_back(std::move(part));
    return success();
}

}  // namespace

// One or more characters other than the delimiter, as few as possible. The delimiter is escaped
// because it is placed inside a bracket class. The parser compares explicit expressions with this
// exact text, so a change here also changes which of them count as wildcards.
std::string segment_wildcard_regexp(const PatternOptions& options) {
    return "[^" + escape_regexp_string(options.delimiter) + "]+?";
}

Result<PartList> parse_pattern_string(std::string_view input, const PatternOptions& options,
                                      const EncodingCallback& encode) {
    // A tokenizer error is passed on as it is, and no parsing takes place.
    auto tokens = tokenize(input, TokenizePolicy::Strict);
    if (!tokens) {
        return std::move(tokens).error();
    }
    return PatternParser(std::move(tokens.value()), options, encode).run();
}

}  // namespace zarn::urlpattern::detail
