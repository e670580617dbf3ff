#pragma once
// The shell's page API as one page-library script: the core (the bridge's
// global object with `core.invoke`) followed by one module per built-in
// service.

#include <string>

namespace zarn::bridge {

std::string shell_page_api();

}  // namespace zarn::bridge
