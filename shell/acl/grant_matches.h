#pragma once
// The grants that admitted one call, in table order: pointers into the table
// they came from, valid as long as that table lives (a table is never
// changed once built). A call is admitted by one grant or a few, so they are
// kept in place and the check allocates nothing; only an unusually long list
// moves to the heap.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "shell/acl/command_grant.h"

namespace zarn::acl {

class GrantMatches {
public:
    using value_type = const CommandGrant*;
    using const_iterator = const value_type*;
    using iterator = const_iterator;

    GrantMatches() = default;
    GrantMatches(std::initializer_list<value_type> grants);

    void push_back(value_type grant);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    value_type operator[](std::size_t index) const { return data()[index]; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }

    friend bool operator==(const GrantMatches& a, const GrantMatches& b);

private:
    static constexpr std::size_t kInPlace = 8;

    const value_type* data() const { return size_ <= kInPlace ? in_place_.data() : spilled_.data(); }

    std::array<value_type, kInPlace> in_place_{};
    // Every grant, once there are more than kInPlace.
    std::vector<value_type> spilled_;
    std::size_t size_ = 0;
};

}  // namespace zarn::acl
