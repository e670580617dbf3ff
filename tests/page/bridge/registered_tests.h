#pragma once
// Page tests learn their cases from what the page reported, so they register
// GoogleTest cases at run time: one per reported case, named after it.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>

namespace zarn::pagetest {

// A GoogleTest name from any text: letters and digits kept, the rest '_'.
inline std::string test_name(const std::string& text) {
    std::string name;
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Registers `body` as the test `suite`.`name`.
template <class Body>
void register_test(const std::string& suite, const std::string& name, Body body) {
    ::testing::RegisterTest(suite.c_str(), test_name(name).c_str(), nullptr, nullptr, __FILE__, __LINE__,
                            [body]() -> ::testing::Test* {
                                class Case : public ::testing::Test {
                                public:
                                    explicit Case(Body b) : body_(std::move(b)) {}
                                    void TestBody() override { body_(); }

                                private:
                                    Body body_;
                                };
                                return new Case(body);
                            });
}

}  // namespace zarn::pagetest
