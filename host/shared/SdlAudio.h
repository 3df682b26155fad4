#pragma once

#include "console/AudioSink.h"

#include <memory>
#include <string>

namespace host {

// The audio device through SDL2, for every interactive host (the terminal's too, without a
// window). Nothing when there is no device or it fails to open, and then `failure`, when given,
// says why. The sink is a console::StreamingAudioSink, which counts its underruns.
std::unique_ptr<console::AudioSink> openSdlAudio(std::string* failure = nullptr);

} // namespace host
