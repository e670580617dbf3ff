#pragma once
// Content sniffing for resources whose MIME type is unknown, by the web's
// rules for identifying an unknown MIME type: HTML, XML and PDF signatures
// (only when scriptable types may be sniffed), then PostScript and
// byte-order marks, image, audio and video, and archive signatures, and
// finally the text-or-binary test.

#include <cstddef>
#include <string_view>

namespace zarn::assets {

enum class SniffScriptable { no, yes };

// Only this many leading bytes of a resource are examined.
inline constexpr std::size_t kResourceHeaderLimit = 1445;

// The computed MIME type (its essence, e.g. "image/png") of `resource`, the
// resource's bytes. Never fails: a resource that matches no signature comes
// out as "text/plain" when it holds no binary data bytes and as
// "application/octet-stream" otherwise. The returned view refers to static
// storage.
std::string_view sniff_unknown_mime_type(std::string_view resource, SniffScriptable scriptable);

}  // namespace zarn::assets
