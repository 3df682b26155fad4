/*
 * Encodes code points as UTF-8 and decodes them again, one character per call with no state kept
 * between calls. The decoder reads from the front of its input and returns a status with a byte
 * count, which is 0 while the character may still be completed by more bytes.
 */
#include "console/Utf8.h"

#include <array>
#include <cstdint>

namespace console {

namespace {

// The length of a character from its first byte; 0 for a byte that cannot begin one.
std::size_t lengthOf(std::uint8_t lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out: they could only begin overlong forms of characters below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

void appendUtf8(std::string& out, char32_t character)
{
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        // For 0xE9 this gives 0xC3, then 0xA9.
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (character >> 18));
        out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

Utf8Character decodeUtf8(std::string_view bytes)
{
    using Status = Utf8Character::Status;
    if (bytes.empty())
        return { Status::Incomplete, 0, 0 };
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    const std::size_t length = lengthOf(lead);
    if (length == 0)
        return { Status::Malformed, 0, 1 };
    if (length == 1)
        return { Status::Decoded, lead, 1 };
    // The mask keeps the lead's payload bits: 0x0F for length 3, so 0xE2 leaves 2.
    char32_t character = lead & (0x7F >> length);
    for (std::size_t index = 1; index < length; ++index) {
        if (index >= bytes.size())
            return { Status::Incomplete, 0, 0 };
        const auto byte = static_cast<std::uint8_t>(bytes[index]);
        // The count stops short of the offending byte, as it may begin a character itself: 0xE2
        // 0x41 gives 1.
        if ((byte & 0xC0) != 0x80)
            return { Status::Malformed, 0, index };
        character = (character << 6) | (byte & 0x3F);
    }
    constexpr std::array<char32_t, 5> smallestOfLength = { 0, 0, 0x80, 0x800, 0x10000 };
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    // Catches what the lead ranges let through: 0xE0 0x80 0x80 comes to 0, below 0x800.
    if (character < smallestOfLength[length] || surrogate || character > 0x10FFFF)
        return { Status::Malformed, 0, length };
    return { Status::Decoded, character, length };
}

} // namespace console
