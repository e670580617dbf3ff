/*
 * Hands out ids counting up from 1 and drops entries by id; closing the same id twice fails the
 * second time.
 */
#include "shell/app/resources/resource_table.h"

#include <string>

namespace zarn::app {

ResourceId ResourceTable::add(std::shared_ptr<Resource> resource) {
    const ResourceId id = next_id_++;
    resources_.emplace(id, std::move(resource));
    return id;
}

Result<void> ResourceTable::close(ResourceId id) {
    if (resources_.erase(id) == 0) return make_error("resource id " + std::to_string(id) + " not found");
    return success();
}

}  // namespace zarn::app
