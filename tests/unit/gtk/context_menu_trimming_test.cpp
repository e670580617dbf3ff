// Which of the engine's context-menu items the web view keeps: the items
// that would open something in a new window or download it go, "Open Link"
// goes, "Inspect Element" goes in release builds only; editing, spelling,
// history, copying and media items stay; separators never end up first,
// last or doubled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/platform/gtk/context_menu_trimming.h"

namespace zarn::platform::gtk {
namespace {

// The flag is what marks a separator; the action beside it is a filler that the helper below does
// not print.
constexpr ContextMenuEntry kSeparator{WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION, true};

ContextMenuEntry item(WebKitContextMenuAction action) { return {action, false}; }

// The kept entries, one letter each: the action's number, or "-" for a
// separator.
std::vector<std::string> kept(const std::vector<ContextMenuEntry>& entries, InspectorInMenu inspector) {
    const std::vector<bool> keep = entries_to_keep(entries, inspector);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The test therefore goes on after a mismatch, and the loop checks
    // both sizes to stay within range.
    EXPECT_EQ(keep.size(), entries.size());
    std::vector<std::string> names;
    for (std::size_t i = 0; i < entries.size() && i < keep.size(); ++i) {
        // Tests the flag before the action, so a separator prints as "-" whatever action it
        // carries.
        if (keep[i]) names.push_back(entries[i].separator ? "-" : std::to_string(entries[i].action));
    }
    return names;
}

// Gives the same text as `kept` does for an item, so expected lists can be written from the action
// names and do not depend on their numeric values.
std::string name(WebKitContextMenuAction action) { return std::to_string(action); }

TEST(ContextMenuTrimming, RemovesNewWindowDownloadAndOpenLinkItemsAndKeepsTheRest) {
    const std::vector<WebKitContextMenuAction> removed = {
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK,
    };
    // A wide list on purpose: the filter names what goes, and an action it does not name, such as
    // a custom one, has to stay.
    const std::vector<WebKitContextMenuAction> kept_actions = {
        WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD,
        WEBKIT_CONTEXT_MENU_ACTION_GO_BACK,
        WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
        WEBKIT_CONTEXT_MENU_ACTION_STOP,
        WEBKIT_CONTEXT_MENU_ACTION_RELOAD,
        WEBKIT_CONTEXT_MENU_ACTION_COPY,
        WEBKIT_CONTEXT_MENU_ACTION_CUT,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
        WEBKIT_CONTEXT_MENU_ACTION_DELETE,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
        WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,
        WEBKIT_CONTEXT_MENU_ACTION_UNICODE,
        WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI,
        WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
        WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND,
        WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
        WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
        WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD,
        WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_CONTROLS,
        WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_LOOP,
        WEBKIT_CONTEXT_MENU_ACTION_ENTER_VIDEO_FULLSCREEN,
        WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY,
        WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PAUSE,
        WEBKIT_CONTEXT_MENU_ACTION_MEDIA_MUTE,
        WEBKIT_CONTEXT_MENU_ACTION_CUSTOM,
    };
    // Both lists are checked under both settings, since the inspector setting may change the
    // answer for Inspect Element but for none of these.
    for (const auto inspector : {InspectorInMenu::AsTheEngineOffers, InspectorInMenu::Removed}) {
        for (const auto action : removed) EXPECT_TRUE(is_unwanted_action(action, inspector)) << action;
        for (const auto action : kept_actions) EXPECT_FALSE(is_unwanted_action(action, inspector)) << action;
    }
}

// The one action whose fate depends on the setting; the caller passes the setting in, so both
// outcomes can be tested in a single build.
TEST(ContextMenuTrimming, InspectElementGoesOnlyInReleaseBuilds) {
    EXPECT_FALSE(is_unwanted_action(WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, InspectorInMenu::AsTheEngineOffers));
    EXPECT_TRUE(is_unwanted_action(WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, InspectorInMenu::Removed));
}

// Separators are judged by what remains around them after the items are removed, not by their
// place in the engine's menu.
TEST(ContextMenuTrimming, SeparatorsNeverEndUpFirstLastOrDoubled) {
    const auto open = item(WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK);
    const auto new_window = item(WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW);
    const auto download = item(WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK);
    const auto copy_link = item(WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD);
    const auto image = item(WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW);
    const auto copy = item(WEBKIT_CONTEXT_MENU_ACTION_COPY);
    const auto inspect = item(WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT);
    // Short names for the items that can survive in the cases below, in the form `kept` returns.
    const std::string L = name(WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD);
    const std::string C = name(WEBKIT_CONTEXT_MENU_ACTION_COPY);
    const std::string I = name(WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT);
    // `entries` is the menu as the engine offers it, and `expected` is what `kept` should return
    // for it, in the same order.
    struct Case {
        const char* what;
        std::vector<ContextMenuEntry> entries;
        InspectorInMenu inspector;
        std::vector<std::string> expected;
    };
    // In the emptied group, removing the image item leaves two separators side by side, and one of
    // them stays between copy link and copy. In the release link menu the inspector goes as well,
    // so the separator before it would come last and is dropped too. With only removed items no
    // separator has anything left to divide, so the result is empty.
    const std::vector<Case> cases = {
        {"a link: the engine's link menu, then the inspector",
         {open, new_window, download, copy_link, kSeparator, inspect},
         InspectorInMenu::AsTheEngineOffers,
         {L, "-", I}},
        {"a link in a release build",
         {open, new_window, download, copy_link, kSeparator, inspect},
         InspectorInMenu::Removed,
         {L}},
        {"only removed items", {open, kSeparator, image, kSeparator, download}, InspectorInMenu::Removed, {}},
        {"a group emptied between two others",
         {copy_link, kSeparator, image, kSeparator, copy},
         InspectorInMenu::Removed,
         {L, "-", C}},
        {"leading and doubled separators",
         {kSeparator, kSeparator, copy, kSeparator, kSeparator, copy_link},
         InspectorInMenu::Removed,
         {C, "-", L}},
        {"a trailing separator", {copy, kSeparator}, InspectorInMenu::Removed, {C}},
        {"nothing at all", {}, InspectorInMenu::Removed, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(kept(c.entries, c.inspector), c.expected) << c.what;
}

// Web, mail and telephone addresses are offered, and the scheme is compared without regard to
// case. Only the leading scheme counts: the blob address contains "https:" but its scheme is blob.
// A bare "https" has no colon, so it has no scheme at all and is refused like the empty string.
TEST(ContextMenuTrimming, OpenInBrowserIsOfferedForTheOpenersSchemesOnly) {
    for (const auto& [uri, offered] : std::vector<std::pair<std::string, bool>>{
             {"https://example.com/story?id=7", true},
             {"http://example.com/", true},
             {"mailto:editor@example.com", true},
             {"tel:+4930123", true},
             {"HTTPS://example.com/", true},
             {"javascript:alert(1)", false},
             {"file:///etc/passwd", false},
             {"zarn://localhost/index.html", false},
             {"ftp://example.com/file", false},
             {"data:text/html,x", false},
             {"blob:https://example.com/0d1e", false},
             {"about:blank", false},
             {"https", false},
             {"", false},
         }) {
        EXPECT_EQ(opens_in_browser(uri), offered) << uri;
    }
}

}  // namespace
}  // namespace zarn::platform::gtk
