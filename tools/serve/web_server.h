#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace adit::serve {

/// An HTTP server on loopback, which listens for as long as it lives.
class WebServer {
public:
    /// Answers every GET and POST, on several threads at once.
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    /// Port 0 takes a free one. A port that is taken is an error.
    WebServer(uint16_t port, const Handler& handler);
    ~WebServer();

    uint16_t Port() const { return m_Port; }

    /// Ends in "/".
    std::string Url() const;

private:
    class Listener;

    std::unique_ptr<Listener> m_Listener;
    uint16_t m_Port;
    std::thread m_Thread;
};

}  // namespace adit::serve
