#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace adit::test {

/// One of the project's own programs, such as "adit".
std::string ProgramPath(std::string_view name);

/// Whether the programs run under an emulator, as those of a build for another processor do here.
bool ProgramsAreEmulated();

/// Whether ADIT_LONG=1 asks for the long form of the tests that have one.
bool IsLongRun();

/// A child process, whose output is kept. It is killed when this goes.
class Process {
public:
    explicit Process(std::vector<std::string> command);
    ~Process();
    Process(const Process&) = delete;

    int Id() const { return m_Id; }

    /// Standard output and standard error, so far.
    std::string Output() const;

    // These throw, with the output, when the seconds have passed.

    /// The exit status, or 128 plus the signal that ended it.
    int Wait(double seconds = 60);

    /// Also throws when the process ends without having written the text.
    void WaitForOutput(std::string_view text, double seconds = 60);

    void WaitUntil(const std::function<bool()>& condition, double seconds = 60) const;

    void Signal(int number);

    /// The most bytes that it has had in memory. Only while it runs.
    double PeakMemory() const;

    /// The processor time that it has used, in seconds. Only while it runs.
    double CpuSeconds() const;

private:
    bool HasEnded();

    TempFolder m_Folder;
    int m_Id = 0;
    std::optional<int> m_Status;
};

}  // namespace adit::test
