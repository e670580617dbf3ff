#pragma once
// The three audio and video signatures that are algorithms rather than byte
// patterns. Each takes the resource header and reads only inside it.

#include <string_view>

namespace zarn::assets {

bool matches_mp4_signature(std::string_view sequence);
bool matches_webm_signature(std::string_view sequence);
bool matches_mp3_without_id3_signature(std::string_view sequence);

}  // namespace zarn::assets
