/*
 * Interprets a drawing macro one letter at a time, drawing in the current colour from the pen that
 * the screen holds. Each command takes its number from the shared position, which moves past the
 * digits read, and a reference runs another text through the same loop one level deeper. Commands
 * take effect as they are reached, so what precedes a bad one is already drawn when the error is
 * raised.
 */
#include "console/Drawing.h"

#include "console/AsciiCase.h"
#include "console/Runtime.h"
#include "console/Variables.h"

#include <algorithm>
#include <limits>

namespace console {

namespace {

constexpr int largestNumber = std::numeric_limits<std::int16_t>::max();

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool fitsThePen(int coordinate)
{
    return coordinate >= std::numeric_limits<std::int16_t>::min() && coordinate <= std::numeric_limits<std::int16_t>::max();
}

struct Span {
    int first;
    int last;
};

// The steps i of a line whose coordinate start + i × step lies inside 0 … size − 1.
Span visibleSteps(int start, int step, int size)
{
    // A step of 0 keeps the coordinate where it is, so either every step is visible or none is;
    // the span from 1 to 0 is empty and makes the loop in line run zero times.
    if (step == 0)
        return (start >= 0 && start < size) ? Span { std::numeric_limits<int>::min(), std::numeric_limits<int>::max() } : Span { 1, 0 };
    // Steps are only 1, 0 or -1, so no division is needed: start -2 with size 200 gives the steps
    // 2 to 201.
    if (step > 0)
        return { -start, size - 1 - start };
    return { start - (size - 1), start };
}

} // namespace

void Drawing::draw(std::string_view macro)
{
    if (m_runtime.screen().mode() != ScreenMode::Graphics)
        m_runtime.fail(ErrorKind::IllegalFunctionCall);
    run(macro, 0);
}

void Drawing::run(std::string_view macro, int depth)
{
    std::size_t position = 0;
    while (position < macro.size()) {
        const char command = macro[position++];
        if (isBlank(command))
            continue;
        switch (upperCase(command)) {
        case 'C':
            setColour(requireNumber(macro, position));
            break;
        case 'X':
            runReference(macro, position, depth);
            break;
        case 'F':
            line(requireNumber(macro, position), { 1, 1 });
            break;
        case 'L':
            line(requireNumber(macro, position), { -1, 0 });
            break;
        case 'E':
            line(requireNumber(macro, position), { 1, -1 });
            break;
        default:
            m_runtime.fail(ErrorKind::IllegalFunctionCall);
        }
    }
}

// The digits directly after the letter. A number too large for the pen's 16 bits stops
// growing there, so that it is refused rather than wrapped.
std::optional<int> Drawing::readNumber(std::string_view macro, std::size_t& position)
{
    if (position >= macro.size() || !isDigit(macro[position]))
        return std::nullopt;
    int value = 0;
    while (position < macro.size() && isDigit(macro[position])) {
        // The cap at 32768 keeps the next product inside an int however many digits follow, and
        // those digits are still consumed.
        value = std::min(value * 10 + (macro[position] - '0'), largestNumber + 1);
        ++position;
    }
    return value;
}

int Drawing::requireNumber(std::string_view macro, std::size_t& position)
{
    const std::optional<int> number = readNumber(macro, position);
    // 0 and 32767 pass, 32768 does not; a blank before the digits, as in "F 5", counts as a
    // missing number.
    if (!number || *number > largestNumber)
        m_runtime.fail(ErrorKind::IllegalFunctionCall);
    return *number;
}

void Drawing::runReference(std::string_view macro, std::size_t& position, int depth)
{
    const Variables::Referenced text = m_variables.referencedText(macro, position, depth);
    if (const ErrorKind* error = std::get_if<ErrorKind>(&text))
        m_runtime.fail(*error);
    // The nested text shares pen and colour, so its changes stay in force for the commands after
    // the reference.
    run(*std::get<const std::string*>(text), depth + 1);
}

void Drawing::setColour(int colour)
{
    // A number never carries a sign, so only the upper bound needs a check.
    if (colour > 15)
        m_runtime.fail(ErrorKind::IllegalFunctionCall);
    m_colour = static_cast<std::uint8_t>(colour);
}

// Both ends are drawn; what lies off the screen is cut away, yet the pen goes to the far end.
// An end that the pen's 16 bits cannot hold is refused before anything is drawn.
void Drawing::line(int length, Step step)
{
    Screen& screen = m_runtime.screen();
    const PenPosition pen = screen.pen();
    const int endX = pen.x + length * step.x;
    const int endY = pen.y + length * step.y;
    if (!fitsThePen(endX) || !fitsThePen(endY))
        m_runtime.fail(ErrorKind::IllegalFunctionCall);

    const Span acrossX = visibleSteps(pen.x, step.x, screenWidth);
    const Span acrossY = visibleSteps(pen.y, step.y, screenHeight);
    // F 5 from a pen at (-2, 0) starts at step 2 and draws (0, 2) to (3, 5).
    const int first = std::max({ 0, acrossX.first, acrossY.first });
    const int last = std::min({ length, acrossX.last, acrossY.last });
    for (int i = first; i <= last; ++i)
        screen.setPixel(pen.x + i * step.x, pen.y + i * step.y, m_colour);
    screen.setPen({ static_cast<std::int16_t>(endX), static_cast<std::int16_t>(endY) });
}

} // namespace console
