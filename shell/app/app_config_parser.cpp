/*
 * Turns configuration JSON into an AppConfig, and an AppConfig into package information. Parsing
 * goes from the whole document down through its sections to single windows, with one reader per
 * object that carries the path used in error messages. Keys missing from the document leave the
 * defaults of the structs in place. A reader's finish() has to come after all of its reads,
 * because that is where recorded problems surface and unknown keys are rejected. When a section
 * returns an error the parse ends, and the partly filled config is dropped.
 */
#include "shell/app/app_config_parser.h"

#include <nlohmann/json.hpp>

#include "shell/app/json_reader.h"

namespace zarn::app {
namespace {

using nlohmann::json;

// Leaves `out` at its default when the key gives no text. The match is case-sensitive: "Visible"
// is accepted, while "visible" is recorded as a failure that parse_window reports through
// r.finish().
void read_title_bar_style(JsonObjectReader& r, TitleBarStyle& out) {
    std::optional<std::string> text;
    r.read("titleBarStyle", text);
    if (!text) return;
    if (*text == "Visible") out = TitleBarStyle::Visible;
    else if (*text == "Transparent") out = TitleBarStyle::Transparent;
    else if (*text == "Overlay") out = TitleBarStyle::Overlay;
    else r.fail("titleBarStyle", "expected Visible, Transparent or Overlay");
}

// Without text `out` stays as it was, so an unset theme remains distinct from Light and Dark. Any
// other text, "light" included, is a failure and not an unset theme.
void read_theme(JsonObjectReader& r, std::optional<WindowTheme>& out) {
    std::optional<std::string> text;
    r.read("theme", text);
    if (!text) return;
    if (*text == "Light") out = WindowTheme::Light;
    else if (*text == "Dark") out = WindowTheme::Dark;
    else r.fail("theme", "expected Light, Dark or null");
}

// Keeps the value as compact JSON text without checking its shape: { "a": 1 } is stored as
// {"a":1}, and a JSON string keeps its quotes.
void read_json_text(JsonObjectReader& r, const char* key, std::optional<std::string>& out) {
    if (const auto* value = r.take(key)) out = value->dump();
}

// Accepts a switch or an object of margins. true gives the default margins, false leaves `out`
// untouched, and {"width": 10} sets that margin and keeps the default height.
void read_prevent_overflow(JsonObjectReader& r, std::optional<PreventOverflow>& out) {
    const auto* value = r.take("preventOverflow");
    if (!value) return;
    if (value->is_boolean()) {
        if (value->get<bool>()) out = PreventOverflow{};
        return;
    }
    JsonObjectReader margin(*value, r.path() + ".preventOverflow");
    PreventOverflow result;
    margin.read("width", result.margin_width);
    margin.read("height", result.margin_height);
    // This function returns nothing, so the nested reader's error is handed to the outer one,
    // which reports it later. `out` is set only after both margins were read without error.
    if (auto ok = margin.finish(); !ok) return r.fail("preventOverflow", ok.error().message);
    out = result;
}

// Either coordinate may be missing and then keeps the default of Position2D. `out` is left
// untouched when the key is absent or the object is faulty.
void read_traffic_light_position(JsonObjectReader& r, std::optional<Position2D>& out) {
    const auto* value = r.take("trafficLightPosition");
    if (!value) return;
    JsonObjectReader position(*value, r.path() + ".trafficLightPosition");
    Position2D result;
    position.read("x", result.x);
    position.read("y", result.y);
    if (auto ok = position.finish(); !ok) return r.fail("trafficLightPosition", ok.error().message);
    out = result;
}

// `path` names the window in messages, as in "app.windows[1].label: must not be empty". A new
// window setting needs its own read before r.finish(), or documents that use it are refused as
// having an unknown key.
Result<WindowDefinition> parse_window(const json& value, const std::string& path) {
    JsonObjectReader r(value, path);
    WindowDefinition w;
    r.read("label", w.label);
    r.read("create", w.create);
    r.read("url", w.url);
    r.read("userAgent", w.user_agent);
    r.read("dragDropEnabled", w.drag_drop_enabled);
    r.read("center", w.center);
    r.read("x", w.x);
    r.read("y", w.y);
    r.read("width", w.width);
    r.read("height", w.height);
    r.read("minWidth", w.min_width);
    r.read("minHeight", w.min_height);
    r.read("maxWidth", w.max_width);
    r.read("maxHeight", w.max_height);
    read_prevent_overflow(r, w.prevent_overflow);
    r.read("resizable", w.resizable);
    r.read("maximizable", w.maximizable);
    r.read("minimizable", w.minimizable);
    r.read("closable", w.closable);
    r.read("title", w.title);
    r.read("fullscreen", w.fullscreen);
    r.read("focus", w.focus);
    r.read("focusable", w.focusable);
    r.read("transparent", w.transparent);
    r.read("maximized", w.maximized);
    r.read("visible", w.visible);
    r.read("decorations", w.decorations);
    r.read("alwaysOnBottom", w.always_on_bottom);
    r.read("alwaysOnTop", w.always_on_top);
    r.read("visibleOnAllWorkspaces", w.visible_on_all_workspaces);
    r.read("contentProtected", w.content_protected);
    r.read("skipTaskbar", w.skip_taskbar);
    r.read("windowClassname", w.window_classname);
    read_theme(r, w.theme);
    read_title_bar_style(r, w.title_bar_style);
    read_traffic_light_position(r, w.traffic_light_position);
    r.read("hiddenTitle", w.hidden_title);
    r.read("acceptFirstMouse", w.accept_first_mouse);
    r.read("tabbingIdentifier", w.tabbing_identifier);
    r.read("additionalBrowserArgs", w.additional_browser_args);
    r.read("shadow", w.shadow);
    read_json_text(r, "windowEffects", w.window_effects);
    r.read("incognito", w.incognito);
    r.read("parent", w.parent);
    r.read("proxyUrl", w.proxy_url);
    r.read("zoomHotkeysEnabled", w.zoom_hotkeys_enabled);
    r.read("browserExtensionsEnabled", w.browser_extensions_enabled);
    r.read("useHttpsScheme", w.use_https_scheme);
    r.read("devtools", w.devtools);
    r.read("backgroundColor", w.background_color);
    r.read("backgroundThrottling", w.background_throttling);
    r.read("javascriptDisabled", w.javascript_disabled);
    r.read("allowLinkPreview", w.allow_link_preview);
    r.read("disableInputAccessoryView", w.disable_input_accessory_view);
    if (auto ok = r.finish(); !ok) return std::move(ok).error();
    // The value checks follow r.finish(), so that a wrong type is reported as such and not as an
    // empty label or a bad size.
    if (w.label.empty()) return make_error(path + ".label: must not be empty");
    // Both sizes must be above zero: 800 by 0 fails just as a negative width does.
    if (!(w.width > 0 && w.height > 0)) return make_error(path + ": width and height must be positive");
    return w;
}

// Problems noted with r.fail() wait for the final r.finish(), whereas a faulty assetProtocol
// object returns at once, under its own path.
Result<void> parse_security(const json& value, SecurityConfig& out) {
    JsonObjectReader r(value, "app.security");
    r.read("csp", out.csp);
    r.read("devCsp", out.dev_csp);
    r.read("freezePrototype", out.freeze_prototype);
    if (const auto* asset = r.take("assetProtocol")) {
        JsonObjectReader a(*asset, "app.security.assetProtocol");
        a.read("enable", out.asset_protocol_enabled);
        a.read("scope", out.asset_protocol_scope);
        if (auto ok = a.finish(); !ok) return ok;
    }
    std::optional<std::string> pattern;
    r.read("pattern", pattern);
    // With no pattern, or with "brownfield", neither branch assigns anything and `out` keeps its
    // Brownfield default.
    if (pattern && *pattern == "isolation") out.pattern = BridgePattern::Isolation;
    else if (pattern && *pattern != "brownfield") r.fail("pattern", "expected brownfield or isolation");
    r.read("capabilities", out.capabilities);
    if (const auto* headers = r.take("headers")) {
        if (!headers->is_object()) r.fail("headers", "expected an object of strings");
        else
            for (const auto& [name, text] : headers->items()) {
                // A value that is not a string does not stop the loop. The other headers are still
                // copied, but the recorded failure makes r.finish() fail the section.
                if (!text.is_string()) r.fail("headers", "expected an object of strings");
                else out.headers[name] = text.get<std::string>();
            }
    }
    return r.finish();
}

// Writes into the whole AppConfig, because the windows and the security settings are stored there
// beside the section's own switches.
Result<void> parse_app_section(const json& value, AppConfig& out) {
    JsonObjectReader r(value, "app");
    r.read("globalBridgeObject", out.global_bridge_object);
    r.read("macOSPrivateApi", out.macos_private_api);
    r.read("trayIcon", out.tray_icon);
    if (const auto* windows = r.take("windows")) {
        if (!windows->is_array()) return make_error("app.windows: expected an array");
        for (std::size_t i = 0; i < windows->size(); ++i) {
            // The index counts from zero, so a fault in the second window is reported under
            // app.windows[1]. The first faulty window ends the section; the others keep their
            // document order.
            auto window = parse_window((*windows)[i], "app.windows[" + std::to_string(i) + "]");
            if (!window) return std::move(window).error();
            out.windows.push_back(std::move(window).value());
        }
    }
    if (const auto* security = r.take("security")) {
        if (auto ok = parse_security(*security, out.security); !ok) return ok;
    }
    return r.finish();
}

// Stores the values as read: whether devUrl really is a URL is not decided here.
Result<void> parse_build_section(const json& value, BuildConfig& out) {
    JsonObjectReader r(value, "build");
    r.read("devUrl", out.dev_url);
    r.read("frontendDist", out.frontend_dist);
    r.read("beforeDevCommand", out.before_dev_command);
    r.read("beforeBuildCommand", out.before_build_command);
    r.read("beforeBundleCommand", out.before_bundle_command);
    r.read("additionalWatchFolders", out.additional_watch_folders);
    return r.finish();
}

Result<void> parse_bundle_section(const json& value, BundleConfig& out) {
    JsonObjectReader r(value, "bundle");
    // The document's key is the singular "icon", although its value fills a list.
    r.read("icon", out.icons);
    r.read("publisher", out.publisher);
    r.read("homepage", out.homepage);
    r.read("copyright", out.copyright);
    r.read("license", out.license);
    r.read("category", out.category);
    r.read("shortDescription", out.short_description);
    r.read("longDescription", out.long_description);
    return r.finish();
}

// Sections that are absent are skipped, so a document with only an identifier and a product name
// is accepted.
Result<AppConfig> parse_document(const json& document) {
    AppConfig config;
    JsonObjectReader r(document, "config");
    r.read("identifier", config.identifier);
    r.read("productName", config.product_name);
    r.read("version", config.version);
    r.read("mainBinaryName", config.main_binary_name);
    if (const auto* app = r.take("app")) {
        if (auto ok = parse_app_section(*app, config); !ok) return std::move(ok).error();
    }
    if (const auto* build = r.take("build")) {
        if (auto ok = parse_build_section(*build, config.build); !ok) return std::move(ok).error();
    }
    if (const auto* bundle = r.take("bundle")) {
        if (auto ok = parse_bundle_section(*bundle, config.bundle); !ok) return std::move(ok).error();
    }
    if (const auto* services = r.take("services")) {
        if (!services->is_object()) return make_error("config.services: expected an object");
        // Settings are kept as JSON text whatever their shape, so a service given null is stored
        // with the text "null". Only the enclosing "services" value must be an object.
        for (const auto& [name, settings] : services->items()) config.services[name] = settings.dump();
    }
    // These fields land directly in AppConfig. The package's name is kept apart from productName,
    // which is the name shown to users.
    if (const auto* package = r.take("package")) {
        JsonObjectReader p(*package, "package");
        p.read("name", config.package_name);
        p.read("authors", config.authors);
        p.read("description", config.description);
        if (auto ok = p.finish(); !ok) return std::move(ok).error();
    }
    if (auto ok = r.finish(); !ok) return std::move(ok).error();
    // A missing key and an empty string look alike here, since both leave the field empty. One
    // test therefore makes the key required and refuses "" as well.
    if (config.identifier.empty()) return make_error("config.identifier: must not be empty");
    if (config.product_name.empty()) return make_error("config.productName: must not be empty");
    return config;
}

}  // namespace

Result<AppConfig> parse_app_config(std::string_view json_text) {
    // The last argument turns exceptions off, so malformed text yields a discarded value that has
    // to be tested before the document is used. Empty text and text with comments count as
    // malformed.
    json document = json::parse(json_text.begin(), json_text.end(), nullptr, false);
    if (document.is_discarded()) return make_error("configuration is not valid JSON");
    return parse_document(document);
}

// The version is checked here and not during parsing: a configuration with version "1.2" parses,
// but gives no package information.
Result<PackageInfo> package_info_of(const AppConfig& config) {
    auto version = parse_semver(config.version);
    if (!version) return make_error("invalid version \"" + config.version + "\": " + version.error().message);
    // The values are positional and must follow the field order of PackageInfo. Four of them are
    // strings, so swapping two would still compile.
    return PackageInfo{config.product_name, std::move(version).value(), config.authors, config.description,
                       config.package_name};
}

}  // namespace zarn::app
