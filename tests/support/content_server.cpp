/*
 * An HTTP server for tests that serves a real content site and spoils chosen answers on demand.
 * Inject(), Answer() and Delay() each turn their wish into a rule, and Handle() logs each request,
 * lets the oldest live rule answer it, and leaves the rest to /echo or the site. One mutex guards
 * the rules, the log, the byte counts and the healing count. Handlers run under it, while the
 * content providers they leave behind run later without it, and so may take it themselves.
 */
#include "support/content_server.h"

#include <algorithm>
#include <thread>

#include <fmt/core.h>
#include <httplib.h>

#include "base/file.h"

namespace adit::test {
namespace {

constexpr const char* kType = "application/octet-stream";

}  // namespace

// m_Server is the last member, so all that Handle() uses is built before it and destroyed after
// it.
ContentServer::ContentServer()
    : m_Server(0, [this](const auto& request, auto& response) { Handle(request, response); }) {}

ContentServer::~ContentServer() {
    // Wakes the providers that wait in a stall or a drip, so that none still sleeps on m_Healed
    // when the members go.
    Heal();
}

std::map<std::string, std::string> ContentServer::Settings() const {
    return {{"updateUrl", Url()}, {"selectServerUrl", Url(serve::ContentSite::kSelectServerPath)}};
}

void ContentServer::Inject(std::string ending, Fault fault, int times) {
    // Misbehave() runs with the lock held, since Handle() calls the rule under it.
    Add({std::move(ending), times,
         [this, fault](const auto& request, auto& response) { Misbehave(fault, request, response); }});
}

void ContentServer::Answer(std::string ending, std::string body, int times) {
    Add({std::move(ending), times,
         [body = std::move(body)](const auto&, auto& response) { response.set_content(body, kType); }});
}

void ContentServer::Delay(std::string ending, double seconds, int times) {
    // The rule is applied under the lock, and so the wait is left to the body, which comes after the headers.
    Add({std::move(ending), times, [this, seconds](const httplib::Request& request, httplib::Response& response) {
             httplib::Response answer;
             // The site is asked at once, because the status and the length must be known before
             // the headers go out. Only the body waits.
             m_Site.Answer(request, answer);
             response.status = answer.status;
             response.set_content_provider(answer.body.size(), kType,
                                           [seconds, body = answer.body](size_t, size_t, httplib::DataSink& sink) {
                                               std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
                                               // The whole body goes in one write, so the wait
                                               // comes once and not for each piece.
                                               return sink.write(body.data(), body.size());
                                           });
         }});
}

void ContentServer::Add(Rule rule) {
    const std::lock_guard lock(m_Lock);
    m_Rules.push_back(std::move(rule));
}

void ContentServer::Heal() {
    const std::lock_guard lock(m_Lock);
    m_Rules.clear();
    // The waiting providers compare this count with the one they began with. A changed count tells
    // them of a healing even if it came before they started to wait. A stalled answer then sends
    // its other half, while a dripping one breaks off.
    ++m_Healings;
    m_Healed.notify_all();
}

std::vector<ContentServer::Request> ContentServer::Requests() const {
    const std::lock_guard lock(m_Lock);
    return m_Requests;
}

int ContentServer::Count(std::string_view text) const {
    const std::lock_guard lock(m_Lock);
    int count = 0;
    for (const Request& request : m_Requests) count += request.target.find(text) != std::string::npos;
    return count;
}

// Corrupt and Endless answers, the error and redirect faults, and the answers of the site itself
// are not counted here.
size_t ContentServer::SentBytes(std::string_view text) const {
    const std::lock_guard lock(m_Lock);
    size_t sent = 0;
    for (const auto& [path, bytes] : m_Sent) sent += path.find(text) != std::string::npos ? bytes : 0;
    return sent;
}

// Takes the lock, which is not recursive, so only a content provider may call it, never a handler.
// The providers call it before they write, so a client that holds the bytes finds them counted.
void ContentServer::CountSent(const std::string& path, size_t bytes) {
    const std::lock_guard lock(m_Lock);
    m_Sent[path] += bytes;
}

void ContentServer::Handle(const httplib::Request& request, httplib::Response& response) {
    // The rule is applied under the lock, so a Heal() comes either before it is chosen or after its stall has begun.
    std::unique_lock lock(m_Lock);
    // Logged before a rule is chosen, so requests that end in a fault count as well.
    m_Requests.push_back({request.method,
                          request.target,
                          {request.headers.begin(), request.headers.end()},
                          request.body,
                          request.remote_port});
    for (Rule& rule : m_Rules) {
        // The ending is compared with the path alone, without the query. A used-up rule stays in
        // the list at 0 and is passed over, so a younger rule with the same ending takes its turn.
        if (rule.times == 0 || !request.path.ends_with(rule.ending)) continue;
        // A rule with 2 goes to 1 and then 0, while kAlways is negative and never counts down.
        if (rule.times > 0) --rule.times;
        // The rule lives in m_Rules, so the lock also keeps Heal() from destroying it while it
        // answers.
        return rule.answer(request, response);
    }
    // From here no shared state is touched, so the site can answer several requests at once.
    lock.unlock();

    if (request.path == "/echo") return response.set_content(request.body, kType);
    m_Site.Answer(request, response);
}

void ContentServer::Misbehave(Fault fault, const httplib::Request& request, httplib::Response& response) {
    if (fault == Fault::WrongRange && !request.has_header("Range")) return m_Site.Answer(request, response);
    // The library would cut the part asked for out of any answer, and only a slow server is meant to honour it.
    if (fault != Fault::Slow) const_cast<httplib::Request&>(request).ranges.clear();
    const std::filesystem::path file = m_Site.FileAt(request.path);
    // A path without a file still gets a body, so the faults that send one have something to send.
    std::string body = file.empty() ? "no such file" : base::ReadFile(file);
    const size_t half = body.size() / 2;

    switch (fault) {
        case Fault::NotFound:
        case Fault::ServerError:
            response.status = fault == Fault::NotFound ? 404 : 500;
            return response.set_content("sorry", "text/plain");
        // Flips one bit of the middle byte, so the length stays right and only the content
        // differs.
        case Fault::Corrupt: body.at(half) ^= 0x40; return response.set_content(body, kType);
        case Fault::Truncate:
        case Fault::Stall:
            // The provider outlives this call, and so captures copies of the body and the request.
            // The healing count is copied here, still under the lock. With 11 bytes, 5 go out
            // first and a stall sends the other 6 after the healing.
            return response.set_content_provider(
                body.size(), kType, [=, this, healings = m_Healings](size_t, size_t, httplib::DataSink& sink) {
                    CountSent(request.path, half);
                    // Returning false ends the answer short of the length that the headers
                    // announced.
                    if (!sink.write(body.data(), half) || fault == Fault::Truncate) return false;
                    std::unique_lock lock(m_Lock);
                    m_Healed.wait(lock, [&] { return m_Healings != healings; });
                    // CountSent() takes the same lock, and would deadlock if this were still held.
                    lock.unlock();
                    CountSent(request.path, body.size() - half);
                    return sink.write(body.data() + half, body.size() - half);
                });
        case Fault::Endless:
            return response.set_chunked_content_provider(
                kType, [piece = std::string(64 * 1024, 'x')](size_t, httplib::DataSink& sink) {
                    return sink.write(piece.data(), piece.size());
                });
        case Fault::RedirectToFile: return response.set_redirect("file://" + file.string());
        case Fault::RedirectToSelf: return response.set_redirect(request.target);
        case Fault::Slow:
            return response.set_content_provider(body.size(), kType,
                                                 [=, this](size_t offset, size_t length, httplib::DataSink& sink) {
                                                     // A tenth of the rate each tenth of a second: at
                                                     // 5000 bytes a second, 1200 bytes go as 500, 500 and
                                                     // 200. The library calls again with the next offset
                                                     // until all is sent.
                                                     constexpr size_t kPiece = kSlowRate / 10;
                                                     std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                                     length = std::min(length, kPiece);
                                                     CountSent(request.path, length);
                                                     return sink.write(body.data() + offset, length);
                                                 });
        case Fault::Drip:
            return response.set_content_provider(
                body.size(), kType, [=, this, healings = m_Healings](size_t offset, size_t, httplib::DataSink& sink) {
                    CountSent(request.path, 1);
                    if (!sink.write(body.data() + offset, 1)) return false;
                    std::unique_lock lock(m_Lock);
                    // True after a full wait without a healing, which asks for the next byte. A
                    // healing makes it false and breaks the answer off.
                    return !m_Healed.wait_for(lock, std::chrono::seconds(kDripSeconds),
                                              [&] { return m_Healings != healings; });
                });
        case Fault::IgnoreRange:
            return response.set_chunked_content_provider(kType, [=, this](size_t offset, httplib::DataSink& sink) {
                // The offset counts the bytes written so far: 0 at the first call, which sends
                // everything, and the body's size at the second, which ends the chunks.
                if (offset == body.size()) return sink.done(), true;
                CountSent(request.path, body.size());
                return sink.write(body.data(), body.size());
            });
        case Fault::WrongRange:
            response.status = 206;
            // Names the whole file as the part: "bytes 0-9/10" for a body of 10 bytes.
            response.set_header("Content-Range", fmt::format("bytes 0-{}/{}", body.size() - 1, body.size()));
            return response.set_chunked_content_provider(kType, [=, this](size_t offset, httplib::DataSink& sink) {
                if (offset == body.size()) return sink.done(), true;
                CountSent(request.path, body.size());
                return sink.write(body.data(), body.size());
            });
    }
}

}  // namespace adit::test
