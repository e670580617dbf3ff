#pragma once
// The desktop's colour-scheme preference as the settings portal publishes
// it (namespace "org.freedesktop.appearance", key "color-scheme"), and the
// reading of the portal's replies and change signals. Plain functions on
// GLib values: no bus, no display, any thread.

#include <glib.h>

#include <optional>
#include <string_view>

#include "shell/core/result.h"

namespace zarn::platform::gtk {

// The portal's numbers: 0, 1 and 2, in this order.
enum class ColorScheme { NoPreference, PreferDark, PreferLight };

inline constexpr std::string_view kAppearanceNamespace = "org.freedesktop.appearance";
inline constexpr std::string_view kColorSchemeKey = "color-scheme";

// The value of the setting itself: a uint32, possibly inside one or two
// variants (the older Read method wraps it once more than ReadOne). A number
// the portal does not define counts as no preference, as the portal asks of
// its readers; any other type is an error.
Result<ColorScheme> color_scheme_from_value(GVariant* value);

// The reply of ReadOne or Read: a tuple holding the value.
Result<ColorScheme> color_scheme_from_read_reply(GVariant* reply);

// The parameters of SettingChanged, (namespace, key, value). Nothing when
// the signal names another setting; an error when it is not of that shape
// or its value is not a colour scheme.
std::optional<Result<ColorScheme>> color_scheme_from_setting_changed(GVariant* parameters);

// What GTK's dark-theme preference should be for a scheme: nothing for no
// preference, where the toolkit's own choice stands.
std::optional<bool> prefers_dark_theme(ColorScheme scheme);

std::string_view describe(ColorScheme scheme);

}  // namespace zarn::platform::gtk
