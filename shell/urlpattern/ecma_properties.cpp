// "\p{...}" and "\P{...}": the script engine accepts exactly these names
// (case-sensitive), while PCRE2 10.42 matches names loosely and knows
// general categories only by their short names.

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

#include "shell/urlpattern/ecma_regexp_parser.h"

namespace zarn::urlpattern::detail {
namespace {

using NamePair = std::pair<std::string_view, std::string_view>;

// General_Category values: every accepted spelling and its short name.
constexpr NamePair kGeneralCategories[] = {
    {"Cased_Letter", "LC"},
    {"LC", "LC"},
    {"Close_Punctuation", "Pe"},
    {"Pe", "Pe"},
    {"Connector_Punctuation", "Pc"},
    {"Pc", "Pc"},
    {"Control", "Cc"},
    {"Cc", "Cc"},
    {"cntrl", "Cc"},
    {"Currency_Symbol", "Sc"},
    {"Sc", "Sc"},
    {"Dash_Punctuation", "Pd"},
    {"Pd", "Pd"},
    {"Decimal_Number", "Nd"},
    {"Nd", "Nd"},
    {"digit", "Nd"},
    {"Enclosing_Mark", "Me"},
    {"Me", "Me"},
    {"Final_Punctuation", "Pf"},
    {"Pf", "Pf"},
    {"Format", "Cf"},
    {"Cf", "Cf"},
    {"Initial_Punctuation", "Pi"},
    {"Pi", "Pi"},
    {"Letter", "L"},
    {"L", "L"},
    {"Letter_Number", "Nl"},
    {"Nl", "Nl"},
    {"Line_Separator", "Zl"},
    {"Zl", "Zl"},
    {"Lowercase_Letter", "Ll"},
    {"Ll", "Ll"},
    {"Mark", "M"},
    {"M", "M"},
    {"Combining_Mark", "M"},
    {"Math_Symbol", "Sm"},
    {"Sm", "Sm"},
    {"Modifier_Letter", "Lm"},
    {"Lm", "Lm"},
    {"Modifier_Symbol", "Sk"},
    {"Sk", "Sk"},
    {"Nonspacing_Mark", "Mn"},
    {"Mn", "Mn"},
    {"Number", "N"},
    {"N", "N"},
    {"Open_Punctuation", "Ps"},
    {"Ps", "Ps"},
    {"Other", "C"},
    {"C", "C"},
    {"Other_Letter", "Lo"},
    {"Lo", "Lo"},
    {"Other_Number", "No"},
    {"No", "No"},
    {"Other_Punctuation", "Po"},
    {"Po", "Po"},
    {"Other_Symbol", "So"},
    {"So", "So"},
    {"Paragraph_Separator", "Zp"},
    {"Zp", "Zp"},
    {"Private_Use", "Co"},
    {"Co", "Co"},
    {"Punctuation", "P"},
    {"P", "P"},
    {"punct", "P"},
    {"Separator", "Z"},
    {"Z", "Z"},
    {"Space_Separator", "Zs"},
    {"Zs", "Zs"},
    {"Spacing_Mark", "Mc"},
    {"Mc", "Mc"},
    {"Surrogate", "Cs"},
    {"Cs", "Cs"},
    {"Symbol", "S"},
    {"S", "S"},
    {"Titlecase_Letter", "Lt"},
    {"Lt", "Lt"},
    {"Unassigned", "Cn"},
    {"Cn", "Cn"},
    {"Uppercase_Letter", "Lu"},
    {"Lu", "Lu"},
};

// Binary properties, by name and alias; PCRE2 is given the long name.
constexpr NamePair kBinaryProperties[] = {
    {"ASCII", "ASCII"},
    {"ASCII_Hex_Digit", "ASCII_Hex_Digit"},
    {"AHex", "ASCII_Hex_Digit"},
    {"Alphabetic", "Alphabetic"},
    {"Alpha", "Alphabetic"},
    {"Any", "Any"},
    {"Bidi_Control", "Bidi_Control"},
    {"Bidi_C", "Bidi_Control"},
    {"Bidi_Mirrored", "Bidi_Mirrored"},
    {"Bidi_M", "Bidi_Mirrored"},
    {"Case_Ignorable", "Case_Ignorable"},
    {"CI", "Case_Ignorable"},
    {"Cased", "Cased"},
    {"Changes_When_Casefolded", "Changes_When_Casefolded"},
    {"CWCF", "Changes_When_Casefolded"},
    {"Changes_When_Casemapped", "Changes_When_Casemapped"},
    {"CWCM", "Changes_When_Casemapped"},
    {"Changes_When_Lowercased", "Changes_When_Lowercased"},
    {"CWL", "Changes_When_Lowercased"},
    {"Changes_When_Titlecased", "Changes_When_Titlecased"},
    {"CWT", "Changes_When_Titlecased"},
    {"Changes_When_Uppercased", "Changes_When_Uppercased"},
    {"CWU", "Changes_When_Uppercased"},
    {"Dash", "Dash"},
    {"Diacritic", "Diacritic"},
    {"Dia", "Diacritic"},
    {"Emoji", "Emoji"},
    {"Emoji_Component", "Emoji_Component"},
    {"EComp", "Emoji_Component"},
    {"Emoji_Modifier", "Emoji_Modifier"},
    {"EMod", "Emoji_Modifier"},
    {"Emoji_Modifier_Base", "Emoji_Modifier_Base"},
    {"EBase", "Emoji_Modifier_Base"},
    {"Emoji_Presentation", "Emoji_Presentation"},
    {"EPres", "Emoji_Presentation"},
    {"Extended_Pictographic", "Extended_Pictographic"},
    {"ExtPict", "Extended_Pictographic"},
    {"Hex_Digit", "Hex_Digit"},
    {"Hex", "Hex_Digit"},
    {"ID_Continue", "ID_Continue"},
    {"IDC", "ID_Continue"},
    {"ID_Start", "ID_Start"},
    {"IDS", "ID_Start"},
    {"Ideographic", "Ideographic"},
    {"Ideo", "Ideographic"},
    {"Lowercase", "Lowercase"},
    {"Lower", "Lowercase"},
    {"Math", "Math"},
    {"Uppercase", "Uppercase"},
    {"Upper", "Uppercase"},
    {"White_Space", "White_Space"},
    {"space", "White_Space"},
    {"Radical", "Radical"},
};

// Less common binary properties, passed on unchanged; PCRE2 refuses those
// it does not know, and the pattern then fails to compile.
constexpr std::string_view kOtherBinaryProperties[] = {
    "Assigned",
    "Changes_When_NFKC_Casefolded",
    "CWKCF",
    "Default_Ignorable_Code_Point",
    "DI",
    "Deprecated",
    "Dep",
    "Extender",
    "Ext",
    "Grapheme_Base",
    "Gr_Base",
    "Grapheme_Extend",
    "Gr_Ext",
    "IDS_Binary_Operator",
    "IDSB",
    "IDS_Trinary_Operator",
    "IDST",
    "Join_Control",
    "Join_C",
    "Logical_Order_Exception",
    "LOE",
    "Noncharacter_Code_Point",
    "NChar",
    "Pattern_Syntax",
    "Pattern_White_Space",
    "Quotation_Mark",
    "Regional_Indicator",
    "Sentence_Terminal",
    "Soft_Dotted",
    "Terminal_Punctuation",
    "Unified_Ideograph",
    "Variation_Selector",
};

// Compares names exactly, so "letter" does not find "Letter". That keeps PCRE2's loose matching
// from accepting names the script engine would refuse. The result points into the table's string
// literals and stays valid after the call.
std::optional<std::string_view> lookup(std::span<const NamePair> table, std::string_view name) {
    const auto found =
        std::find_if(table.begin(), table.end(), [name](const NamePair& entry) { return entry.first == name; });
    if (found == table.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Only ASCII letters, digits and the underscore count. Spaces, hyphens and "^" are left out on
// purpose of strictness: PCRE2 ignores the first two in names and reads a leading "^" as negation.
bool is_property_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Script names start with a capital letter ("Latin", "Latn").
bool is_script_value(std::string_view value) {
    // Only the shape is checked, so "latin" is refused here, while an unknown name such as "Foo"
    // passes and is left for PCRE2 to reject. A second "=" also fails, because it is not a name
    // character: "sc=Latn=x" has the value "Latn=x".
    return !value.empty() && value[0] >= 'A' && value[0] <= 'Z' &&
           std::all_of(value.begin(), value.end(), is_property_name_char);
}

}  // namespace

// After "\p" or "\P": "{Name}" or "{Name=Value}". `item` is the PCRE2
// escape, usable inside or outside a bracket class.
bool EcmaRegexpParser::parse_property_escape(bool negated, std::string& item) {
    // The callers have already moved past "\p" or "\P", so pos_ must stand on the brace. The short
    // form without braces, as in "\pL", is refused.
    if (!eat('{')) {
        return fail("invalid property name");
    }
    const std::size_t start = pos_;
    // The scan stops at the first character that cannot belong to a name or be the separator.
    // Unless that is "}", the test below fails, so "\p{Script = Latin}" is refused at its first
    // space.
    while (!at_end() && (is_property_name_char(peek()) || peek() == '=')) {
        ++pos_;
    }
    // The body is taken before the closing brace is eaten, while pos_ still marks its end. It may
    // be empty; "\p{}" then matches none of the tables and reaches the last failure.
    const std::string_view body = source_.substr(start, pos_ - start);
    if (!eat('}')) {
        return fail("invalid property name");
    }
    // Negation is carried by the case of the letter, so one prefix serves nearly all the branches;
    // "Assigned" builds its own.
    const std::string prefix = negated ? "\\P{" : "\\p{";
    const std::size_t equals = body.find('=');
    if (equals != std::string_view::npos) {
        const std::string_view name = body.substr(0, equals);
        const std::string_view value = body.substr(equals + 1);
        if (name == "General_Category" || name == "gc") {
            // Only general categories are searched here, so "gc=Letter" becomes "\p{L}" but
            // "gc=Alphabetic" fails. An unknown value leaves the chain and reaches the shared
            // failure below it.
            if (const auto category = lookup(kGeneralCategories, value)) {
                item = prefix + std::string(*category) + "}";
                return true;
            }
        } else if ((name == "Script" || name == "sc") && is_script_value(value)) {
            // The separator changes from "=" to ":" and the long property name is shortened:
            // "\P{Script=Latin}" becomes "\P{sc:Latin}".
            item = prefix + "sc:" + std::string(value) + "}";
            return true;
        } else if ((name == "Script_Extensions" || name == "scx") && is_script_value(value)) {
            // Script extensions keep their own prefix, because they also cover characters shared
            // by several scripts, which a plain script test would miss.
            item = prefix + "scx:" + std::string(value) + "}";
            return true;
        }
        return fail("invalid property name");
    }
    // A name without "=" can be a category or a binary property. No name is in both tables, so the
    // order of these two lookups does not affect the result.
    if (const auto category = lookup(kGeneralCategories, body)) {
        item = prefix + std::string(*category) + "}";
        return true;
    }
    // Aliases are replaced by the long name, so "\p{AHex}" is passed on as "\p{ASCII_Hex_Digit}".
    if (const auto property = lookup(kBinaryProperties, body)) {
        item = prefix + std::string(*property) + "}";
        return true;
    }
    if (body == "Assigned") {
        // Assigned is the complement of the category Cn, so the letter case is swapped:
        // "\p{Assigned}" becomes "\P{Cn}" and "\P{Assigned}" becomes "\p{Cn}". This test must stay
        // ahead of the search below, whose list also holds "Assigned" and would pass the name on
        // unchanged.
        item = std::string(negated ? "\\p{" : "\\P{") + "Cn}";
        return true;
    }
    if (std::find(std::begin(kOtherBinaryProperties), std::end(kOtherBinaryProperties), body) !=
        std::end(kOtherBinaryProperties)) {
        item = prefix + std::string(body) + "}";
        return true;
    }
    // Script names without a property end here too: "\p{Latin}" is refused, although PCRE2 itself
    // would take it, and has to be written "\p{Script=Latin}" or "\p{sc=Latin}".
    return fail("invalid property name");
}

}  // namespace zarn::urlpattern::detail
