/*
 * Splits a URL pattern written as one string into a pattern string for each component. The text is
 * tokenized, then run() walks the tokens and step() looks for the separator that ends the current
 * component; change_state() stores the text up to it and moves on. Where only a later token tells
 * what a stretch of text was, the parser goes back to the start of that stretch and reads it again
 * in another state. The protocol is also compiled here, because whether it can match a special
 * scheme decides what follows it.
 */
#include "shell/urlpattern/constructor_string_parser.h"

#include <cstddef>
#include <vector>

#include "shell/urlpattern/component.h"
#include "shell/urlpattern/tokenizer.h"

namespace zarn::urlpattern::detail {
namespace {

// From Protocol to Hash the states follow the order of a URL. Init and Authority store nothing:
// they look ahead for a token that tells which component the text belongs to.
enum class State { Init, Protocol, Authority, Username, Password, Hostname, Port, Pathname, Search, Hash, Done };

// Good for a single run(), which moves the result out. The token list must not be empty, since
// safe_token() falls back on its last element.
class ConstructorStringParser {
public:
    ConstructorStringParser(std::string_view input, std::vector<Token> tokens)
        : input_(input), tokens_(std::move(tokens)) {}

    Result<Init> run();

private:
    // Gives null for Init, Authority and Done, which tells change_state() that there is no text to
    // store.
    std::optional<std::string>* field(State state) {
        switch (state) {
            case State::Protocol: return &result_.protocol;
            case State::Username: return &result_.username;
            case State::Password: return &result_.password;
            case State::Hostname: return &result_.hostname;
            case State::Port: return &result_.port;
            case State::Pathname: return &result_.pathname;
            case State::Search: return &result_.search;
            case State::Hash: return &result_.hash;
            default: return nullptr;
        }
    }

    void change_state(State new_state, std::size_t skip);
    // The zero increment keeps the main loop from stepping past the component's first token, so
    // the next state starts exactly there.
    void rewind() {
        token_index_ = component_start_;
        token_increment_ = 0;
    }
    void rewind_and_set_state(State state) {
        rewind();
        state_ = state;
    }
    // Lets lookahead run past the end: for a string ending in ":", both slash checks land on the
    // closing End token and fail.
    const Token& safe_token(std::size_t index) const {
        return index < tokens_.size() ? tokens_[index] : tokens_.back();
    }
    // Tells a literal character from pattern syntax. The ":" that opens a named group is part of a
    // Name token and so does not separate components, while a ":" before "//" or a port number
    // starts no name and arrives as InvalidChar, which therefore has to count.
    bool is_non_special_pattern_char(std::size_t index, std::string_view value) const {
        const Token& token = safe_token(index);
        return token.value == value && (token.type == TokenType::Char || token.type == TokenType::EscapedChar ||
                                        token.type == TokenType::InvalidChar);
    }
    bool is_char_here(std::string_view value) const { return is_non_special_pattern_char(token_index_, value); }
    bool next_is_authority_slashes() const {
        return is_non_special_pattern_char(token_index_ + 1, "/") && is_non_special_pattern_char(token_index_ + 2, "/");
    }
    bool is_search_prefix() const;
    // Copies source text rather than token values, so braces and escapes survive. The current
    // token, normally the separator, is left out.
    std::string make_component_string() const {
        const Token& token = tokens_[token_index_];
        const std::size_t start = safe_token(component_start_).index;
        return std::string(input_.substr(start, token.index - start));
    }
    Result<void> compute_protocol_matches_special_scheme();
    Result<void> step();

    // A view: the caller's text must stay alive until run() has returned. The results are copies.
    std::string_view input_;
    std::vector<Token> tokens_;
    Init result_;
    std::size_t component_start_ = 0;
    std::size_t token_index_ = 0;
    std::size_t token_increment_ = 1;
    std::size_t group_depth_ = 0;
    // Counts open "[" so that colons inside an IPv6 address are not taken for the port separator:
    // in "[::1]:80" only the last ":" is seen at depth 0.
    int ipv6_bracket_depth_ = 0;
    bool protocol_matches_special_scheme_ = false;
    State state_ = State::Init;
};

bool is_one_of(State state, std::initializer_list<State> states) {
    for (const State candidate : states) {
        if (state == candidate) {
            return true;
        }
    }
    return false;
}

// Ends the current component and begins the next. The text must be stored before the index moves,
// because it ends at the current token. The skip is the number of separator tokens to pass: 3 for
// "://", 1 for "?" or "#", and 0 for "/", which belongs to the pathname. The index is then already
// in place, hence the zero increment.
void ConstructorStringParser::change_state(State new_state, std::size_t skip) {
    if (auto* target = field(state_)) {
        *target = make_component_string();
    }
    // Init is left this way only by a relative pattern, whose earlier components must stay unset.
    // On reaching Done, the components after the last one stay unset as well.
    if (state_ != State::Init && new_state != State::Done) {
        // Components skipped over on the way get an empty pattern.
        if (is_one_of(state_, {State::Protocol, State::Authority, State::Username, State::Password}) &&
            is_one_of(new_state, {State::Port, State::Pathname, State::Search, State::Hash}) && !result_.hostname) {
            // For example, "data\:x" goes from the protocol straight to the pathname, so its
            // hostname becomes "" instead of staying unset.
            result_.hostname = std::string();
        }
        if (is_one_of(state_, {State::Protocol, State::Authority, State::Username, State::Password, State::Hostname,
                               State::Port}) &&
            is_one_of(new_state, {State::Search, State::Hash}) && !result_.pathname) {
            // A special URL's path is at least "/", so "https" with a host and then "?" gets "/",
            // while a protocol matching no special scheme gets "".
            result_.pathname = protocol_matches_special_scheme_ ? "/" : "";
        }
        if (is_one_of(state_, {State::Protocol, State::Authority, State::Username, State::Password, State::Hostname,
                               State::Port, State::Pathname}) &&
            new_state == State::Hash && !result_.search) {
            result_.search = std::string();
        }
    }
    state_ = new_state;
    token_index_ += skip;
    component_start_ = token_index_;
    token_increment_ = 0;
}

// An unescaped "?" is usually tokenized as a modifier, so the token before it decides. In "a?b" it
// follows a plain character and starts the search; in ":id?" it follows a name and does not.
bool ConstructorStringParser::is_search_prefix() const {
    if (is_char_here("?")) {
        return true;
    }
    if (tokens_[token_index_].value != "?") {
        return false;
    }
    // With nothing before it, there is no group it could modify.
    if (token_index_ == 0) {
        return true;
    }
    // A "?" after a group is that group's modifier, not the search.
    const TokenType previous = safe_token(token_index_ - 1).type;
    return previous != TokenType::Name && previous != TokenType::Regexp && previous != TokenType::Close &&
           previous != TokenType::Asterisk;
}

// Must be called while the ":" after the protocol is the current token and before change_state(),
// as both the start and the end of the text come from the present position. A protocol that does
// not compile fails the whole parse here.
Result<void> ConstructorStringParser::compute_protocol_matches_special_scheme() {
    auto component = compile_component(make_component_string(), ComponentKind::Protocol, default_options());
    if (!component) {
        return std::move(component).error();
    }
    auto matches = component->matches_special_scheme();
    if (!matches) {
        return std::move(matches).error();
    }
    protocol_matches_special_scheme_ = *matches;
    return success();
}

Result<void> ConstructorStringParser::step() {
    switch (state_) {
        case State::Init:
            // The first ":" outside braces shows that there is a protocol. It is read again from
            // the start, and the same ":" then ends it in the Protocol state.
            if (is_char_here(":")) {
                rewind_and_set_state(State::Protocol);
            }
            break;
        case State::Protocol:
            if (is_char_here(":")) {
                // Special schemes imply an authority and a "/" pathname.
                if (auto computed = compute_protocol_matches_special_scheme(); !computed) {
                    return computed;
                }
                // "://" leads to the authority whatever the scheme. Without the slashes, a
                // protocol that can match a special scheme still leads there, passing only the
                // ":", and any other leads to the pathname.
                State next_state = State::Pathname;
                std::size_t skip = 1;
                if (next_is_authority_slashes()) {
                    next_state = State::Authority;
                    skip = 3;
                } else if (protocol_matches_special_scheme_) {
                    next_state = State::Authority;
                }
                change_state(next_state, skip);
            }
            break;
        case State::Authority:
            // An "@" means the text so far began with a user name; "/", "?" or "#" coming first
            // means it was just the host. Either way it is read again from where the authority
            // began.
            if (is_char_here("@")) {
                rewind_and_set_state(State::Username);
            } else if (is_char_here("/") || is_search_prefix() || is_char_here("#")) {
                rewind_and_set_state(State::Hostname);
            }
            break;
        case State::Username:
            if (is_char_here(":")) {
                change_state(State::Password, 1);
            } else if (is_char_here("@")) {
                // No ":" came before the "@", so the password stays unset rather than becoming
                // empty.
                change_state(State::Hostname, 1);
            }
            break;
        case State::Password:
            if (is_char_here("@")) {
                change_state(State::Hostname, 1);
            }
            break;
        case State::Hostname:
            if (is_char_here("[")) {
                ++ipv6_bracket_depth_;
            } else if (is_char_here("]")) {
                --ipv6_bracket_depth_;
            } else if (is_char_here(":") && ipv6_bracket_depth_ == 0) {
                change_state(State::Port, 1);
            } else if (is_char_here("/")) {
                change_state(State::Pathname, 0);
            } else if (is_search_prefix()) {
                change_state(State::Search, 1);
            } else if (is_char_here("#")) {
                change_state(State::Hash, 1);
            }
            break;
        case State::Port:
            if (is_char_here("/")) {
                change_state(State::Pathname, 0);
            } else if (is_search_prefix()) {
                change_state(State::Search, 1);
            } else if (is_char_here("#")) {
                change_state(State::Hash, 1);
            }
            break;
        case State::Pathname:
            if (is_search_prefix()) {
                change_state(State::Search, 1);
            } else if (is_char_here("#")) {
                change_state(State::Hash, 1);
            }
            break;
        // Only "#" ends the search, so a further "?" is part of its text. The hash below runs to
        // the end of the string.
        case State::Search:
            if (is_char_here("#")) {
                change_state(State::Hash, 1);
            }
            break;
        case State::Hash:
        case State::Done: break;
    }
    return success();
}

Result<Init> ConstructorStringParser::run() {
    while (token_index_ < tokens_.size()) {
        // Reset on each round, since a rewind or state change in the previous one may have left it
        // at 0.
        token_increment_ = 1;
        if (tokens_[token_index_].type == TokenType::End) {
            // The end came without a ":" that could close a protocol.
            if (state_ == State::Init) {
                // No protocol: a relative pattern, starting with whichever
                // component its first character introduces.
                rewind();
                if (is_char_here("#")) {
                    change_state(State::Hash, 1);
                } else if (is_search_prefix()) {
                    change_state(State::Search, 1);
                } else {
                    change_state(State::Pathname, 0);
                }
                // Adds 0, because the state change has already placed the index. The loop then
                // goes on in the new state and meets End a second time.
                token_index_ += token_increment_;
                continue;
            }
            if (state_ == State::Authority) {
                // No "@" came: there is no user information.
                rewind_and_set_state(State::Hostname);
                token_index_ += token_increment_;
                continue;
            }
            // Stores the last component, which reaches up to the End token.
            change_state(State::Done, 0);
            break;
        }
        // Component boundaries never fall inside "{...}".
        if (tokens_[token_index_].type == TokenType::Open) {
            ++group_depth_;
            token_index_ += token_increment_;
            continue;
        }
        // Inside a group only the closing brace is acted on. It goes on to step(), where it
        // matches no separator, so "{a/b}" stays in one piece.
        if (group_depth_ > 0) {
            if (tokens_[token_index_].type == TokenType::Close) {
                --group_depth_;
            } else {
                token_index_ += token_increment_;
                continue;
            }
        }
        if (auto stepped = step(); !stepped) {
            return std::move(stepped).error();
        }
        token_index_ += token_increment_;
    }
    // A hostname without a port means the default port.
    if (result_.hostname && !result_.port) {
        result_.port = std::string();
    }
    return std::move(result_);
}

}  // namespace

Result<Init> parse_constructor_string(std::string_view input) {
    // Lenient, because a whole URL string holds characters that are not valid pattern syntax, such
    // as the ":" before "//", and strict tokenizing would reject them.
    auto tokens = tokenize(input, TokenizePolicy::Lenient);
    if (!tokens) {
        return std::move(tokens).error();
    }
    return ConstructorStringParser(input, std::move(tokens.value())).run();
}

}  // namespace zarn::urlpattern::detail
