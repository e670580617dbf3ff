// The origin cache gives, for every address in any order, the origin that
// working it out afresh gives: a frame that moves to another address gets
// that address's origin, also after the first has left the cache.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/acl/page_origin_cache.h"

namespace zarn::acl {
namespace {

// The parts of an origin a permission check reads.
std::string describe(const PageOrigin& origin) {
    if (std::holds_alternative<LocalPage>(origin)) return "local";
    const auto& page = std::get<RemotePage>(origin);
    return std::string(page.url ? "remote " : "unparsed ") + page.href;
}

LocalPageBase base() { return LocalPageBase::create("zarn://localhost/", "zarn://localhost/", {"zarn"}).value(); }

struct Sequence {
    const char* name;
    std::size_t capacity;
    std::vector<std::string> addresses;  // in the order the calls arrive
};

class PageOriginCacheSequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(PageOriginCacheSequence, AnswersAsAFreshLookupWould) {
    const Sequence& sequence = GetParam();
    const LocalPageBase fresh = base();
    PageOriginCache cache(base(), sequence.capacity);
    for (std::size_t i = 0; i < sequence.addresses.size(); ++i) {
        const std::string& address = sequence.addresses[i];
        SCOPED_TRACE("call " + std::to_string(i) + ": " + address.substr(0, 60));
        EXPECT_EQ(describe(cache.origin_for(address)), describe(page_origin_for(address, fresh)));
    }
}

const std::string kLocal = "zarn://localhost/index.html";
const std::string kRemote = "https://app.zarn.to/feed";

INSTANTIATE_TEST_SUITE_P(
    PageOriginCache, PageOriginCacheSequence,
    ::testing::Values(
        Sequence{"SameAddressAgain", 8, {kLocal, kLocal, kLocal}},
        Sequence{"LocalThenRemoteThenLocal", 8, {kLocal, kRemote, kLocal, kRemote}},
        Sequence{
            "AddressesThatDifferOnlyInCase", 8, {"ZARN://localhost/", "zarn://localhost/", "HTTPS://App.Zarn.To/"}},
        Sequence{"SameAddressWithATrailingSpaceOrFragment",
                 8,
                 {kRemote, kRemote + " ", kRemote + "#x", "zarn://localhost/#x", kRemote}},
        Sequence{"UnparsableAndEmptyAddresses", 8, {"https://[bad", "", kLocal, "https://[bad", ""}},
        Sequence{"MoreAddressesThanTheCacheHolds",
                 2,
                 {kLocal, kRemote, "https://other.zarn.to/", kLocal, "zarn://elsewhere/", kRemote, kLocal}},
        Sequence{"CapacityOne", 1, {kLocal, kRemote, kLocal, kLocal, kRemote}},
        Sequence{"AddressTooLongToKeep",
                 8,
                 {kRemote + "?" + std::string(5000, 'a'), kLocal, kRemote + "?" + std::string(5000, 'a'),
                  "zarn://localhost/?" + std::string(5000, 'b')}}),
    [](const ::testing::TestParamInfo<Sequence>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zarn::acl
