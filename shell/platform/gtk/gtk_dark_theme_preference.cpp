/*
 * Turns a colour scheme into GTK's boolean setting and writes it only when the value differs. The
 * value read at construction is the fallback whenever prefers_dark_theme gives none.
 */
#include "shell/platform/gtk/gtk_dark_theme_preference.h"

#include <string>

#include "shell/platform/gtk/debug_log.h"

namespace zarn::platform::gtk {
namespace {

constexpr const char* kPreferDark = "gtk-application-prefer-dark-theme";

}  // namespace

// settings_ must stay declared before toolkit_default_, because current() reads through it during
// initialization. Null settings leave the default false, and apply then does nothing.
DarkThemePreference::DarkThemePreference(GtkSettings* settings)
    : settings_(GObjectPtr<GtkSettings>::retain(settings)), toolkit_default_(settings && current()) {}

bool DarkThemePreference::current() const {
    gboolean prefer_dark = FALSE;
    g_object_get(settings_.get(), kPreferDark, &prefer_dark, nullptr);
    return prefer_dark != FALSE;
}

bool DarkThemePreference::apply(ColorScheme scheme) {
    if (!settings_) return false;
    const bool wanted = prefers_dark_theme(scheme).value_or(toolkit_default_);
    if (wanted == current()) return false;
    g_object_set(settings_.get(), kPreferDark, static_cast<gboolean>(wanted), nullptr);
    debug_log(
        [wanted] { return std::string("colour scheme: ") + kPreferDark + " set to " + (wanted ? "true" : "false"); });
    return true;
}

}  // namespace zarn::platform::gtk
