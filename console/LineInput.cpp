/*
 * Asks until a typed line converts to a number: each pass writes the prompt, reads with a new
 * LineEditor, then returns the value or shows why the line was refused.
 */
#include "console/LineInput.h"

#include "console/LineEditor.h"
#include "console/NumberConversion.h"
#include "console/Runtime.h"

namespace console {

float LineInput::inputNumber(std::string_view prompt)
{
    Screen& screen = m_runtime.screen();
    for (;;) {
        writeText(prompt);
        const std::string line = LineEditor(m_runtime).readLine();
        screen.endLine();
        const Conversion conversion = convertNumber(line);
        switch (conversion.status) {
        // An empty or blank line ends here too: convertNumber finds no digits and accepts it as 0.
        case ConversionStatus::Accepted:
            return conversion.value;
        case ConversionStatus::NotANumber:
            redoFromStart({});
            break;
        case ConversionStatus::Overflow:
            redoFromStart("Overflow");
            break;
        // For example 40000%, since % takes at most 32767.
        case ConversionStatus::TypeMismatch:
            redoFromStart(messageOf(ErrorKind::TypeMismatch));
            break;
        }
    }
}

void LineInput::writeText(std::string_view text)
{
    // Where char is signed, the cast keeps bytes above 127 from going negative.
    for (char byte : text)
        m_runtime.screen().writeCharacter(static_cast<std::uint8_t>(byte));
}

// An empty row under the rejected line, then the reason if there is one, then the request.
void LineInput::redoFromStart(std::string_view reason)
{
    Screen& screen = m_runtime.screen();
    // inputNumber has already ended the typed line, so this second call leaves the empty row.
    screen.endLine();
    if (!reason.empty()) {
        writeText(reason);
        screen.endLine();
    }
    writeText("Redo from start");
    screen.endLine();
}

} // namespace console
