// Splitting command strings into service and command names.

#include <gtest/gtest.h>

#include "shell/acl/command_key.h"

namespace zarn::acl {
namespace {

struct Case {
    std::string_view command;
    bool service_command;
    std::string_view service;
    std::string_view name;
};

TEST(CommandKey, SplitsAtTheFirstBarAfterThePrefix) {
    // Only the prefix decides whether a row splits, and it must match exactly: "Plugin:" and a
    // leading space both give no split. A missing bar or an empty part still counts, so
    // "plugin:window" gives service "window" with an empty command, and "plugin:" gives two empty
    // parts. Later bars stay in the command, as "b|c" shows.
    const Case cases[] = {
        {"plugin:window|inner_size", true, "window", "inner_size"},
        {"plugin:window-state|save_window_state", true, "window-state", "save_window_state"},
        {"plugin:a|b|c", true, "a", "b|c"},
        {"plugin:window", true, "window", ""},
        {"plugin:", true, "", ""},
        {"plugin:|x", true, "", "x"},
        {"greet", false, "", ""},
        {"Plugin:window|title", false, "", ""},
        {" plugin:window|title", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.command);
        const auto split = split_service_command(test.command);
        // A mismatch here ends the whole test, so the rows after it go unchecked. For rows that
        // expect no split, the service and name columns are never compared.
        ASSERT_EQ(split.has_value(), test.service_command);
        if (split) {
            EXPECT_EQ(split->service, test.service);
            EXPECT_EQ(split->command, test.name);
        }
    }
}

TEST(CommandKey, BuildsKeysThatSplitBack) {
    const std::string key = command_key("shell", "open");
    EXPECT_EQ(key, "plugin:shell|open");
    const auto split = split_service_command(key);
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->service, "shell");
    EXPECT_EQ(split->command, "open");
}

}  // namespace
}  // namespace zarn::acl
