#pragma once
// What the bridge test page must report, case by case. Each expectation
// names a section of the report (a JSON pointer), the case's key there, and
// the record the page must have seen for it.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarn::pagetest {

enum class Match {
    Exact,     // the record equals `record`
    Rejected,  // the call was answered with a rejection whose value is a non-empty string
    // The record has the structure of `record`: the same keys, array
    // lengths, booleans and nulls, and a number or a string wherever
    // `record` has one (coordinates, sizes and monitor names depend on the
    // display).
    Shape,
};

struct Expectation {
    std::string section;  // JSON pointer into the report, e.g. "/frames/cross/calls"
    std::string key;
    nlohmann::json record;
    Match match = Match::Exact;
};

struct TestOrigins {
    std::string app;    // the hosted application's origin, e.g. "https://localhost:47443"
    std::string frame;  // the other origin, which serves the cross-origin frame
};

std::vector<Expectation> bridge_page_expectations(const TestOrigins& origins);

// The path and image calls of the top page (path_image_expectations.cpp).
void add_path_image_expectations(std::vector<Expectation>& list);

// The record the page reports for an answer: long strings (over 1000
// characters) by length and ends, as calls.js summarises them.
nlohmann::json answered(bool ok, const nlohmann::json& value);

// Whether `seen` has the structure of `shape` (see Match::Shape).
bool same_shape(const nlohmann::json& seen, const nlohmann::json& shape);

}  // namespace zarn::pagetest
