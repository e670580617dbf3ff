/*
 * Splits a pattern string into tokens in one pass from left to right, with separate scanners for
 * names and parenthesised expressions. index_ marks where the current token starts, and
 * next_index_ the place after the last code point read. Adding a token moves index_ forward, and
 * the main loop seeks from there again, so the scanners may read ahead freely. Malformed input
 * goes through process_error, which either stops the run or records an InvalidChar token. A
 * completed run closes with an End token.
 */
#include "shell/urlpattern/tokenizer.h"

#include <unicode/uchar.h>

#include "shell/url/utf8.h"

namespace zarn::urlpattern::detail {
namespace {

// Holds only a view of the input, which must outlive the object. An object serves a single run,
// since run() moves the tokens out at the end.
class Tokenizer {
public:
    Tokenizer(std::string_view input, TokenizePolicy policy) : input_(input), policy_(policy) {}

    Result<std::vector<Token>> run();

private:
    void get_next_code_point() { code_point_ = url::decode_code_point(input_, next_index_); }
    void seek_and_get_next_code_point(std::size_t index) {
        next_index_ = index;
        get_next_code_point();
    }
    // The token records index_ before it moves, so the offset is that of the whole construct even
    // where the value starts later. For ":id" at offset 0 the index is 0, the value starts at 1
    // with length 2, and index_ becomes 3.
    void add_token(TokenType type, std::size_t next_position, std::size_t value_position, std::size_t value_length) {
        tokens_.push_back(Token{type, index_, std::string(input_.substr(value_position, value_length))});
        index_ = next_position;
    }
    void add_token_with_default_length(TokenType type, std::size_t next_position, std::size_t value_position) {
        add_token(type, next_position, value_position, next_position - value_position);
    }
    void add_token_with_default_position_and_length(TokenType type) {
        add_token_with_default_length(type, next_index_, index_);
    }
    // Returns false when the policy is strict, which ends tokenizing.
    bool process_error(std::size_t next_position, std::size_t value_position) {
        if (policy_ == TokenizePolicy::Strict) {
            return false;
        }
        add_token_with_default_length(TokenType::InvalidChar, next_position, value_position);
        return true;
    }
    bool at_last_code_point() const { return next_index_ >= input_.size(); }

    bool tokenize_name();
    bool tokenize_regexp();

    std::string_view input_;
    TokenizePolicy policy_;
    std::vector<Token> tokens_;
    std::size_t index_ = 0;
    std::size_t next_index_ = 0;
    char32_t code_point_ = 0;
};

Error tokenize_error(std::size_t at) {
    return make_error("invalid pattern: unexpected character at offset " + std::to_string(at));
}

Result<std::vector<Token>> Tokenizer::run() {
    // Each round either returns or adds a token that ends beyond index_, so the loop always moves
    // forward.
    while (index_ < input_.size()) {
        seek_and_get_next_code_point(index_);
        switch (code_point_) {
            case U'*': add_token_with_default_position_and_length(TokenType::Asterisk); continue;
            case U'+':
            case U'?': add_token_with_default_position_and_length(TokenType::OtherModifier); continue;
            case U'\\': {
                // A backslash at the very end has nothing to escape and counts as malformed.
                if (at_last_code_point()) {
                    if (!process_error(next_index_, index_)) {
                        return tokenize_error(index_);
                    }
                    continue;
                }
                // The value starts behind the backslash, so "\*" yields the value "*" with the
                // offset of the backslash.
                const std::size_t escaped_index = next_index_;
                get_next_code_point();
                add_token_with_default_length(TokenType::EscapedChar, next_index_, escaped_index);
                continue;
            }
            case U'{': add_token_with_default_position_and_length(TokenType::Open); continue;
            case U'}': add_token_with_default_position_and_length(TokenType::Close); continue;
            case U':':
                if (!tokenize_name()) {
                    return tokenize_error(index_);
                }
                continue;
            case U'(':
                if (!tokenize_regexp()) {
                    return tokenize_error(index_);
                }
                continue;
            default: add_token_with_default_position_and_length(TokenType::Char);
        }
    }
    // Empty input gives just this token, at offset 0 with an empty value.
    add_token_with_default_length(TokenType::End, index_, index_);
    return std::move(tokens_);
}

bool Tokenizer::tokenize_name() {
    std::size_t name_position = next_index_;
    const std::size_t name_start = name_position;
    while (name_position < input_.size()) {
        // The code point that ends the name is read here too, but name_position stays in front of
        // it. For ":id/" the name is "id" and the next token starts at offset 3, the slash.
        seek_and_get_next_code_point(name_position);
        if (!is_valid_name_code_point(code_point_, name_position == name_start)) {
            break;
        }
        name_position = next_index_;
    }
    // Without a name character a lenient run marks only the colon as invalid and resumes right
    // behind it.
    if (name_position <= name_start) {
        return process_error(name_start, index_);
    }
    add_token_with_default_length(TokenType::Name, name_position, name_start);
    return true;
}

bool Tokenizer::tokenize_regexp() {
    int depth = 1;
    std::size_t regexp_position = next_index_;
    const std::size_t regexp_start = regexp_position;
    bool error = false;
    while (regexp_position < input_.size()) {
        seek_and_get_next_code_point(regexp_position);
        // The generator puts this text between parentheses of its own. A leading "?" would change
        // what they mean: "?:x" would become "(?:x)", which captures nothing and puts the group
        // names out of step.
        if (code_point_ >= 0x80 || (regexp_position == regexp_start && code_point_ == U'?')) {
            error = true;
            break;
        }
        // A backslash and the character behind it are skipped as a pair, so "\)" does not close
        // the group and "\(" does not open one.
        if (code_point_ == U'\\') {
            if (at_last_code_point()) {
                error = true;
                break;
            }
            get_next_code_point();
            if (code_point_ >= 0x80) {
                error = true;
                break;
            }
            regexp_position = next_index_;
            continue;
        }
        if (code_point_ == U')') {
            --depth;
            if (depth == 0) {
                // The position moves past the closing parenthesis before the loop ends, which is
                // why the length below takes off one more.
                regexp_position = next_index_;
                break;
            }
        } else if (code_point_ == U'(') {
            ++depth;
            if (at_last_code_point()) {
                error = true;
                break;
            }
            // Only non-capturing and special groups may nest: "(" must be
            // followed by "?".
            const std::size_t temporary_position = next_index_;
            get_next_code_point();
            if (code_point_ != U'?') {
                error = true;
                break;
            }
            // Going back in front of the "?" lets the loop read it as ordinary text. It is no
            // longer at the start of the expression, so the first test accepts it.
            next_index_ = temporary_position;
        }
        regexp_position = next_index_;
    }
    // For "(ab)" at offset 0 the start is 1 and the position 4, so the length is 4 - 1 - 1 = 2,
    // while "()" gives 0 and is refused. An expression that is never closed leaves depth above 0,
    // which is tested before the subtraction can wrap round.
    if (error || depth != 0 || regexp_position - regexp_start - 1 == 0) {
        // The invalid token covers only the opening parenthesis, so a lenient run reads the text
        // behind it again as ordinary pattern text.
        return process_error(regexp_start, index_);
    }
    // Everything inside the parentheses is ASCII, so bytes count code points.
    add_token(TokenType::Regexp, regexp_position, regexp_start, regexp_position - regexp_start - 1);
    return true;
}

}  // namespace

Result<std::vector<Token>> tokenize(std::string_view input, TokenizePolicy policy) {
    return Tokenizer(input, policy).run();
}

bool is_valid_name_code_point(char32_t code_point, bool first) {
    const auto c = static_cast<UChar32>(code_point);
    if (first) {
        return c == U'$' || c == U'_' || u_hasBinaryProperty(c, UCHAR_ID_START) != 0;
    }
    // U+200C and U+200D are the joiners that ECMAScript allows after the first character. "_" is
    // not listed because ID_Continue already contains it.
    return c == U'$' || c == 0x200C || c == 0x200D || u_hasBinaryProperty(c, UCHAR_ID_CONTINUE) != 0;
}

}  // namespace zarn::urlpattern::detail
