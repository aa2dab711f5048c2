/*
 * Answers HTTP requests from a folder on disk. Answer tries two fixed addresses first, then looks
 * for a file through FileAt and streams it with SendFile, and otherwise replies 404. TreeProblem
 * is a separate check of whether a folder can serve as the tree at all.
 */
#include "serve/content_site.h"

#include <fstream>

#include <fmt/core.h>
#include <httplib.h>

#include "base/file.h"
#include "core/global_variable.h"

namespace adit::serve {
namespace {

/// Piece by piece, since a bundle may be larger than the memory.
void SendFile(const std::filesystem::path& path, httplib::Response& response) {
    constexpr const char* kType = "application/octet-stream";
    const size_t size = std::filesystem::file_size(path);
    if (size == 0) return response.set_content("", kType);

    // Shared, because the provider below is a copyable function that reads on after this call has
    // returned.
    const auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
    response.set_content_provider(size, kType, [file](size_t offset, size_t length, httplib::DataSink& sink) {
        std::array<char, 64 * 1024> piece;
        // The library calls again with a later offset until the whole size is sent: 100000 bytes
        // go as 65536 and then 34464. A short read returns false, which ends the transfer.
        length = std::min(length, piece.size());
        file->seekg(static_cast<std::streamoff>(offset));
        return file->read(piece.data(), static_cast<std::streamsize>(length)) && sink.write(piece.data(), length);
    });
}

}  // namespace

void ContentSite::Answer(const httplib::Request& request, httplib::Response& response) const {
    if (request.path == "/gameArea")
        response.set_content(fmt::format("{}#http://{}/analytics", gameHost, request.get_header_value("Host")),
                             "text/plain");
    else if (request.path == "/analytics")
        response.set_content("{}", "application/json");
    else if (const std::filesystem::path file = FileAt(request.path); !file.empty())
        SendFile(file, response);
    else
        response.status = 404;
}

std::string ContentSite::TreeProblem(const std::filesystem::path& tree) {
    // What the game asks for first.
    const std::filesystem::path version =
        std::filesystem::path(core::GlobalVariable::ClientVersion()) / "Android/version";
    // With an error code the test does not throw, so a folder that cannot be read counts as one
    // without the file.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(tree / version, ignored)) return "";
    return fmt::format("{} holds no published tree, which has {}; `adit-pack server SOURCE OUT` writes one",
                       tree.string(), version.string());
}

std::filesystem::path ContentSite::FileAt(std::string_view urlPath) const {
    if (!urlPath.starts_with('/') || !base::StaysInside(urlPath.substr(1))) return {};
    // The leading slash has to go, since joining an absolute path would replace `tree` instead of
    // extending it.
    const std::filesystem::path file = tree / urlPath.substr(1);
    std::error_code ignored;
    return std::filesystem::is_regular_file(file, ignored) ? file : std::filesystem::path();
}

}  // namespace adit::serve
