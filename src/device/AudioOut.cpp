/*
 * Keeps an SDL audio queue topped up from the mixer. Open must succeed before Pump does anything;
 * without a device Pump returns before mixing, so no clip is synthesized either.
 */
#include "device/AudioOut.h"

#include <SDL.h>

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace ts {

AudioOut::~AudioOut() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  // Tracked apart from the device, as the subsystem can be running although no device opened.
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOut::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Write(std::string("Audio: no sound device (") + SDL_GetError() + "); running silent");
    return false;
  }
  started_ = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // No changes to the format are allowed, so SDL converts where the hardware differs and Pump can
  // count on mono floats at kRate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Write(std::string("Audio: no sound device (") + SDL_GetError() + "); running silent");
    return false;
  }
  // SDL opens devices paused.
  SDL_PauseAudioDevice(device_, 0);
  Log::Write(std::string("Audio: playing through ") + SDL_GetCurrentAudioDriver());
  return true;
}

void AudioOut::Pump(double now) {
  if (device_ == 0) return;
  const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(float));
  // The target is 0.06 * 48000 = 2880 samples, so with 2000 still queued 880 are mixed.
  const int wanted = static_cast<int>(kAheadSeconds * kRate) - queued;
  if (wanted <= 0) return;
  buffer_.resize(wanted);
  mixer_.Mix(AudioSource::Active(), now, buffer_.data(), wanted);
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(wanted * sizeof(float)));
}

}  // namespace ts
