#pragma once
// What the external-link test page must report, case by case: for each case,
// what reached the stand-in bridge function and the page's own window.open,
// what the console showed, and what happened to the event.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarn::pagetest {

struct LinkExpectation {
    std::string name;
    nlohmann::json record;
};

std::vector<LinkExpectation> link_page_expectations();

// The addresses the link-opening service's own script sends to the opener
// from the test page at `origin` (e.g. "https://localhost:47443").
std::vector<std::string> service_script_openings(const std::string& origin);

}  // namespace zarn::pagetest
