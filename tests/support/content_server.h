#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

#include "serve/content_site.h"
#include "support/temp_folder.h"

namespace adit::test {

enum class Fault {
    NotFound,
    ServerError,

    /// Announces the whole file, sends half and closes.
    Truncate,

    /// The right length, with one byte changed.
    Corrupt,

    /// Sends half of the file, and then nothing until Heal().
    Stall,

    /// A body without an end.
    Endless,

    /// Redirects to the right file, by a file: address.
    RedirectToFile,

    /// Redirects to the same address. Injected once, it is harmless.
    RedirectToSelf,

    /// Sends the file, or the part asked for, at kSlowRate.
    Slow,

    /// Announces the whole file, and sends it a byte every kDripSeconds, until Heal().
    Drip,

    /// Sends the whole file whatever part is asked for, with no length, so that no part can be cut from it.
    IgnoreRange,

    /// Answers a request for a part with the whole file, which it calls the part asked for. Any other request it
    /// answers as it should.
    WrongRange,
};

/// The site of adit-serve on a free port and in a temporary folder, which remembers what it is asked and can be told
/// to misbehave. Beyond that, /echo answers with the request's own body. Declare it before the engine that uses it.
class ContentServer {
public:
    static constexpr int kAlways = -1;

    /// Bytes a second.
    static constexpr size_t kSlowRate = 5000;
    static constexpr int kDripSeconds = 10;
    static constexpr const char* kGameHost = "127.0.0.1:7000";

    struct Request {
        std::string method;

        /// The path and the query.
        std::string target;
        std::map<std::string, std::string> headers;
        std::string body;

        /// The same for all requests of one connection.
        int clientPort;
    };

    ContentServer();
    ~ContentServer();

    const TempFolder& Tree() const { return m_Tree; }
    std::string Url(std::string_view path = {}) const { return m_Server.Url() + std::string(path); }

    /// `updateUrl` and `selectServerUrl`.
    std::map<std::string, std::string> Settings() const;

    // A rule holds for the next `times` requests whose path ends in `ending`. The oldest that fits is used.
    void Inject(std::string ending, Fault fault, int times = kAlways);
    void Answer(std::string ending, std::string body, int times = kAlways);

    /// Answers as it should, but for the body, which comes once the seconds have passed.
    void Delay(std::string ending, double seconds, int times = kAlways);

    /// Drops every rule, and lets the stalled answers go on.
    void Heal();

    std::vector<Request> Requests() const;

    /// How many requests had the text in their target.
    int Count(std::string_view text) const;

    /// How many bytes of body the misbehaving answers have sent for paths with the text.
    size_t SentBytes(std::string_view text) const;

private:
    struct Rule {
        std::string ending;
        int times;
        serve::WebServer::Handler answer;
    };

    void Add(Rule rule);
    void Handle(const httplib::Request& request, httplib::Response& response);
    void Misbehave(Fault fault, const httplib::Request& request, httplib::Response& response);
    void CountSent(const std::string& path, size_t bytes);

    TempFolder m_Tree;
    const serve::ContentSite m_Site{m_Tree.Path(), kGameHost};

    mutable std::mutex m_Lock;
    std::condition_variable m_Healed;
    int m_Healings = 0;
    std::vector<Rule> m_Rules;
    std::vector<Request> m_Requests;
    std::map<std::string, size_t> m_Sent;

    serve::WebServer m_Server;
};

}  // namespace adit::test
