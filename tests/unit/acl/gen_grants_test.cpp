// zarn_gen_grants run as the build runs it, on small fixtures: a good input
// resolves, and each kind of bad input stops the build with a message that
// names the file and the identifier at fault.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    // Stays -1 when the pipe cannot be opened, and is also -1 when the command did not exit
    // normally, so -1 is never an exit code of the tool.
    int status = -1;
    std::string output;
};

std::string fixture(std::string_view name) { return (fs::path(ZARN_ACL_FIXTURES) / name).string(); }

// Runs the generator on one capability and the given manifests, with
// ORIGIN defined; stdout and stderr are captured together.
ToolRun generate(std::string_view capability, const std::vector<std::string_view>& manifests, const fs::path& out_dir) {
    // popen hands this text to a shell, so each path is put in single quotes to survive spaces.
    // The paths must hold no single quote themselves.
    std::string command = std::string("'") + ZARN_GEN_GRANTS + "' --capability '" + fixture(capability) + "'";
    for (const std::string_view manifest : manifests) {
        command += " --manifest '" + fixture(manifest) + "'";
    }
    command += " --define ORIGIN=https://fixture.zarn.test --symbol fixture::make_table";
    command += " --header '" + (out_dir / "fixture.h").string() + "'";
    // popen in read mode delivers only standard output. The redirection adds the error stream, so
    // a message is found whichever stream the tool writes it to.
    command += " --source '" + (out_dir / "fixture.cpp").string() + "' 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    std::size_t read = 0;
    // Reads in chunks of up to 512 bytes until fread returns 0. Draining the pipe before pclose
    // matters: closing it early could kill a tool that is still writing and change the status the
    // tests check. The byte count is passed on because the buffer has no terminator.
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256, and
    // WEXITSTATUS turns it back into 1. An end by signal has no exit code and becomes -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A file that cannot be opened gives an empty string rather than an error, so callers notice it
// only when a search in the text fails.
std::string read_file(const fs::path& file) {
    std::ifstream stream(file);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

class GenGrants : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The directory carries the test's name, so tests of this fixture do not see each other's
        // output. Clearing it first removes what an interrupted run left, which would otherwise
        // break the check that bad input writes no source file.
        out_dir_ = fs::path(::testing::TempDir()) / "zarn_gen_grants" / info->name();
        fs::remove_all(out_dir_);
        fs::create_directories(out_dir_);
    }
    void TearDown() override { fs::remove_all(out_dir_); }

    fs::path out_dir_;
};

TEST_F(GenGrants, ResolvesDefaultsAllowsAndDenies) {
    const ToolRun run = generate("good.json", {"core.json", "thing.json"}, out_dir_);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string source = read_file(out_dir_ / "fixture.cpp");
    // The generated source is cut at the start of the denied list, so a key can be looked for on
    // one side only. If the marker is missing, find returns npos and the second substr throws
    // std::out_of_range, which fails the test.
    const std::string allowed = source.substr(0, source.find("KeySource denied"));
    const std::string denied = source.substr(source.find("KeySource denied"));
    EXPECT_NE(allowed.find("\"plugin:thing|do_it\""), std::string::npos) << source;
    EXPECT_EQ(allowed.find("\"plugin:thing|undo_it\""), std::string::npos) << source;
    EXPECT_NE(denied.find("\"plugin:thing|undo_it\""), std::string::npos) << source;
    EXPECT_NE(source.find("\"https://fixture.zarn.test/*\""), std::string::npos) << source;
    EXPECT_NE(source.find("namespace fixture"), std::string::npos);
    EXPECT_NE(read_file(out_dir_ / "fixture.h").find("make_table();"), std::string::npos);
}

// One failing run. Each message part must occur somewhere in the output, but the order and the
// text between parts are not checked. The first part is the name of the file at fault, which may
// be the capability or a manifest; rows with a faulty manifest use good.json as the capability.
struct BadInput {
    std::string_view name;
    std::string_view capability;
    std::vector<std::string_view> manifests;
    std::vector<std::string_view> message_parts;
};

TEST_F(GenGrants, BadInputStopsTheBuildWithAClearMessage) {
    const BadInput cases[] = {
        {"unknown permission in the capability",
         "unknown_permission.json",
         {"core.json", "thing.json"},
         {"unknown_permission.json: ", "unknown permission identifier 'core:thing:allow-fly'"}},
        {"unknown permission in a default set",
         "good.json",
         {"core.json", "thing_bad_default.json"},
         {"thing_bad_default.json: ", "unknown permission identifier 'core:thing:allow-fly'"}},
        {"unknown manifest",
         "unknown_manifest.json",
         {"core.json", "thing.json"},
         {"unknown_manifest.json: ", "unknown manifest 'gadget'", "'gadget:allow-open'"}},
        {"default set that includes itself",
         "good.json",
         {"core.json", "thing_self_default.json"},
         {"thing_self_default.json: ", "'core:default' includes itself"}},
        {"unknown placeholder",
         "unknown_placeholder.json",
         {"core.json", "thing.json"},
         {"unknown_placeholder.json: ", "${NOWHERE}"}},
        {"malformed JSON", "malformed.json", {"core.json", "thing.json"}, {"malformed.json: ", "malformed JSON"}},
        {"field of the wrong type",
         "windows_not_strings.json",
         {"core.json", "thing.json"},
         {"windows_not_strings.json: ", "\"windows\" must be an array of strings"}},
        {"misspelt manifest field",
         "good.json",
         {"core.json", "thing_typo.json"},
         {"thing_typo.json: ", "unknown field \"comands\""}},
        {"manifest defined twice",
         "good.json",
         {"core.json", "thing.json", "thing_bad_default.json"},
         {"thing_bad_default.json: ", "manifest 'core:thing' is also defined in"}},
        {"missing file", "absent.json", {"core.json"}, {"absent.json: ", "cannot be read"}},
    };
    for (const BadInput& test : cases) {
        SCOPED_TRACE(test.name);
        const ToolRun run = generate(test.capability, test.manifests, out_dir_);
        // A shell that cannot find the tool also gives a nonzero status, so this check alone
        // proves little. The message parts below show that the tool ran and stopped for the
        // expected reason.
        EXPECT_NE(run.status, 0);
        for (const std::string_view part : test.message_parts) {
            EXPECT_NE(run.output.find(part), std::string::npos) << run.output;
        }
        // All rows share one output directory, so a source file written by one row would make this
        // check fail for the rows after it too.
        EXPECT_FALSE(fs::exists(out_dir_ / "fixture.cpp"));
    }
}

}  // namespace
