#pragma once
// Puts the desktop's colour scheme into GTK's application-wide dark-theme
// preference ("gtk-application-prefer-dark-theme"). GTK draws its own parts
// (menu bar, dialogs) from it, and the engine passes it to every page as
// `prefers-color-scheme`, live. With no preference the setting goes back to
// what the toolkit had before the first change.
//
// Main-thread only, as GTK's settings are.

#include <gtk/gtk.h>

#include "shell/platform/gtk/handle.h"
#include "shell/platform/gtk/portal_color_scheme.h"

namespace zarn::platform::gtk {

class DarkThemePreference {
public:
    // Remembers the toolkit's own value: construct it before anything
    // changes the setting.
    explicit DarkThemePreference(GtkSettings* settings);

    // True when the setting changed.
    bool apply(ColorScheme scheme);

private:
    bool current() const;

    GObjectPtr<GtkSettings> settings_;
    bool toolkit_default_ = false;
};

}  // namespace zarn::platform::gtk
