#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// UTF-8, the text of terminals, windows and streams: the one encoder and the one decoder.
void appendUtf8(std::string& out, char32_t character);

struct Utf8Character {
    enum class Status {
        Decoded,    // `character`, from the first `length` bytes
        Malformed,  // the first `length` bytes are no character and are to be skipped
        Incomplete, // the bytes end inside a character that may still be completed
    };
    Status status = Status::Incomplete;
    char32_t character = 0;
    std::size_t length = 0;
};

// The character at the start of `bytes`. Overlong forms, surrogates and code points beyond
// U+10FFFF are malformed; a malformed sequence is skipped up to the byte that broke it.
Utf8Character decodeUtf8(std::string_view bytes);

} // namespace console
