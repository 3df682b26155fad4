#include "console/ScreenText.h"

#include "console/Cp437.h"

namespace console {

std::string screenText(const Screen& screen)
{
    std::string text;
    for (int row = 1; row <= textRows; ++row) {
        std::string cp437;
        for (int column = 1; column <= textColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            cp437 += cell.hasText ? static_cast<char>(cell.character) : ' ';
        }
        while (!cp437.empty() && cp437.back() == ' ')
            cp437.pop_back();
        text += utf8Of(cp437) + '\n';
    }
    return text;
}

} // namespace console
