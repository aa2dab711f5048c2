#pragma once

#include <functional>
#include <string>
#include <vector>

namespace adit::bench {

/// One line of the table: a figure, and the baseline that was measured in the same run.
struct Row {
    enum Limit { kAtMost, kAtLeast };

    std::string what;
    std::string unit;
    double figure;

    /// With 0 there is none, and the target is for the figure itself and not for the ratio.
    double baseline;
    double target;
    Limit limit = kAtMost;
};

using Rows = std::vector<Row>;

/// The seconds that the quickest run of each took. The two take turns, so that a busy machine slows both alike.
std::pair<double, double> Race(int rounds, const std::function<void()>& subject, const std::function<void()>& baseline);

Rows MethodCall();
Rows LaunchTime();
Rows IdleFrame();
Rows Panels();
Rows Update();
Rows Require();
Rows Messages();
Rows Painting();

/// The script boundary's loops beside another engine's, run in the same loop in the same run, as their baseline.
Rows BesidePeer();

/// The painter's rows with pixman, drawing the same, as their baseline.
Rows PaintingBesidePixman();

}  // namespace adit::bench
