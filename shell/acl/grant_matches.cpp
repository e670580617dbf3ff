/*
 * Fills the in-place array first, moves the whole list to the vector when it outgrows the array,
 * and compares two lists by their pointers, in order.
 */
#include "shell/acl/grant_matches.h"

#include <algorithm>

namespace zarn::acl {

GrantMatches::GrantMatches(std::initializer_list<value_type> grants) {
    for (const value_type grant : grants) {
        push_back(grant);
    }
}

void GrantMatches::push_back(value_type grant) {
    if (size_ < kInPlace) {
        in_place_[size_++] = grant;
        return;
    }
    if (size_ == kInPlace) {
        // On the ninth grant the first eight are copied over, because from then on data() reads
        // only the vector.
        spilled_.assign(in_place_.begin(), in_place_.end());
    }
    spilled_.push_back(grant);
    ++size_;
}

bool operator==(const GrantMatches& a, const GrantMatches& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace zarn::acl
