/*
 * Turns the portal's GVariants into a ColorScheme, or into an error that names the type found. The
 * two readers of whole messages check the outer tuple type, take the value out and pass it to
 * color_scheme_from_value, which strips variant layers and maps the number. Types are checked
 * before GLib's typed getters run, since those require a matching type. The caller keeps its own
 * reference to what it passes in.
 */
#include "shell/platform/gtk/portal_color_scheme.h"

#include <string>

#include "shell/platform/gtk/handle.h"

namespace zarn::platform::gtk {
namespace {

// ReadOne's value arrives as "v" holding the number, Read's as "v" holding
// a "v" holding it; nothing in the protocol nests deeper.
constexpr int kMostVariantLayers = 2;

std::string type_of(GVariant* value) { return g_variant_get_type_string(value); }

}  // namespace

Result<ColorScheme> color_scheme_from_value(GVariant* value) {
    if (!value) return make_error("no colour-scheme value");
    VariantPtr inner = VariantPtr::retain(value);
    // A Read reply's child, variant in variant around uint32 1, takes two passes and gives
    // PreferDark; a ReadOne reply's child takes one.
    for (int layer = 0; layer < kMostVariantLayers && g_variant_is_of_type(inner.get(), G_VARIANT_TYPE_VARIANT);
         ++layer)
        inner = VariantPtr::adopt(g_variant_get_variant(inner.get()));
    if (!g_variant_is_of_type(inner.get(), G_VARIANT_TYPE_UINT32))
        return make_error("the colour scheme is of type \"" + type_of(inner.get()) + "\", not a uint32");
    switch (g_variant_get_uint32(inner.get())) {
        case 1: return ColorScheme::PreferDark;
        case 2: return ColorScheme::PreferLight;
        default: return ColorScheme::NoPreference;
    }
}

Result<ColorScheme> color_scheme_from_read_reply(GVariant* reply) {
    if (!reply || !g_variant_is_of_type(reply, G_VARIANT_TYPE("(v)")))
        return make_error("the portal's reply is of type \"" + (reply ? type_of(reply) : std::string("none")) +
                          "\", not (v)");
    VariantPtr value = VariantPtr::adopt(g_variant_get_child_value(reply, 0));
    return color_scheme_from_value(value.get());
}

std::optional<Result<ColorScheme>> color_scheme_from_setting_changed(GVariant* parameters) {
    if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)")))
        return Result<ColorScheme>(make_error("the change signal carries \"" +
                                              (parameters ? type_of(parameters) : std::string("nothing")) +
                                              "\", not (ssv)"));
    const char* name_space = nullptr;
    const char* key = nullptr;
    GVariant* raw_value = nullptr;
    // "&s" lends strings that live inside `parameters`, so they are not freed. "v" yields a new
    // reference to the content already unwrapped, which the handle adopts before the early return
    // below so that other settings' values are released too.
    g_variant_get(parameters, "(&s&sv)", &name_space, &key, &raw_value);
    VariantPtr value = VariantPtr::adopt(raw_value);
    // The string_view operands make these comparisons of text, not of pointers.
    if (name_space != kAppearanceNamespace || key != kColorSchemeKey) return std::nullopt;
    return color_scheme_from_value(value.get());
}

std::optional<bool> prefers_dark_theme(ColorScheme scheme) {
    switch (scheme) {
        case ColorScheme::PreferDark: return true;
        case ColorScheme::PreferLight: return false;
        case ColorScheme::NoPreference: break;
    }
    return std::nullopt;
}

std::string_view describe(ColorScheme scheme) {
    switch (scheme) {
        case ColorScheme::PreferDark: return "prefer dark";
        case ColorScheme::PreferLight: return "prefer light";
        case ColorScheme::NoPreference: break;
    }
    return "no preference";
}

}  // namespace zarn::platform::gtk
