// Quit asks each window's page in turn: everyone agrees and the
// application ends once; the first page that keeps its user ends the round
// with nothing ended and the pages after it unasked.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/platform/gtk/quit_round.h"

namespace zarn::platform::gtk {
namespace {

// Pages that answer when the test says, or at once when told their answer.
struct Pages {
    std::vector<std::string> asked;
    std::vector<QuitRound::Reply> waiting;
    std::vector<std::pair<std::string, LeaveAnswer>> at_once;
    int ended = 0;

    QuitRound round() {
        return QuitRound([this](const std::string& label, QuitRound::Reply reply) {
            asked.push_back(label);
            for (const auto& [page, answer] : at_once) {
                if (page == label) return reply(answer);
            }
            waiting.push_back(std::move(reply));
        });
    }
    std::function<void()> end() {
        return [this] { ++ended; };
    }
};

TEST(QuitRound, EveryPageAgreesInTurnAndTheApplicationEndsOnce) {
    Pages pages;
    auto round = pages.round();
    ASSERT_TRUE(round.start({"main", "second"}, pages.end()));
    EXPECT_EQ(pages.asked, (std::vector<std::string>{"main"}));  // one at a time
    pages.waiting[0](LeaveAnswer::Leave);
    EXPECT_EQ(pages.asked, (std::vector<std::string>{"main", "second"}));
    EXPECT_EQ(pages.ended, 0);
    pages.waiting[1](LeaveAnswer::Leave);
    EXPECT_EQ(pages.ended, 1);
    EXPECT_FALSE(round.running());
    pages.waiting[1](LeaveAnswer::Leave);  // a reply given twice
    EXPECT_EQ(pages.ended, 1);
}

TEST(QuitRound, PagesThatAnswerAtOnceAndNoWindowsAtAll) {
    Pages pages;
    pages.at_once = {{"main", LeaveAnswer::Leave}, {"second", LeaveAnswer::Leave}};
    auto round = pages.round();
    ASSERT_TRUE(round.start({"main", "second"}, pages.end()));
    EXPECT_EQ(pages.ended, 1);
    ASSERT_TRUE(round.start({}, pages.end()));
    EXPECT_EQ(pages.ended, 2);
}

TEST(QuitRound, APageThatKeepsItsUserEndsTheRoundAndTheNextQuitAsksAgain) {
    Pages pages;
    pages.at_once = {{"first", LeaveAnswer::Leave}};
    auto round = pages.round();
    ASSERT_TRUE(round.start({"first", "main", "last"}, pages.end()));
    pages.waiting[0](LeaveAnswer::Stay);
    EXPECT_FALSE(round.running());
    EXPECT_EQ(pages.ended, 0);
    EXPECT_EQ(pages.asked, (std::vector<std::string>{"first", "main"}));  // "last" never asked
    pages.waiting[0](LeaveAnswer::Leave);                                 // a late, second reply
    EXPECT_EQ(pages.ended, 0);

    ASSERT_TRUE(round.start({"main"}, pages.end()));
    pages.waiting[1](LeaveAnswer::Leave);
    EXPECT_EQ(pages.ended, 1);
}

TEST(QuitRound, AQuitWhileAPageIsAnsweringChangesNothing) {
    Pages pages;
    auto round = pages.round();
    ASSERT_TRUE(round.start({"main"}, pages.end()));
    EXPECT_FALSE(round.start({"main"}, pages.end()));
    EXPECT_EQ(pages.asked.size(), 1U);
    pages.waiting[0](LeaveAnswer::Leave);
    EXPECT_EQ(pages.ended, 1);
}

}  // namespace
}  // namespace zarn::platform::gtk
