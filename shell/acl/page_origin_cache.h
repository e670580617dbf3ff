#pragma once
// The page origins of the last few frame addresses that sent bridge calls.
// A page sends many calls from one address; working its origin out means a
// URL parse, which the cache does once per address while it stays recent.
// The origin is a function of the exact address text and the fixed local
// base alone, so a cached answer is the one page_origin_for would give.
//
// Not thread-safe: the bridge dispatcher owns it and uses it on the main
// thread only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shell/acl/page_origin.h"

namespace zarn::acl {

class PageOriginCache {
public:
    static constexpr std::size_t kDefaultCapacity = 8;
    // Longer addresses are worked out every time rather than kept.
    static constexpr std::size_t kMaxCachedAddressBytes = 4096;

    explicit PageOriginCache(LocalPageBase base, std::size_t capacity = kDefaultCapacity);

    // The origin of `page_address`. The reference is valid until the next
    // call.
    const PageOrigin& origin_for(std::string_view page_address);

private:
    struct Entry {
        std::string address;
        PageOrigin origin;
    };

    LocalPageBase base_;
    std::size_t capacity_;
    // Most recently used first.
    std::vector<Entry> entries_;
    PageOrigin uncached_;
};

}  // namespace zarn::acl
