#pragma once
// Completing and canonicalising a URLPatternInit dictionary: components
// missing from it are inherited from its base URL (up to the first one it
// names), and, for dictionaries that describe an address rather than a
// pattern, every component is canonicalised.

#include "shell/core/result.h"
#include "shell/urlpattern/url_pattern.h"

namespace zarn::urlpattern::detail {

enum class InitType {
    Pattern,  // values are pattern strings: base URL parts are escaped, nothing canonicalised
    Url,      // values are address parts: canonicalised; missing ones are ""
};

// An error where the base URL does not parse or a value does not
// canonicalise.
Result<Init> process_init(const Init& init, InitType type);

}  // namespace zarn::urlpattern::detail
