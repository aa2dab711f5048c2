#include "api/exports.h"
#include "api/lua_to_game_interface.h"
#include "base/log.h"
#include "lua/export.h"
#include "net/client_session.h"
#include "script/lua_event_manager.h"

namespace adit::api {
namespace {

using Host = LuaToGameInterface;
using script::LuaEventManager;
using OptionalBytes = std::optional<base::BytesView>;

void ConnectServer(net::ServerSession& session, std::string_view address, const std::string& account,
                   const std::string& key, int32_t serverId) {
    const size_t colon = address.rfind(':');
    if (colon == std::string_view::npos) return;
    const std::optional<int32_t> port = base::ParseNumber<int32_t>(address.substr(colon + 1));
    if (!port) throw base::Error("the port in \"{}\" is not a number", address);

    session.ServerID = serverId;
    const std::string host(base::Trim(address.substr(0, colon)));
    session.Connect(net::ServerSession::FinalIPAddress(host), *port, account, key, "", "", 0);
}

std::string FinalIPAddress(const std::string& hostOrName) {
    std::string address = net::ServerSession::FinalIPAddress(hostOrName);
    base::Log::Info(address);
    return address;
}

template <class Session>
void ExportSession(const std::string& suffix) {
    lua::Scope::Extend<Host>()
        .Method("ConnectServer" + suffix,
                [](Host&, std::string_view address, const std::string& account, const std::string& key,
                   int32_t serverId) { ConnectServer(Session::Instance(), address, account, key, serverId); })
        .Method("SendMessage" + suffix,
                [](Host&, int32_t id, OptionalBytes body) {
                    Session::Instance().SendFromLua(static_cast<uint16_t>(id), body.value_or(""));
                })
        .Method("SetMessageEncryptkey" + suffix,
                [](Host&, OptionalBytes key) { Session::Instance().SetKey(key.value_or("")); })
        .Method("SetNewConnect" + suffix, [](Host&, bool isNew) { Session::Instance().SetNewConnect(isNew); })
        .Method("SetClientSessionState" + suffix,
                [](Host&, int32_t state) { Session::Instance().SetClientSessionState(state); });

    lua::Scope::Extend<LuaEventManager>().Method("RegisterMsgPair" + suffix,
                                                 [](LuaEventManager&, uint16_t request, uint16_t reply) {
                                                     Session::Instance().RegisterMsgPair(request, reply);
                                                 });
}

}  // namespace

void ExportSessionOperations() {
    ExportSession<net::ClientSession>("");
    ExportSession<net::ClientSession_Chat>("_Chat");
    lua::Scope::Extend<Host>().Forward<&FinalIPAddress>("FinalIPAddress");
}

}  // namespace adit::api
