#include "host/SdlAudio.h"

namespace host {

// Not written yet: the audio device.
std::unique_ptr<console::AudioSink> openSdlAudio() { return nullptr; }

} // namespace host
