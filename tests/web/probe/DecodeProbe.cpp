// The page half of the web sound test: the engine's own decoder
// (audio/Sound.cpp over libmpg123 built to WebAssembly) decodes the music
// from the page's preloaded file system in the browser, and the PCM goes back
// to the test's server as one upload. The title then says how it ended:
// "decoded N" (N frames, the upload stored), or "failed: why".
#include <emscripten.h>

#include <memory>
#include <string>

#include "audio/Sound.h"

int main() {
  std::string why;
  std::unique_ptr<Sound> sound(Sound::decode("data/music.mp3", &why));
  if (!sound) {
    EM_ASM({ document.title = "failed: " + UTF8ToString($0); }, why.c_str());
    return 1;
  }
  // slice copies the samples out of the heap before main returns and frees them.
  EM_ASM(
      {
        const pcm = HEAPU8.slice($0, $0 + $1);
        const frames = $2;
        fetch("upload/music.pcm", {method : "PUT", body : pcm})
            .then(response => { document.title = response.ok ? "decoded " + frames : "failed: upload " + response.status; })
            .catch(error => { document.title = "failed: upload " + error; });
      },
      sound->samples.data(), sound->samples.size() * sizeof(int16_t), static_cast<double>(sound->frames()));
  return 0;
}
