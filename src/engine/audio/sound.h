#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytes.h"

namespace adit::engine {

/// Decoded sound. A clip shares it with the voices that play it, so it outlives a clip that is unloaded meanwhile.
struct Sound {
    /// From the bytes of a WAV or Ogg file with one or two channels. A damaged or empty one is an error.
    static std::shared_ptr<const Sound> Decode(base::BytesView file);

    size_t FrameCount() const { return samples.size() / channels; }
    double Duration() const { return static_cast<double>(FrameCount()) / frequency; }

    int channels = 1;
    int frequency = 1;

    /// Frame by frame, the left channel first.
    std::vector<int16_t> samples;
};

}  // namespace adit::engine
