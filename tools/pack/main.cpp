/*
 * Reads the command line of adit-pack and runs one of its three kinds of work. The parser fills an
 * Options, and Pack either writes new keys into the source or loads the settings and hands them to
 * a Packer. The Packer calls back into this code twice over: for its progress lines, and to have
 * the documents checked once the source is read. Failures come up as exceptions and become the
 * exit status in main.
 */
#include <cstdio>

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include "core/settings.h"
#include "pack/document_check.h"
#include "pack/keys.h"
#include "pack/packer.h"

namespace {

using namespace adit;

constexpr const char* kFooter = R"help(The source folder; all but the first two files may be left out:

  settings.json         the package's settings; its scriptKey and bundleSalt are used here
  version.txt           the content version, such as 1.2.3
  scenes/  resources/   built in: copied into a package as they are
  scripts/              Lua, checked and enciphered into the bundle "bundles/lua/code". A require
                        of a module written out that no script is, nor a library, is refused
  config/VARIANT/       one variant of the bundle "bundles/lua/config": Lua, and the tables
                        Translate.json, GroundItem.json and SkillBase.json, each an array of rows.
                        Files in config/ itself go into every variant that lacks them.
                        With no variant there is one, "main".
  bundles/A/B/          the bundle "bundles/a/b"; its file C is the asset "assets/a/b/c"

A file is requested by its name up to the first dot: Shop_uipkg.template.json as "Shop_uipkg".
Pictures (.png) get no name, and in a bundle with a scene only the scenes do. A script shows a
picture by name through an atlas, VQ_Art_atlaspkg.atlas.json of {"sprites": {"Art_Rock": "assets/art/rock.png"}}.
A bundle's folder may hold a bundle.json, which also takes in the folders below it:

  {"dependencies": ["bundles/ui/common"], "addressables": {"Shop": "panels/shop.template.json"}}

With "addressables", those names and the scenes' are the only ones.
Every scene and template is read as the game reads it, and a bad one is refused. It finds assets
only where the game does: in its bundle, in those that bundle.json names and theirs, in the bundles
that the launch holds, and in resources/.
The same source always gives the same bytes. A version that the server's tree holds is written
again only with the same bytes: a published version never changes, so raise version.txt.

adit-pack keys SOURCE gives SOURCE/settings.json a scriptKey and a bundleSalt of its own, at random, so that
no other game takes its content. Do it before the first package: one installed with the old keys
cannot read content made with the new.

Examples:
  adit-pack keys hello
  adit-pack package sample build/sample
  adit-pack server sample build/tree --content-version 1.0.1

Exit status: 0 done, 1 failed (one line names the file), 2 usage.)help";

struct Options {
    std::string kind;
    std::filesystem::path source;
    std::filesystem::path output;
    std::string version;
    bool quiet = false;
};

// Expects a command line that main has checked: the kind is one of the three, and an output is
// there unless the kind is "keys".
void Pack(const Options& options) {
    if (options.kind == "keys") {
        pack::WriteOwnKeys(options.source);
        if (!options.quiet)
            fmt::print(stderr, "{} has a scriptKey and a bundleSalt of its own\n",
                       (options.source / "settings.json").string());
        // The keys are written without validating the settings, and nothing is packed in the same
        // run.
        return;
    }

    // Settings that do not pass stop the run here, before the Packer exists and so before any
    // output is touched.
    const base::Settings settings = base::Settings::Load(options.source / "settings.json");
    core::ValidateSettings(settings);

    pack::Packer packer{options.source, options.version, settings.Text("scriptKey"), settings.Text("bundleSalt")};
    // When quiet, the Packer keeps its own progress function, which does nothing, so the calls to
    // it need no test for null.
    if (!options.quiet) packer.progress = [](const std::string& line) { fmt::print(stderr, "{}\n", line); };
    // The check needs the same settings as the packing, and the plan that is about to be written.
    // The captured references hold because the Packer does not outlive this function.
    packer.inspect = [&](const pack::ContentPlan& plan) { pack::CheckDocuments(options.source, settings, plan); };

    // "keys" has returned above, so whatever is not "package" here is "server".
    const assets::AssetCacheManifest manifest =
        options.kind == "package" ? packer.WritePackage(options.output) : packer.WriteServerTree(options.output);
    int64_t size = 0;
    for (const assets::BundleManifest& bundle : manifest.BundleManifests) size += bundle.Length;
    // The summary goes through progress as well, so --quiet silences it too.
    packer.progress(fmt::format("version {} is in {}: {} bundles, {} bytes", manifest.Version.Value,
                                options.output.string(), manifest.BundleManifests.size(), size));
}

}  // namespace

// The handler belongs to the whole function, so it also catches what Pack throws.
int main(int argc, char** argv) try {
    Options options;
    CLI::App command("Turns a source folder into a package, or into the tree that a content server serves.",
                     "adit-pack");
    command.footer(kFooter);
    command.add_option("KIND", options.kind, "What to write: a package, a server's tree, or the source's own keys")
        ->required()
        ->check(CLI::IsMember({"package", "server", "keys"}));
    command.add_option("SOURCE", options.source, "The source folder")->required()->check(CLI::ExistingDirectory);
    // Not marked as required, because "keys" takes no output. The parser cannot tell the kinds
    // apart, so that is settled after parsing.
    auto* output = command.add_option("OUTPUT", options.output, "The package to write, or the tree to publish in");
    command.add_option("--content-version", options.version, "In place of SOURCE/version.txt");
    command.add_flag("-q,--quiet", options.quiet, "Report no progress");
    try {
        command.parse(argc, argv);
        // Both are thrown as the parser's own errors, inside the try, so that a missing or surplus
        // OUTPUT is reported like any other usage error, with status 2.
        if (options.kind == "keys" && *output) throw CLI::ExtrasError({options.output.string()});
        if (options.kind != "keys" && !*output) throw CLI::RequiredError("OUTPUT");
    } catch (const CLI::ParseError& failure) {
        // A request for help also arrives as a ParseError, but its exit code is 0, and that is
        // kept.
        return command.exit(failure) == 0 ? 0 : 2;
    }
    Pack(options);
    return 0;
} catch (const std::exception& failure) {
    std::fprintf(stderr, "adit-pack: %s\n", failure.what());
    return 1;
}
