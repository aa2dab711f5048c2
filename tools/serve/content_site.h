#pragma once

#include <filesystem>

#include "serve/web_server.h"

namespace adit::serve {

/// What the game asks for over HTTP: the files of a content tree, the select-server answer, and a sink for analytics.
struct ContentSite {
    /// What follows the server's address in the setting `selectServerUrl`.
    static constexpr std::string_view kSelectServerPath = "gameArea?version=";

    void Answer(const httplib::Request& request, httplib::Response& response) const;

    /// Why a folder is not a tree that `adit-pack server` published. Empty when it is one.
    static std::string TreeProblem(const std::filesystem::path& tree);

    /// The file of the tree that an address's path names. Empty when there is none.
    std::filesystem::path FileAt(std::string_view urlPath) const;

    std::filesystem::path tree;

    /// The first half of the select-server answer. The second is this site's own /analytics.
    std::string gameHost;
};

}  // namespace adit::serve
