// Until the web build has its own MP3 decoder, the music is off in the
// browser: the sound back-end says so in its one line and the show plays
// silently, as the desktop does without a sound device.
#include "audio/Sound.h"

Sound* Sound::decode(const std::string&, std::string* whyNot) {
  *whyNot = "this web build has no MP3 decoder";
  return nullptr;
}
