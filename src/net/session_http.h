#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/web_request.h"

namespace adit::net {

/// A session's own web requests, whose outcomes travel as messages under an id that the caller picks.
///
/// An outcome holds the caller's data, if there was any, behind its 32-bit length; the status in 32 bits; and the
/// answer, bare when it was asked for as binary, else behind its length in groups of 7 bits. After a failure it ends
/// with the status: 503 when the body could not be sent, 404 for any other web error, and 417 for the rest.
class SessionHttp {
public:
    /// In milliseconds.
    static constexpr int32_t DefaultTimeout = 15'000;

    // These answer false, and log why, when the request cannot be started.
    bool HttpGet(const std::string& url, uint16_t msgID, bool binary, std::optional<base::Bytes> customData = {});
    bool HttpPost(const std::string& url, base::BytesView body, uint16_t msgID, bool binary);
    bool UploadVoice(const std::string& url, base::BytesView audio, uint16_t msgID);

    static std::string FinalUrl(std::string url) { return url; }

protected:
    /// Hands over the outcomes of the requests that are done.
    void CollectHttpOutcomes(const std::function<void(uint16_t id, base::BytesView body)>& take);

private:
    struct Exchange {
        engine::WebRequest request;
        uint16_t responseMsgID;
        bool responseBinary;
        size_t bodySize;
        std::optional<base::Bytes> userData;
    };

    bool Start(engine::WebRequestOptions options, uint16_t msgID, bool binary, std::optional<base::Bytes> userData);
    static base::Bytes OutcomeOf(const Exchange& exchange);

    std::vector<Exchange> m_Exchanges;
};

}  // namespace adit::net
