// What the browser tests compare the page with, made by the native build: the finished title
// screen and its text, the font and palette to read the canvas back as text, the secret of a round begun at
// noon, and the samples of the title melody and of both sweeps as the native renderer makes them. Usage: web-reference OUTPUT_FOLDER SAMPLE_RATE

#include "console/Console.h"
#include "console/Font.h"
#include "console/Palette.h"
#include "console/ScreenText.h"
#include "console/SquareWave.h"
#include "game/Game.h"
#include "tests/support/ScriptedHost.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Run {
    testsupport::ScriptedHost host;
    console::Runtime runtime { host };
    console::Console console { runtime };
    game::Game game { console };
};

std::vector<console::Sound> soundsOf(const Run& run)
{
    std::vector<console::Sound> sounds;
    for (const testsupport::RecordedSound& recorded : run.host.sink.sounds)
        sounds.push_back(recorded.sound);
    return sounds;
}

void writeSamples(const std::string& path, const std::vector<console::Sound>& sounds, std::int64_t sampleRate)
{
    const std::vector<std::int16_t> samples = console::renderRun(sounds, sampleRate);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(samples.data()),
        static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: web-reference OUTPUT_FOLDER SAMPLE_RATE\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    const std::int64_t sampleRate = std::stoll(argv[2]);

    // The title screen as the player sees it when the melody is over.
    Run title;
    title.host.pressModifier();
    title.console.run([&] { title.game.showTitleScreen(); });
    const console::Screen& shown = title.host.keyWaitScreens.at(0);
    std::ofstream(folder + "/title.pixels", std::ios::binary)
        .write(reinterpret_cast<const char*>(shown.pixels().data()), static_cast<std::streamsize>(shown.pixels().size()));
    std::ofstream(folder + "/title.text", std::ios::binary) << console::screenText(shown);

    // The secret of a round begun at 12:00:00.00.
    Run noon;
    noon.host.setTimeOfDay({ 12, 0, 0, 0 });
    game::Random random;
    random.randomize(noon.game.timerSeconds());
    const int secret = static_cast<int>(std::floor(random.rnd() * 100) + 1);

    std::ofstream facts(folder + "/facts.json");
    facts << "{\"secret\": " << secret << ", \"palette\": [";
    for (std::size_t colour = 0; colour < console::defaultPalette.size(); ++colour) {
        const console::Rgb rgb = console::defaultPalette[colour];
        facts << (colour ? ", " : "") << '[' << int { rgb.red } << ", " << int { rgb.green } << ", " << int { rgb.blue } << ']';
    }
    facts << "], \"glyphs\": [";
    for (std::size_t i = 0; i < console::fontGlyphs.size(); ++i)
        facts << (i ? "," : "") << int { console::fontGlyphs[i] };
    facts << "]}\n";

    writeSamples(folder + "/melody.samples", soundsOf(title), sampleRate);
    Run sweep;
    sweep.game.fallingSweep();
    writeSamples(folder + "/sweep.samples", soundsOf(sweep), sampleRate);
    Run rising;
    rising.game.risingSweep();
    writeSamples(folder + "/rising.samples", soundsOf(rising), sampleRate);
    return 0;
}
