// Reading the settings portal's colour scheme from its replies and change
// signals: the shapes the portal sends, the numbers it may add later, and
// values of the wrong type, which must be refused with a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/platform/gtk/handle.h"
#include "shell/platform/gtk/portal_color_scheme.h"

namespace zarn::platform::gtk {
namespace {

// Writes replies and signal parameters in GVariant's text form and hands them to the readers, so
// no portal or bus is needed. A read reply gives a scheme or an error. A change signal has a third
// outcome, another setting, so its result is an optional around the scheme or error and has to be
// unwrapped twice. Text that GVariant cannot parse fails the test here, but the empty handle is
// still returned to the caller.
VariantPtr parsed(const char* text) {
    ErrorPtr error;
    // No type is passed, so the text must state its own: a bare 1 would become an int32, hence
    // "uint32 1", and angle brackets make a variant. The parser returns a full reference, which
    // the handle adopts.
    VariantPtr value = VariantPtr::adopt(g_variant_parse(nullptr, text, nullptr, nullptr, error.out()));
    EXPECT_TRUE(value) << text << ": " << (error ? error->message : "");
    return value;
}

struct ReplyCase {
    const char* reply;
    ColorScheme expected;
};

TEST(PortalColorScheme, ReadsTheSchemeFromReadOneAndTheOlderRead) {
    // In "(<<uint32 1>>,)" the tuple holds a variant that holds another variant with the number 1,
    // and both layers must come off. The last row is the largest uint32, far outside the defined 0
    // to 2.
    const std::vector<ReplyCase> cases = {
        // ReadOne: the number in one variant.
        {"(<uint32 0>,)", ColorScheme::NoPreference},
        {"(<uint32 1>,)", ColorScheme::PreferDark},
        {"(<uint32 2>,)", ColorScheme::PreferLight},
        // Read: one variant more.
        {"(<<uint32 0>>,)", ColorScheme::NoPreference},
        {"(<<uint32 1>>,)", ColorScheme::PreferDark},
        {"(<<uint32 2>>,)", ColorScheme::PreferLight},
        // Numbers the portal does not define mean no preference.
        {"(<uint32 3>,)", ColorScheme::NoPreference},
        {"(<<uint32 4294967295>>,)", ColorScheme::NoPreference},
    };
    for (const auto& c : cases) {
        VariantPtr reply = parsed(c.reply);
        auto scheme = color_scheme_from_read_reply(reply.get());
        // Stops before the dereference below, which needs a scheme and not an error.
        ASSERT_TRUE(scheme) << c.reply << ": " << scheme.error().message;
        EXPECT_EQ(*scheme, c.expected) << c.reply;
    }
}

TEST(PortalColorScheme, RefusesRepliesOfAnotherShapeWithAMessage) {
    struct Case {
        const char* reply;
        const char* message_part;
    };
    // When the wrapped value has the wrong type, the message must quote the type found: 'dark'
    // gives "s". Three nested variants still leave a "v" after two are removed. When the reply is
    // not a tuple of exactly one variant, the message must name the expected shape, (v).
    const std::vector<Case> cases = {
        {"(<'dark'>,)", "\"s\""},   {"(<int32 1>,)", "\"i\""},           {"(<true>,)", "\"b\""},
        {"(<@au [1]>,)", "\"au\""}, {"(<<<uint32 1>>>,)", "\"v\""},  // deeper than any portal nests
        {"('dark',)", "(v)"},       {"(<uint32 1>, <uint32 2>)", "(v)"}, {"uint32 1", "(v)"},
    };
    for (const auto& c : cases) {
        VariantPtr reply = parsed(c.reply);
        auto scheme = color_scheme_from_read_reply(reply.get());
        ASSERT_FALSE(scheme) << c.reply;
        EXPECT_NE(scheme.error().message.find(c.message_part), std::string::npos)
            << c.reply << ": " << scheme.error().message;
    }
    // A missing reply or value must come back as an error, like a malformed one.
    EXPECT_FALSE(color_scheme_from_read_reply(nullptr));
    EXPECT_FALSE(color_scheme_from_value(nullptr));
}

TEST(PortalColorScheme, HearsOnlyItsOwnSettingChange) {
    struct Case {
        const char* parameters;
        std::optional<ColorScheme> expected;  // nothing: another setting
    };
    // Namespace and key must both match. The last row has the right key under another namespace,
    // and its string value must be passed over, not reported as a wrong type.
    const std::vector<Case> cases = {
        {"('org.freedesktop.appearance', 'color-scheme', <uint32 1>)", ColorScheme::PreferDark},
        {"('org.freedesktop.appearance', 'color-scheme', <uint32 2>)", ColorScheme::PreferLight},
        {"('org.freedesktop.appearance', 'color-scheme', <uint32 0>)", ColorScheme::NoPreference},
        {"('org.freedesktop.appearance', 'color-scheme', <<uint32 1>>)", ColorScheme::PreferDark},
        {"('org.freedesktop.appearance', 'accent-color', <(0.1, 0.2, 0.3)>)", std::nullopt},
        {"('org.gnome.desktop.interface', 'color-scheme', <'prefer-dark'>)", std::nullopt},
    };
    for (const auto& c : cases) {
        VariantPtr parameters = parsed(c.parameters);
        auto scheme = color_scheme_from_setting_changed(parameters.get());
        // Compares the outer optional first: rows for other settings end here, and only the rest
        // may look at the inner result.
        ASSERT_EQ(scheme.has_value(), c.expected.has_value()) << c.parameters;
        if (!c.expected) continue;
        ASSERT_TRUE(*scheme) << c.parameters << ": " << scheme->error().message;
        EXPECT_EQ(**scheme, *c.expected) << c.parameters;
    }
}

TEST(PortalColorScheme, RefusesChangeSignalsOfAnotherShape) {
    // A string in place of the number, a missing value, and a number that is not wrapped in a
    // variant.
    for (const char* text : {
             "('org.freedesktop.appearance', 'color-scheme', <'prefer-dark'>)",
             "('org.freedesktop.appearance', 'color-scheme')",
             "('org.freedesktop.appearance', 'color-scheme', uint32 1)",
         }) {
        VariantPtr parameters = parsed(text);
        auto scheme = color_scheme_from_setting_changed(parameters.get());
        // The outer optional must be filled: a malformed signal is an error to report, not another
        // setting's change to ignore.
        ASSERT_TRUE(scheme.has_value()) << text;
        EXPECT_FALSE(*scheme) << text;
    }
    auto none = color_scheme_from_setting_changed(nullptr);
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(*none);
}

TEST(PortalColorScheme, NoPreferenceLeavesTheToolkitsChoice) {
    // False and empty are different answers: false asks for the light theme, while empty asks for
    // nothing, so a caller has to test for a value before reading it.
    EXPECT_EQ(prefers_dark_theme(ColorScheme::PreferDark), std::optional<bool>(true));
    EXPECT_EQ(prefers_dark_theme(ColorScheme::PreferLight), std::optional<bool>(false));
    EXPECT_EQ(prefers_dark_theme(ColorScheme::NoPreference), std::nullopt);
}

}  // namespace
}  // namespace zarn::platform::gtk
