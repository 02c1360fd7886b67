// Bytes as text that survives being copied by hand, pasted into a chat or put in a URL: the
// base64url alphabet (A-Z a-z 0-9 - _) without padding, and a CRC-32 to tell a damaged text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

std::string Base64UrlEncode(std::string_view bytes);
/// The bytes of a text Base64UrlEncode writes; nothing for any other character, a length no
/// encoding has (4n + 1) or unused low bits that are not zero.
std::optional<std::string> Base64UrlDecode(std::string_view text);
/// The CRC-32 of zlib and PNG (polynomial 0xEDB88320).
std::uint32_t Crc32(std::string_view bytes);

} // namespace eng
