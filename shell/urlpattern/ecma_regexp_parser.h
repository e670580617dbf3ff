#pragma once
// The recursive-descent reader behind translate_ecma_regexp(), shared by
// its source files (terms and escapes; character classes). Every parse
// step returns false once it has recorded an error; the caller stops there.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/result.h"
#include "shell/urlpattern/ecma_regexp.h"

namespace zarn::urlpattern::detail {

// A character class under construction. Single characters live in PCRE2
// bracket items (ranges and property escapes) or in standalone
// one-character expressions; strings from "\q{...}" are kept apart.
struct ClassSet {
    std::string items;
    std::vector<std::string> alternatives;
    std::vector<std::u32string> strings;
    bool may_contain_strings = false;
};

class EcmaRegexpParser {
public:
    explicit EcmaRegexpParser(std::string_view source) : source_(source) {}

    Result<TranslatedRegexp> translate();

private:
    // Terms, atoms and escapes (ecma_regexp.cpp).
    bool parse_disjunction();
    bool parse_term();
    bool parse_quantifier(bool& found, std::size_t& minimum);
    bool parse_group();
    bool parse_modifier_group();
    bool parse_atom_escape();
    bool parse_character_escape(char32_t& code_point);
    bool parse_unicode_escape(char32_t& code_point);
    std::optional<char32_t> parse_hex_digits(std::size_t count);
    bool parse_group_name(std::string& name);
    std::size_t parse_decimal();

    // Classes (ecma_class_set.cpp).
    bool parse_class();
    bool parse_class_contents(ClassSet& set);
    bool parse_class_operand(bool allow_range, ClassSet& set, bool& was_range);
    bool parse_nested_class(ClassSet& set);
    bool parse_class_string_disjunction(ClassSet& set);
    bool parse_class_set_character(char32_t& code_point);
    bool parse_class_escape_set(ClassSet& set, bool& found);

    // Property escapes (ecma_properties.cpp).
    bool parse_property_escape(bool negated, std::string& item);

    // Reading.
    bool at_end() const { return pos_ >= source_.size(); }
    char peek(std::size_t ahead = 0) const { return pos_ + ahead < source_.size() ? source_[pos_ + ahead] : '\0'; }
    bool looking_at(std::string_view text) const { return source_.substr(pos_).starts_with(text); }
    bool eat(char c) {
        if (!at_end() && source_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    char32_t next_code_point();
    bool fail(std::string message);
    bool enter();
    void leave() { --depth_; }

    std::string_view source_;
    std::size_t pos_ = 0;
    std::string out_;
    std::string error_;
    int depth_ = 0;
    bool dot_all_ = false;
    bool multiline_ = false;
    // The first pass only collects the capturing groups, so that the second
    // can check backreferences to groups defined later.
    bool first_pass_ = true;
    std::vector<std::string> group_names_;  // by group number - 1; "" when unnamed
    std::vector<std::string> known_group_names_;
    std::size_t empty_check_count_ = 0;
};

// Set operations on character classes (ecma_class_set.cpp).
ClassSet intersect_class_sets(const ClassSet& left, const ClassSet& right);
ClassSet subtract_class_sets(const ClassSet& left, const ClassSet& right);
void merge_class_sets(ClassSet& into, const ClassSet& from);
// A PCRE2 expression matching the set (one code point or one string).
std::string class_set_expression(const ClassSet& set);
std::string negated_class_set_expression(const ClassSet& set);

// Emitting PCRE2 text for single code points and ranges.
void append_pcre2_literal(std::string& out, char32_t code_point);
void append_pcre2_range(std::string& items, char32_t first, char32_t last);

}  // namespace zarn::urlpattern::detail
