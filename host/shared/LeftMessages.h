#pragma once

#include <string>
#include <string_view>

namespace host {

// What the console said last (the break, the error report) on a host whose display goes with
// the program: kept while the display shows the game, and written, once it is given back, where
// it stays to be read.
class LeftMessages {
public:
    void add(std::string_view text);
    // Writes the texts kept so far to `output`, each on a line of its own, and forgets them.
    void writeTo(int output);

private:
    std::string m_texts;
};

} // namespace host
