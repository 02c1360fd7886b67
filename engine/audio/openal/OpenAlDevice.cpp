/*
 * Streams the mixer through one OpenAL source, refilling buffers as they finish playing. `_ok`
 * governs the object: it turns true only once the whole set-up has succeeded, and a failure there
 * or in an update logs a warning and releases everything, after which updates do nothing. Playback
 * sets the pace, so the time given to an update is ignored.
 */
#include "engine/audio/openal/OpenAlDevice.h"

#include "engine/audio/Mixer.h"
#include "engine/audio/openal/StderrToLog.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace eng {

namespace {

ALCdevice* Device(void* p) {
    return static_cast<ALCdevice*>(p);
}

} // namespace

OpenAlDevice::OpenAlDevice() {
    // The sound libraries say on stderr why a device cannot be opened, several lines of it on a
    // machine without one: those lines go to the log, the one warning below to the terminal.
#ifndef __EMSCRIPTEN__
    const StderrToLog quiet("audio library");
#endif
    _device = alcOpenDevice(nullptr);
    if (!_device) {
        Fail("no sound device");
        return;
    }
    _context = alcCreateContext(Device(_device), nullptr);
    if (!_context || !alcMakeContextCurrent(static_cast<ALCcontext*>(_context))) {
        Fail("cannot make a sound context");
        return;
    }
    // Clears any earlier error, so the check below speaks only for the two calls between.
    alGetError();
    alGenSources(1, &_source);
    alGenBuffers(kBuffers, _buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        Fail("cannot make a sound source");
        return;
    }
    _ok = true;
}

OpenAlDevice::~OpenAlDevice() {
    Release();
}

void OpenAlDevice::Fail(const std::string& what) {
    Log::Warning("audio: " + what + "; the game plays silent");
    Release();
}

// Works on a half-built device and when called twice, as after `Fail` and then the destructor,
// because each handle is tested and then zeroed. The order matters: the source must let go of its
// buffers before they can be deleted, both need the context, and the context must go before its
// device.
void OpenAlDevice::Release() {
    if (_source) {
        alSourceStop(_source);
        alSourcei(_source, AL_BUFFER, 0);
        alDeleteSources(1, &_source);
        _source = 0;
    }
    if (_buffers[0]) {
        alDeleteBuffers(kBuffers, _buffers.data());
        _buffers.fill(0);
    }
    alGetError();
    if (_context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(_context));
        _context = nullptr;
    }
    if (_device) {
        alcCloseDevice(Device(_device));
        _device = nullptr;
    }
    _ok = false;
}

void OpenAlDevice::Update(Mixer& mixer, double) {
    // Nothing is mixed during a pause, so the voices resume where they stopped. Without this test
    // the restart at the end would also undo the pause.
    if (!_ok || _paused) return;
    ALint queued = 0, processed = 0;
    alGetSourcei(_source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    auto fill = [&](ALuint buffer) {
        mixer.Mix(_block.data(), kBufferSamples);
        alBufferData(buffer, AL_FORMAT_MONO16, _block.data(), kBufferSamples * 2, kAudioRate);
        alSourceQueueBuffers(_source, 1, &buffer);
    };
    // The first frames prime the whole ring; afterwards each played buffer is refilled.
    for (ALint i = queued; i < kBuffers; ++i)
        fill(_buffers[static_cast<size_t>(i)]);
    // Played buffers still count as queued until they are taken off. With 4 queued and 2
    // processed, the loop above adds none and this one refills 2, so the ring stays at 4.
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        fill(buffer);
    }
    ALint state = 0;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(_source); // first start, or after running dry
    if (const ALenum error = alGetError(); error != AL_NO_ERROR)
        Fail("the sound device failed (OpenAL error " + std::to_string(error) + ")");
}

// May come before the first update, when nothing is queued; that update then fills the ring and
// starts the source.
void OpenAlDevice::SetPaused(bool paused) {
    _paused = paused;
    if (!_ok) return;
    if (paused)
        alSourcePause(_source);
    else
        alSourcePlay(_source);
    // Dropped here because the next update would take a leftover error for a failed device and
    // shut the sound off.
    alGetError();
}

} // namespace eng
