/*
 * Turns the bytes of a WAV or Ogg file into 16-bit samples, with libsndfile reading from memory
 * through the callbacks of MemoryFile. Decode() checks the signature, then the header, then the
 * length while it reads, and at last the frame count. A failure at any of these throws, so no
 * partial sound gets out.
 */
#include "engine/audio/sound.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <sndfile.h>

#include "base/error.h"

namespace adit::engine {
namespace {

// About 25 minutes of stereo. A few bytes of packed silence can stand for hours.
constexpr size_t kMaxSamples = size_t{128} << 20;
constexpr int kMaxFrequency = 384'000;

// `at` stays between 0 and the size: Seek() clamps it, and Read() moves it by what was really
// copied.
struct MemoryFile {
    base::BytesView bytes;
    sf_count_t at = 0;

    static MemoryFile& Of(void* self) { return *static_cast<MemoryFile*>(self); }

    static sf_count_t Size(void* self) { return static_cast<sf_count_t>(Of(self).bytes.size()); }
    static sf_count_t Tell(void* self) { return Of(self).at; }

    static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
        const sf_count_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? Tell(self) : Size(self);
        // The offset is clamped, not the sum, which could overflow. At 40 of 100 bytes, a step of
        // 1000 becomes 60 and ends at 100.
        return Of(self).at = from + std::clamp(offset, -from, Size(self) - from);
    }

    static sf_count_t Read(void* to, sf_count_t count, void* self) {
        MemoryFile& file = Of(self);
        const auto read = static_cast<sf_count_t>(file.bytes.copy(
            static_cast<char*>(to), static_cast<size_t>(std::max<sf_count_t>(count, 0)), static_cast<size_t>(file.at)));
        file.at += read;
        return read;
    }
};

// Level 1.0 would be 32768, one too many for the type, and becomes 32767; -1.0 fits as -32768. NaN
// passes through a clamp, so it is caught first.
int16_t ToSample(float level) {
    return std::isnan(level) ? 0 : static_cast<int16_t>(std::clamp(level * 32768, -32768.f, 32767.f));
}

}  // namespace

std::shared_ptr<const Sound> Sound::Decode(base::BytesView file) {
    // The decoder knows dozens of other formats, and none of them should see downloaded content.
    if (!file.starts_with("RIFF") && !file.starts_with("OggS")) throw base::Error("this is neither WAV nor Ogg");

    MemoryFile memory{file};
    SF_VIRTUAL_IO access{MemoryFile::Size, MemoryFile::Seek, MemoryFile::Read, nullptr, MemoryFile::Tell};
    SF_INFO info{};
    // Declared after `memory`, which it reads from, so it is closed first, on a throw as well.
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> decoder(sf_open_virtual(&access, SFM_READ, &info, &memory),
                                                              sf_close);
    if (!decoder) throw base::Error("the sound is damaged: {}", sf_strerror(nullptr));
    if (info.channels < 1 || info.channels > 2 || info.samplerate < 1 || info.samplerate > kMaxFrequency)
        throw base::Error("{} channels at {} Hz cannot be played", info.channels, info.samplerate);

    Sound sound{info.channels, info.samplerate};
    std::array<float, 4096> levels;
    while (const sf_count_t count = sf_read_float(decoder.get(), levels.data(), levels.size())) {
        const size_t decoded = sound.samples.size();
        // Tested before growing, so the samples exceed the limit by one block of 4096 at most.
        if (count < 0 || decoded > kMaxSamples) throw base::Error("the sound is damaged, or too long");
        sound.samples.resize(decoded + static_cast<size_t>(count));
        std::transform(levels.data(), levels.data() + count, &sound.samples[decoded], ToSample);
    }
    // A file that ends early decodes without an error, but to fewer frames than its header
    // announced.
    if (sound.FrameCount() == 0 || static_cast<sf_count_t>(sound.FrameCount()) != info.frames)
        throw base::Error("the sound is empty, or cut short");

    sound.samples.shrink_to_fit();
    return std::make_shared<const Sound>(std::move(sound));
}

}  // namespace adit::engine
