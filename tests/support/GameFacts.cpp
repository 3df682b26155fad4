// The game's facts that the host scripts and the page's tests wait for, taken from the game
// itself: its words (as UTF-8) and the lengths of its sounds. Usage: game-facts DIRECTORY
// writes DIRECTORY/facts.sh, for a shell to source, and DIRECTORY/facts.json.

#include "console/Cp437.h"
#include "console/SoundTick.h"
#include "game/Texts.h"
#include "tests/support/SoundTimeline.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using Fact = std::pair<std::string, std::string>; // a name, and its value as text
constexpr std::int64_t sampleRate = 48'000;

std::int64_t ticksOf(const testsupport::SoundProgram& program)
{
    const std::vector<console::Sound> sounds = testsupport::timelineOf(program);
    return sounds.empty() ? 0 : sounds.back().startTick + sounds.back().ticks;
}

std::vector<Fact> texts()
{
    namespace texts = game::texts;
    return {
        { "title", console::utf8Of(texts::title) },
        { "instructions_heading", console::utf8Of(texts::instructionsHeading) },
        { "press_a_key", console::utf8Of(texts::pressAKey) },
        { "guess_prompt", console::utf8Of(texts::guessPrompt) },
        { "too_small", console::utf8Of(texts::tooSmall) },
        { "too_large", console::utf8Of(texts::tooLarge) },
        { "congratulation", console::utf8Of(texts::congratulation) },
        { "almost_lost", console::utf8Of(texts::almostLost) },
        { "lost", console::utf8Of(texts::lost) },
        { "number_sought", console::utf8Of(texts::numberSought) },
        { "play_again_prompt", console::utf8Of(texts::playAgainPrompt) },
    };
}

// Ticks, and samples at 48 kHz, where each run's sounds follow one another without a gap.
std::vector<Fact> lengths()
{
    const std::int64_t melody = ticksOf(testsupport::playTitleMelody);
    const std::int64_t rising = ticksOf([](console::Console&, game::Game& game) { game.risingSweep(); });
    const std::int64_t falling = ticksOf([](console::Console&, game::Game& game) { game.fallingSweep(); });
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(console::timeOfTick(melody)) / 1e9);
    return {
        { "melody_ticks", std::to_string(melody) },
        { "melody_seconds", seconds },
        { "sample_rate", std::to_string(sampleRate) },
        { "rising_sweep_samples", std::to_string(console::sampleOfTick(rising, sampleRate)) },
        { "falling_sweep_samples", std::to_string(console::sampleOfTick(falling, sampleRate)) },
    };
}

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string jsonQuoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return quoted + "\"";
}

bool write(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (!file || std::fclose(file) != 0 || !written) {
        std::perror(path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: game-facts DIRECTORY\n", stderr);
        return 2;
    }
    std::string shell = "# The game's facts, made by game-facts from the game itself.\n";
    std::string json = "{";
    for (const auto& group : { std::pair { texts(), true }, std::pair { lengths(), false } }) {
        for (const auto& [name, value] : group.first) {
            shell += name + "=" + (group.second ? shellQuoted(value) : value) + "\n";
            json += (json.size() > 1 ? ",\n \"" : "\"") + name + "\": " + (group.second ? jsonQuoted(value) : value);
        }
    }
    json += "}\n";
    const std::string directory = argv[1];
    return write(directory + "/facts.sh", shell) && write(directory + "/facts.json", json) ? 0 : 1;
}
