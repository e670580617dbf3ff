// The service's page commands, called as the bridge would once it admits
// them: their answers, their refusals and what they do.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "services/window_state/file/state_file_format.h"
#include "tests/unit/window_state/window_state_harness.h"

namespace zarn::services {
namespace {

using nlohmann::json;
using testing::snapshot;
using testing::WindowStateHarness;

// Gives the JSON text of a string, with its quotes and escapes, so that it can be compared with a
// raw answer. A message containing "63" in quotes therefore appears with \"63\" in the expected
// text.
std::string text(const std::string& message) { return json(message).dump(); }

// The rows also fix the order of the checks. Label x with flags 100 is refused for its flags,
// since 100 contains the bit 64, although no window x exists either; so the flags are validated
// before the window is looked up. Labels compare exactly, which is why Main does not find main.
TEST(WindowStateCommands, AnswersAndRefusals) {
    const std::string save_prefix = "invalid args `flags` for command `save_window_state`: ";
    const std::string label_prefix = "invalid args `label` for command `restore_state`: ";
    struct Case {
        const char* command;
        app::CommandArgs args;
        bool ok;
        std::string answer;  // JSON text
    };
    // Flags pass two checks with different messages. The value must first fit an unsigned 32-bit
    // integer: 4294967295 does, 4294967296 and -1 do not. Then only the six lowest bits may be
    // set, so 63 is the largest valid value and 64 the first refused. Zero is valid, and a missing
    // key, a null value and null arguments all count as flags not given.
    const Case cases[] = {
        {"filename", json::object(), true, text(".window-state.json")},
        {"save_window_state", json::object(), true, "null"},
        {"save_window_state", json{{"flags", nullptr}}, true, "null"},
        {"save_window_state", json(nullptr), true, "null"},
        {"save_window_state", json{{"flags", 63}}, true, "null"},
        {"save_window_state", json{{"flags", 0}}, true, "null"},
        {"save_window_state", json{{"flags", 64}}, false, text("Invalid state flags bits: 64")},
        {"save_window_state", json::parse(R"({"flags": 4294967295})"), false,
         text("Invalid state flags bits: 4294967295")},
        {"save_window_state", json::parse(R"({"flags": 4294967296})"), false,
         text(save_prefix + "invalid value: integer `4294967296`, expected u32")},
        {"save_window_state", json{{"flags", -1}}, false,
         text(save_prefix + "invalid value: integer `-1`, expected u32")},
        {"save_window_state", json{{"flags", "63"}}, false,
         text(save_prefix + "invalid type: string \"63\", expected u32")},
        {"save_window_state", json{{"flags", 1.5}}, false,
         text(save_prefix + "invalid type: floating point `1.5`, expected u32")},
        {"save_window_state", std::vector<std::uint8_t>{1}, false,
         text(save_prefix +
              "command save_window_state expected a value for key flags but the IPC call used a bytes payload")},
        {"restore_state", json{{"label", "main"}}, true, "null"},
        {"restore_state", json{{"label", "main"}, {"flags", 3}}, true, "null"},
        {"restore_state", json{{"label", "x"}}, false, text("Couldn't find window with label: x")},
        {"restore_state", json{{"label", "Main"}}, false, text("Couldn't find window with label: Main")},
        {"restore_state", json{{"label", "main"}, {"flags", 64}}, false, text("Invalid state flags bits: 64")},
        {"restore_state", json{{"label", "x"}, {"flags", 100}}, false, text("Invalid state flags bits: 100")},
        {"restore_state", json::object(), false,
         text(label_prefix + "command restore_state missing required key label")},
        {"restore_state", json{{"label", 5}}, false,
         text(label_prefix + "invalid type: integer `5`, expected a string")},
        {"restore_state", json{{"label", nullptr}}, false,
         text(label_prefix + "invalid type: null, expected a string")},
    };
    // All rows share one harness and one run, so a refused command must also leave the service
    // able to answer the rows that follow.
    WindowStateHarness h;
    h.run([&] {
        for (const auto& c : cases) {
            // The index tells which kind of payload the arguments hold, JSON or bytes. The payload
            // itself is not printed, so rows for the same command are told apart by the answer.
            const std::string what = std::string(c.command) + " " + std::to_string(c.args.index());
            auto answer = h.command(c.command, c.args);
            EXPECT_TRUE(answer.handled) << what;
            // A refusal counts as an answer too: each command must reply exactly once, whether it
            // succeeds or not.
            EXPECT_EQ(answer.answers, 1) << what;
            EXPECT_EQ(answer.ok, c.ok) << what << " " << answer.json;
            EXPECT_EQ(answer.json, c.answer) << what;
        }
        // Names are matched exactly, including case. An unknown name is reported as not handled,
        // which differs from a command that was handled and refused.
        EXPECT_FALSE(h.command("save_state", json::object()).handled);
        EXPECT_FALSE(h.command("Filename", json::object()).handled);
    });
}

TEST(WindowStateCommands, SaveWithoutFlagsSavesEveryAspectAndWithFlagsOnlyThose) {
    WindowStateHarness h;
    // Written before run() so that the service starts with a saved record for main. Its width of
    // 900 and its visible flag are the old values that the two saves below are measured against.
    h.write_file(write_state_file({{"main", snapshot(900, 600, 100, 120, 0, 0, false, true, true, false)}}));
    h.run([&] {
        // Hiding and resizing make the live window differ from the file in two aspects. Flag 1
        // covers the size alone, so the first save may change the width from 900 to 1000 but must
        // leave visible as it was; the save without flags then writes the hidden state as well.
        ASSERT_TRUE(h.app().get_window("main")->hide().ok());
        h.fake().state().inner_size = {1000, 700};

        ASSERT_TRUE(h.command("save_window_state", json{{"flags", 1}}).ok);
        auto size_only = parse_state_file(h.read_file().value_or(""));
        ASSERT_TRUE(size_only.ok());
        EXPECT_EQ(size_only->at("main").width, 1000u);
        EXPECT_TRUE(size_only->at("main").visible) << "the visible aspect was not asked for";

        ASSERT_TRUE(h.command("save_window_state", json::object()).ok);
        auto all = parse_state_file(h.read_file().value_or(""));
        ASSERT_TRUE(all.ok());
        EXPECT_FALSE(all->at("main").visible);
    });
}

TEST(WindowStateCommands, RestoreStateAppliesOnlyTheGivenAspects) {
    WindowStateHarness h;
    h.write_file(write_state_file({{"main", snapshot(900, 600, 100, 120, 0, 0, false, true, false, false)}}));
    h.run([&] {
        // A reference to the fake window's live state, so the checks after each command see what
        // that command changed.
        auto& state = h.fake().state();
        // Every value is moved away from the saved record first; otherwise an aspect that was not
        // restored would look the same as one that was. With flag 1 the size goes from 1 by 1 to
        // 900 by 600 while the position stays at 0, 0 and the decorations stay on. The second
        // call, without flags, brings back those too.
        state.inner_size = {1, 1};
        state.position = {0, 0};
        state.decorated = true;
        ASSERT_TRUE(h.command("restore_state", json{{"label", "main"}, {"flags", 1}}).ok);
        EXPECT_EQ(state.inner_size, (platform::PhysicalSize{900, 600}));
        EXPECT_EQ(state.position, (platform::PhysicalPosition{0, 0}));
        EXPECT_TRUE(state.decorated);

        ASSERT_TRUE(h.command("restore_state", json{{"label", "main"}}).ok);
        EXPECT_EQ(state.position, (platform::PhysicalPosition{100, 120}));
        EXPECT_FALSE(state.decorated);
    });
}

TEST(WindowStateCommands, FailuresAnswerWithTheFailuresOwnMessage) {
    WindowStateHarness h;
    h.run([&] {
        // An empty configuration home leaves the save without a directory to write to, so it fails
        // after its arguments have been accepted. The message therefore arrives without the
        // "invalid args" prefix.
        h.set_config_home("");
        auto saved = h.command("save_window_state", json::object());
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.json, text("could not find the user's configuration directory"));

        // Makes the window's own size call fail. Without flags a restore includes the size, so it
        // reaches that call, and the platform's message must come through unchanged.
        h.fake().fail("set_inner_size");
        auto restored = h.command("restore_state", json{{"label", "main"}});
        EXPECT_FALSE(restored.ok);
        EXPECT_EQ(restored.json, text("set_inner_size failed"));
    });
}

}  // namespace
}  // namespace zarn::services
