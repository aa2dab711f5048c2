#pragma once

#include <chrono>
#include <memory>
#include <random>

#include "assets/asset_cache_manifest.h"
#include "support/content_server.h"
#include "support/test_engine.h"

namespace adit::test {

/// A content version for the tests of the hot update. Its scripts print "booted <edition>", "asked <step>: <error>" and
/// "entered <edition>", and leave each question unanswered in the global `question`.
struct Release {
    std::string version;

    /// What the code bundle depends on; by default the version.
    std::string edition;

    /// Bundles of random letters, "bundles/filler/0" and so on, that differ from edition to edition. They are only
    /// published, and nothing loads them.
    int fillers = 0;
    size_t fillerSize = 100'000;

    /// Where the fillers lie: "bundles/filler/0" and so on by default.
    std::string fillerFolder = "bundles/filler";

    /// Sources of this release alone, beside the rig's.
    std::map<std::string, std::string> sources;

    /// The scripts' key, when it is not the game's.
    std::string scriptKey;
};

/// A bundle of exactly `size` bytes, no less than 124: a ZIP file that stores one entry of random letters.
std::string FillerBundle(size_t size, const std::string& seed);

/// For a launch with the content server gone.
extern const std::vector<std::string> kOffline;

/// The word after the last label in the output; empty when there is none.
std::string WordAfter(const std::string& output, const std::string& label);

/// The command, run where no file can grow, as on a full disk; what it writes to its output still comes.
std::vector<std::string> OnAFullDisk(const std::vector<std::string>& command);

/// The times of day, in seconds, of the log's lines that hold the text.
std::vector<double> TimesOf(const std::string& log, std::string_view text);

/// Each time is at least 1 s after the one before, the next 2 s, and so on.
void ExpectPacedByPausesThatGrow(const std::vector<double>& times, const std::string& log);

/// A release build with version 1.0.0 built in, its data folder, and the content server that it updates from.
class UpdateRig {
public:
    /// `script` is appended to the module "Game" of every release, and each has the `extra` sources.
    explicit UpdateRig(std::string script = {}, std::map<std::string, std::string> extra = {});

    assets::AssetCacheManifest Publish(const Release& release);

    /// Puts a text where the manifest of that version is served.
    void PublishManifest(const std::string& version, std::string_view json) const;

    /// For a TestGame.
    const Content& Package() const { return m_Package; }

    /// For the real program, headless and not yet uncapped.
    std::vector<std::string> Command() const;

    /// One launch of the real program to its end, which must exit 0, with words before the command and after it.
    /// Gives the log.
    std::string Launch(std::vector<std::string> before = {}, const std::vector<std::string>& after = {}) const;

    const std::filesystem::path& Data() const { return m_Package.dataFolder; }
    std::filesystem::path Persisted(std::string_view path) const { return Data() / "files/cache" / path; }
    std::filesystem::path Served(std::string_view path) const;

    /// That of the persisted manifest; empty when there is none.
    std::string PersistedVersion() const;

    /// Whether the persisted file is the bundle that the record names.
    bool HasPersisted(const assets::BundleManifest& bundle) const;

    ContentServer server;

private:
    std::map<std::string, std::string> SourcesOf(const Release& release) const;

    std::string m_Script;
    std::map<std::string, std::string> m_Extra;
    TempFolder m_Folder;
    Content m_Package;
};

/// Kills the real program at random moments of one stretch of its run, on the same data folder each time: from the line
/// `from` (from its start when that is empty) for as long as the stretch to the line `to` took in a first, timed run.
class RandomKills {
public:
    RandomKills(const UpdateRig& rig, std::filesystem::path snapshot, std::vector<std::string> command,
                std::string from, std::string_view to, unsigned seed);

    /// The output of one run, killed.
    std::string Next();

private:
    /// The data folder as the snapshot has it, and the program started on it.
    std::unique_ptr<class Process> Start() const;

    const UpdateRig& m_Rig;
    std::filesystem::path m_Snapshot;
    std::vector<std::string> m_Command;
    std::string m_From;
    std::chrono::duration<double> m_Stretch{};
    std::mt19937 m_Random;
};

/// A `script` with which the game runs by itself: it agrees to downloads and never retries, and where it would be asked
/// the same thing again it prints "gave up" and quits.
extern const std::string kUnattended;

/// A `script` that always consents, as a first game does, and quits when it is asked to download the time after
/// `times`.
std::string ConsentingUpTo(int times);

}  // namespace adit::test
