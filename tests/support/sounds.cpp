/*
 * Builds 16-bit PCM WAV files in memory, the chunk headers first and then the samples.
 */
#include "support/sounds.h"

#include "base/bytes.h"

namespace adit::test {

std::string Wav(const std::vector<int16_t>& samples, int channels) {
    const auto size = static_cast<int>(2 * samples.size());
    base::Bytes file;
    const auto append = [&](std::string_view tag, std::initializer_list<int> words) {
        file += tag;
        for (const int word : words) base::AppendLittleEndian<int32_t>(file, word);
    };
    append("RIFF", {36 + size});
    // Some words hold two 16-bit fields, the first in the low half: for stereo, format 1 below 2
    // channels, and a 4-byte frame below 16 bits.
    append("WAVEfmt ",
           {16, 1 | channels << 16, kSoundFrequency, 2 * channels * kSoundFrequency, 2 * channels | 16 << 16});
    append("data", {size});
    for (const int16_t sample : samples) base::AppendLittleEndian(file, sample);
    return file;
}

std::string SteadyWav(double seconds, float level) {
    // The cast comes before the doubling, so both channels get equally many samples: 0.25 seconds
    // make 2000 frames, or 4000 samples.
    return Wav(std::vector(2 * static_cast<size_t>(seconds * kSoundFrequency), static_cast<int16_t>(level * 32768)), 2);
}

}  // namespace adit::test
