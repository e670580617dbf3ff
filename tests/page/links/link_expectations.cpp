/*
 * Builds the JSON records that the page's report is checked against. Small builders fill in the
 * parts shell, opens, logs and outcome, so a table row mostly names just what varies; rows of
 * another shape spell their record out. The test program looks each row up in the report by name
 * and compares whole records for equality, so a missing or extra key fails just as a wrong value
 * does. The list of service openings is compared with the recording opener's log instead.
 */
#include "tests/page/links/link_expectations.h"

namespace zarn::pagetest {
namespace {

using nlohmann::json;

const std::string kMarker = "page window.open result";
// JSON has no undefined, so an argument left out is recorded as this text, distinct from "<null>"
// for a real null.
const std::string kNothing = "<undefined>";
// An explicit empty array: a default json value is null, which does not compare equal to [].
const json kNoCalls = json::array();

// window.open went to the page's own window.open with these arguments.
json passed_through(std::vector<std::string> args) {
    // The argument list is wrapped once more because opens holds one entry per call: a single call
    // with "", undefined, undefined becomes [["", "<undefined>", "<undefined>"]]. The marker as
    // outcome shows that the caller got back what the page's own function returned.
    return {{"shell", kNoCalls}, {"opens", json::array({args})}, {"logs", kNoCalls}, {"outcome", kMarker}};
}

// window.open went to the bridge's link-opening function and returned null.
json sent_to_bridge(const std::string& address) {
    return {{"shell", json::array({json::array({address})})},
            {"opens", kNoCalls},
            {"logs", kNoCalls},
            {"outcome", "<null>"}};
}

// The event as the page script leaves it when it takes it: cancelled and
// stopped before it reaches window.
const json kTaken = {{"reachedWindow", false}, {"cancelledBeforeWindow", nullptr}, {"cancelled", true}};
// The event untouched by every script (the page cancels it on window).
const json kLeftAlone = {{"reachedWindow", true}, {"cancelledBeforeWindow", false}, {"cancelled", true}};
// Cancelled by a listener on body (the service's script), not stopped.
const json kCancelledOnBody = {{"reachedWindow", true}, {"cancelledBeforeWindow", true}, {"cancelled", true}};

// Differs from sent_to_bridge in its outcome, which is the state of the event instead of a return
// value. In kTaken, cancelledBeforeWindow is null because the event did not get as far as window.
json anchor_taken(const std::string& address) {
    return {
        {"shell", json::array({json::array({address})})}, {"opens", kNoCalls}, {"logs", kNoCalls}, {"outcome", kTaken}};
}

// For events that cause no call and no console line; only the fate of the event varies.
json event_only(const json& outcome) {
    return {{"shell", kNoCalls}, {"opens", kNoCalls}, {"logs", kNoCalls}, {"outcome", outcome}};
}

// Key records carry the cancelled flag alone, without the two window fields of the click records.
json key_ignored() { return event_only({{"cancelled", false}}); }

// Has no shell or opens key, so the page must leave them out too. The inner json::array is needed:
// a braced pair of strings inside braces would turn into an object with the key "log".
const json kReloadLogged = {
    {"outcome", {{"cancelled", true}}},
    {"logs", json::array({json::array({"log", "[vorbel] Reload shortcut triggered"})})},
};

}  // namespace

// Row order is free, but names must match the page's keys exactly: a row without a record fails
// its own test, and a reported case without a row fails NothingUnexpected.
std::vector<LinkExpectation> link_page_expectations() {
    // Some near-identical rows differ on purpose. A capital scheme reaches the bridge unchanged
    // from window.open, but in lower case from an anchor. In open/rejected the fallback call is
    // recorded under opens, yet the outcome stays "<null>" instead of the marker.
    return {
        {"open/no address", passed_through({kNothing, kNothing, kNothing})},
        {"open/empty", passed_through({"", kNothing, kNothing})},
        {"open/null", passed_through({"<null>", "name", kNothing})},
        {"open/relative with target and features", passed_through({"/story/1", "reader", "width=300,height=200"})},
        {"open/https", sent_to_bridge("https://example.com/a")},
        {"open/http", sent_to_bridge("http://example.com/b")},
        {"open/mailto", sent_to_bridge("mailto:editor@example.com")},
        {"open/tel", sent_to_bridge("tel:+4930123")},
        {"open/capital scheme", sent_to_bridge("HTTPS://example.com/Caps")},
        {"open/leading blank", passed_through({" https://example.com/c", kNothing, kNothing})},
        {"open/URL object", sent_to_bridge("https://example.com/d?x=1")},
        {"open/javascript", passed_through({"javascript:void(0)", kNothing, kNothing})},
        {"open/ftp", passed_through({"ftp://example.com/e", kNothing, kNothing})},
        {"open/no bridge function", passed_through({"https://example.com/f", "_blank", "noopener,noreferrer"})},
        {"open/rejected",
         {{"shell", json::array({json::array({"tel:+4930123"})})},
          {"opens", json::array({json::array({"tel:+4930123", "_blank", "noopener,noreferrer"})})},
          {"logs", json::array({json::array({"error", "[vorbel] shell.open failed, falling back to window.open",
                                             "refused by the stand-in"})})},
          {"outcome", "<null>"}}},

        {"click/https anchor", anchor_taken("https://example.com/g")},
        {"click/child of an https anchor", anchor_taken("https://example.com/h")},
        {"click/capital scheme anchor", anchor_taken("https://example.com/Caps")},
        {"click/mailto anchor", anchor_taken("mailto:editor@example.com")},
        {"click/tel anchor", anchor_taken("tel:+4930123")},
        {"click/with modifiers", anchor_taken("https://example.com/i")},
        {"click/target _blank", anchor_taken("https://example.com/j")},
        {"click/fragment", event_only(kLeftAlone)},
        {"click/javascript", event_only(kLeftAlone)},
        {"click/relative", event_only(kLeftAlone)},
        {"click/scheme-relative", event_only(kLeftAlone)},
        {"click/leading blank", event_only(kLeftAlone)},
        {"click/anchor without href", event_only(kLeftAlone)},
        {"click/outside anchors", event_only(kLeftAlone)},
        {"click/already cancelled by the page", anchor_taken("https://example.com/m")},
        {"auxclick/middle button", anchor_taken("mailto:desk@example.com")},
        {"auxclick/right button", event_only(kLeftAlone)},
        {"auxclick/back button", event_only(kLeftAlone)},

        {"service/blank relative", event_only(kCancelledOnBody)},
        {"service/blank scheme-relative", event_only(kCancelledOnBody)},
        {"service/blank fragment", event_only(kCancelledOnBody)},
        {"service/child of a blank relative anchor", event_only(kCancelledOnBody)},
        {"service/relative without target", event_only(kLeftAlone)},
        {"service/target in capitals", event_only(kLeftAlone)},
        {"service/blank javascript", event_only(kLeftAlone)},

        {"key/Shift+Ctrl+R", key_ignored()},
        {"key/Alt+R", key_ignored()},
        {"key/r alone", key_ignored()},
        {"key/Ctrl+T", key_ignored()},

        {"script/evaluated twice",
         {{"shell", json::array({json::array({"https://example.com/twice"})})},
          {"opens", kNoCalls},
          {"logs", kNoCalls},
          {"outcome",
           {{"reachedWindow", false},
            {"cancelledBeforeWindow", nullptr},
            {"cancelled", true},
            {"sameWindowOpen", true},
            {"flag", true}}}}},
        {"reload/Ctrl+R", kReloadLogged},
        {"reload/after Ctrl+R the script is back", {{"flag", true}}},
        {"reload/Meta+R", kReloadLogged},
        {"reload/new document has the script", {{"flag", true}}},
    };
}

// Holds one address for each of the four rows that expect kCancelledOnBody. The caller sorts both
// lists before comparing, so order is free, but the length matters: it is how many log records the
// caller waits for before its time limit.
std::vector<std::string> service_script_openings(const std::string& origin) {
    return {origin + "/story/3", origin + "/story/4", origin + "/links.html#part", origin + "/story/6"};
}

}  // namespace zarn::pagetest
