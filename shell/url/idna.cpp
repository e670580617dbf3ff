// ICU's UTS #46 processor always reports hyphen and length problems; with
// CheckHyphens and VerifyDnsLength off those reports are waived here, and
// every other error bit fails the conversion.

#include "shell/url/idna.h"

#include <unicode/uidna.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zarn::url {
namespace {

struct IdnaCloser {
    void operator()(UIDNA* idna) const noexcept { uidna_close(idna); }
};
using IdnaHandle = std::unique_ptr<UIDNA, IdnaCloser>;

constexpr std::uint32_t kOptions =
    UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE;

constexpr std::uint32_t kWaivedErrors = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                        UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                        UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

}  // namespace

std::optional<std::string> unicode_to_ascii(std::string_view domain) {
    // Opened per call: only non-ASCII domains get here, and a process-wide
    // cached handle would be shared state for little gain.
    UErrorCode status = U_ZERO_ERROR;
    IdnaHandle idna(uidna_openUTS46(kOptions, &status));
    if (U_FAILURE(status) || !idna) return std::nullopt;
    if (domain.size() > static_cast<std::size_t>(INT32_MAX / 4)) return std::nullopt;

    const auto length = static_cast<int32_t>(domain.size());
    std::string output(domain.size() * 4 + 64, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        status = U_ZERO_ERROR;
        int32_t written = uidna_nameToASCII_UTF8(idna.get(), domain.data(), length, output.data(),
                                                 static_cast<int32_t>(output.size()), &info, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            output.assign(static_cast<std::size_t>(written) + 1, '\0');
            continue;
        }
        if (U_FAILURE(status)) return std::nullopt;
        if ((info.errors & ~kWaivedErrors) != 0) return std::nullopt;
        output.resize(static_cast<std::size_t>(written));
        return output;
    }
    return std::nullopt;
}

}  // namespace zarn::url
