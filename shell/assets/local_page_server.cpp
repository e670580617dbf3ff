#include "shell/assets/local_page_server.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "shell/assets/mime_sniff.h"

namespace zarn::assets {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kIndexPage = "index.html";

bool is_scheme_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
           c == '.';
}

// Everything before the first '#' and then before the first '?'.
std::string_view without_query_and_fragment(std::string_view uri) {
    uri = uri.substr(0, uri.find('#'));
    return uri.substr(0, uri.find('?'));
}

// The path part of "scheme://host/path". An address without a scheme is
// taken as a bare path; one with a scheme but no path has an empty path.
std::string_view without_scheme_and_host(std::string_view uri) {
    const std::size_t colon = uri.find(':');
    const bool has_scheme =
        colon != std::string_view::npos && colon > 0 &&
        std::all_of(uri.begin(), uri.begin() + static_cast<std::ptrdiff_t>(colon), is_scheme_char) &&
        uri.substr(colon, 3) == "://"sv;
    if (!has_scheme) {
        return uri;
    }
    const std::string_view rest = uri.substr(colon + 3);
    const std::size_t slash = rest.find('/');
    return slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
}

std::optional<std::uint8_t> hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

// Each "%XX" with two hex digits becomes that byte; a '%' without two hex
// digits after it stays as it is. The result is raw bytes and is only ever
// compared with table keys.
std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && text.size() - i >= 3) {
            const auto high = hex_value(text[i + 1]);
            const auto low = hex_value(text[i + 2]);
            if (high && low) {
                out.push_back(static_cast<char>(*high << 4 | *low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// The table path that the request names, without its leading slash.
std::string requested_path(std::string_view request_uri) {
    std::string_view raw = without_scheme_and_host(without_query_and_fragment(request_uri));
    if (!raw.empty() && raw.back() == '/') {
        raw.remove_suffix(1);
    }
    std::string path = percent_decode(raw);
    if (path.empty()) {
        return std::string(kIndexPage);
    }
    if (path.front() == '/') {
        path.erase(0, 1);
    }
    return path;
}

const EmbeddedFile* find_with_fallbacks(const EmbeddedAssets& assets, const std::string& path) {
    const std::string key = "/" + path;
    for (const std::string& candidate : {key, key + ".html", key + "/index.html", "/" + std::string(kIndexPage)}) {
        if (const EmbeddedFile* file = find_file(assets, candidate)) {
            return file;
        }
    }
    return nullptr;
}

// The lower-case extension of the path's last segment, empty when it has
// none.
std::string extension_of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    std::string extension(name.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension;
}

std::string_view type_for_extension(std::string_view extension) {
    if (extension == "js"sv || extension == "mjs"sv) {
        return "text/javascript";
    }
    if (extension == "css"sv) {
        return "text/css";
    }
    if (extension == "svg"sv) {
        return "image/svg+xml";
    }
    // "html" and every extension not listed, including none.
    return "text/html";
}

// Sniffing decides unless all it can say is one of the unknown-type rules'
// two last-resort answers: "text/plain" (no signature, no binary bytes) or
// "application/octet-stream" (no signature, binary bytes). Those count as
// finding nothing, and the extension decides. A byte-order mark also sniffs
// as "text/plain" and so defers to the extension as well.
std::string_view content_type_for(std::string_view path, std::string_view body) {
    const std::string extension = extension_of(path);
    if (extension == "svg"sv) {
        return type_for_extension(extension);
    }
    const std::string_view sniffed = sniff_unknown_mime_type(body, SniffScriptable::yes);
    if (sniffed == "text/plain"sv || sniffed == "application/octet-stream"sv) {
        return type_for_extension(extension);
    }
    return sniffed;
}

LocalPageResponse plain_text(int status, std::string text) { return {std::move(text), "text/plain", status}; }

}  // namespace

LocalPageResponse serve_local_page(const EmbeddedAssets& assets, std::string_view request_uri) {
    const std::string path = requested_path(request_uri);
    const EmbeddedFile* file = find_with_fallbacks(assets, path);
    if (file == nullptr) {
        return plain_text(404, "Not found");
    }
    Result<std::string> body = decompress(*file);
    if (!body) {
        return plain_text(500, "Internal error: " + body.error().message);
    }
    LocalPageResponse response;
    response.content_type = std::string(content_type_for(path, *body));
    response.body = std::move(body).value();
    return response;
}

}  // namespace zarn::assets
