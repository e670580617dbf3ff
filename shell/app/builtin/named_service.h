#pragma once
// A built-in service that so far only holds its place (and name) in the
// set-up order; its page commands answer "not found" until it grows some.

#include <string>

#include "shell/app/service.h"

namespace zarn::app {

class NamedService : public Service {
public:
    explicit NamedService(std::string name) : name_(std::move(name)) {}
    std::string_view name() const override { return name_; }

private:
    std::string name_;
};

}  // namespace zarn::app
