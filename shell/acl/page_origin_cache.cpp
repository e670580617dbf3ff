/*
 * Keeps recent origins in a short vector searched from the front, moves each address asked for to
 * the front, and drops the last entry to make room for a new one.
 */
#include "shell/acl/page_origin_cache.h"

#include <algorithm>
#include <utility>

namespace zarn::acl {

// A capacity of 0 becomes 1; otherwise origin_for would call pop_back on an empty vector.
PageOriginCache::PageOriginCache(LocalPageBase base, std::size_t capacity)
    : base_(std::move(base)), capacity_(std::max<std::size_t>(capacity, 1)) {
    entries_.reserve(capacity_);
}

const PageOrigin& PageOriginCache::origin_for(std::string_view page_address) {
    if (page_address.size() > kMaxCachedAddressBytes) {
        uncached_ = page_origin_for(page_address, base_);
        return uncached_;
    }
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [page_address](const Entry& entry) { return entry.address == page_address; });
    if (found == entries_.end()) {
        if (entries_.size() == capacity_) entries_.pop_back();
        entries_.push_back({std::string(page_address), page_origin_for(page_address, base_)});
        found = entries_.end() - 1;
    }
    // If C is found in A, B, C, the order becomes C, A, B.
    std::rotate(entries_.begin(), found, found + 1);
    return entries_.front().origin;
}

}  // namespace zarn::acl
