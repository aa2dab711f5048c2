#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace adit::test {

constexpr int kSoundFrequency = 8000;

/// A 16-bit WAV file at kSoundFrequency.
std::string Wav(const std::vector<int16_t>& samples, int channels);

/// A stereo WAV file that stays at one level, between -1 and 1.
std::string SteadyWav(double seconds, float level = 0.5f);

}  // namespace adit::test
