#pragma once
// "Download Linked File" on a link and "Save Image As" on an image in the
// web view's context menu, in place of the engine's own items of those
// names (which context_menu_trimming.h takes out). The engine's items start
// a download that names no page behind it, which the download policy would
// refuse; these start the same download marked as the user's own choice
// (mark_chosen_by_user), which the shell admits whatever page the link or
// image is on: the user picked it, no page asked. The file goes where every
// download goes (gtk_downloads.h), so nothing is overwritten and the user
// is told where it went.
//
// Main-thread only, like the view.

#include <webkit2/webkit2.h>

namespace zarn::platform::gtk {

inline constexpr const char* kDownloadLinkLabel = "Download Linked File";
inline constexpr const char* kSaveImageLabel = "Save Image As";

// Adds the items to every context menu of `view` from now on; connect it
// after the menu's trimming (install_context_menu), which runs first.
void install_save_items(WebKitWebView* view);

}  // namespace zarn::platform::gtk
