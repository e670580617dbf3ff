#pragma once
// Objects that page script creates (menus, menu items, images) live here
// under a numeric id until the page closes them with `resources|close`.
// Ids are never reused within a run, so a stale id finds nothing rather
// than someone else's object. Main-thread only.

#include <cstdint>
#include <map>
#include <memory>

#include "shell/core/result.h"

namespace zarn::app {

using ResourceId = std::uint32_t;

class Resource {
public:
    virtual ~Resource() = default;
};

class ResourceTable {
public:
    ResourceId add(std::shared_ptr<Resource> resource);

    // The resource `id` if it exists and is a `T`, else null.
    template <class T>
    std::shared_ptr<T> get(ResourceId id) const {
        auto found = resources_.find(id);
        return found == resources_.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
    }

    // Drops the table's hold on `id`; holders that still share it keep it.
    Result<void> close(ResourceId id);

    std::size_t size() const { return resources_.size(); }

private:
    std::map<ResourceId, std::shared_ptr<Resource>> resources_;
    ResourceId next_id_ = 1;
};

}  // namespace zarn::app
