-- The dialogue with the game and chat servers. It reports through the named events "Online", "Found" and "Heard".
local pb = require "pb"
local bus = LuaEventManager.Instance
local host = LuaToGameInterface.Instance

local GAMING = 4
local Server = { online = false, GOLD = 1 }

local terminal = Scheduler.AssetScheduler.AssetTerminal()
pb.load(terminal:RequestAssetAsync("WireSchema").Asset.bytes) -- reading Asset finishes the load at once
terminal:Close()

local function id(name) return pb.enum("Proto.MsgID", name) end

local function on(name, record, listener)
  bus:AddEventListener(id(name), function(body) listener(pb.decode(record, body)) end)
end

local function setOnline(online)
  Server.online = online
  bus:SendStrEvent("Online")
end

function Server.Connect(account)
  local address, user, token = ScriptHost.LuaHelper.GetServerUrl(), account:Get("user_id"), account:Get("token")
  if address == "" then return end

  -- A server starts by sending its key, and both do so under one id. So the two logins go one after the other.
  local login = function()
    host:SendMessage(id "C2S_EnterGame", pb.encode("Proto.Status", { account_id = user, name = "Ada" }))
  end
  bus:AddEventListener(id "S2C_Code", function() login() end)

  on("S2C_EnterGame", "Proto.Status", function(player)
    host:SetClientSessionState(GAMING)
    login = function()
      local who = { player_id = player.id, player_name = player.name }
      host:SendMessage_Chat(id "LoginChatRequest", pb.encode("Proto.XJChatObjInfo", who))
    end
    host:ConnectServer_Chat(address:match("^.*:") .. player.i32[1], user, token, 1)
  end)
  on("LoginChatResponse", "Proto.XJChatObjInfo", function()
    host:SetClientSessionState_Chat(GAMING)
    setOnline(true)
  end)
  on("S2C_MutilMine", "Proto.LootItem", function(loot) bus:SendStrEvent("Found", loot) end)
  on("ChatMessageNotice", "Proto.WorldChat", function(line) bus:SendStrEvent("Heard", line) end)

  for _, failure in ipairs { GlobalVariable.Event_SocketError, GlobalVariable.Event_SocketError_Chat } do
    bus:AddEventListener(failure, function() setOnline(false) end)
  end

  -- A paired request is the only one under way, and the host sends it again after a reconnect.
  bus:RegisterMsgPair(id "C2S_MutilMine", id "S2C_MutilMine")
  host:ConnectServer(address, user, token, 1)
end

function Server.Dig()
  if not Server.online then return bus:SendStrEvent("Found", { id = Server.GOLD, count = 1 }) end
  host:SendMessage(id "C2S_MutilMine", "")
end

function Server.Say(text)
  host:SendMessage_Chat(id "SendChatMessageRequest", pb.encode("Proto.WorldChat", { content = text }))
end

return Server
