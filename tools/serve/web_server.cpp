#include "serve/web_server.h"

#include <cerrno>
#include <cstring>

#include <httplib.h>

#include "base/error.h"

namespace adit::serve {
namespace {

constexpr const char* kHost = "127.0.0.1";

}  // namespace

class WebServer::Listener : public httplib::Server {
public:
    explicit Listener(const Handler& handler) {
        Get(".*", handler);
        Post(".*", handler);
        set_tcp_nodelay(true);
        set_keep_alive_max_count(SIZE_MAX);
        // Stopping waits for idle connections to time out.
        set_keep_alive_timeout(1);
        // A connection holds a thread, and a client opens nearly one connection per processor.
        new_task_queue = [] { return new httplib::ThreadPool(std::thread::hardware_concurrency() + 8); };
        // The default would let two servers share a port.
        set_socket_options([](int socket) {
            const int on = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        });
        WarmUp();
    }

    uint16_t Bind(uint16_t port) {
        // The library tells only that binding failed; the system's reason is left in errno.
        errno = 0;
        const int bound = port == 0 ? bind_to_any_port(kHost) : bind_to_port(kHost, port) ? port : -1;
        if (bound < 0 && errno != 0) throw base::Error("cannot listen on {}:{}: {}", kHost, port, std::strerror(errno));
        if (bound < 0) throw base::Error("cannot listen on {}:{}", kHost, port);
        // The library's backlog is five, and a connect that finds it full is repeated only a second later.
        ::listen(svr_sock_, SOMAXCONN);
        return static_cast<uint16_t>(bound);
    }

private:
    /// The library builds some tables during its first request, behind guards that the thread sanitizer cannot see.
    /// This request, which no handler gets, has them built before there is a second thread.
    void WarmUp() {
        constexpr std::string_view kRequest = "OPTIONS /?a=b HTTP/1.1\r\nRange: bytes=0-1\r\n\r\n";
        httplib::detail::BufferStream stream;
        stream.write(kRequest.data(), kRequest.size());
        bool closed = false;
        process_request(stream, true, closed, nullptr);
    }
};

WebServer::WebServer(uint16_t port, const Handler& handler)
    : m_Listener(std::make_unique<Listener>(handler)),
      m_Port(m_Listener->Bind(port)),
      m_Thread([this] { m_Listener->listen_after_bind(); }) {
    // A stop that came before this would be missed.
    while (!m_Listener->is_running()) std::this_thread::yield();
}

WebServer::~WebServer() {
    m_Listener->stop();
    m_Thread.join();
}

std::string WebServer::Url() const {
    return fmt::format("http://{}:{}/", kHost, m_Port);
}

}  // namespace adit::serve
