// The page API reference (docs/page-api.md) against the permission table:
// every admitted command has exactly one entry, no entry names a command the
// table does not admit, and every entry says what it takes, answers and
// refuses, with an example.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/page_api_reference.h"
#include "zarn_acl_test_grants.h"

namespace zarn::acl::test {
namespace {

class PageApiReference : public ::testing::Test {
protected:
    void SetUp() override {
        auto reference = zarn::testing::read_page_api_reference(ZARN_PAGE_API_REFERENCE);
        ASSERT_TRUE(reference) << reference.error().message;
        reference_ = std::move(reference).value();
        auto table = make_main_access_table();
        ASSERT_TRUE(table) << table.error().message;
        for (const auto& entry : table->allowed) admitted_.insert(entry.first);
    }

    zarn::testing::PageApiReference reference_;
    std::set<std::string> admitted_;
};

TEST_F(PageApiReference, DocumentsEveryAdmittedCommandOnce) {
    for (const auto& key : admitted_) {
        auto found = reference_.commands.find(key);
        if (found == reference_.commands.end()) ADD_FAILURE() << key << " is admitted but not documented";
        else EXPECT_EQ(found->second.headings, 1) << key << " is documented more than once";
    }
    for (const auto& [key, entry] : reference_.commands) {
        EXPECT_TRUE(admitted_.contains(key)) << key << " is documented but the table does not admit it";
    }
}

TEST_F(PageApiReference, EveryEntryHasArgumentsAnswerErrorsAndExample) {
    for (const auto& [key, entry] : reference_.commands) {
        for (const char* part : {"**Arguments**", "**Answer**", "**Errors**", "**Example**"}) {
            EXPECT_NE(entry.body.find(part), std::string::npos) << key << " has no " << part << " line";
        }
        EXPECT_FALSE(entry.answer_type.empty()) << key << ": the Answer line opens with the type in backticks";
    }
}

TEST_F(PageApiReference, NamesTheShapesItsTypesUse) {
    for (const char* shape : {"Position", "Size", "Monitor"}) EXPECT_TRUE(reference_.shapes.contains(shape)) << shape;
}

}  // namespace
}  // namespace zarn::acl::test
