-- Answers the questions that the host asks while it launches. Each launch step waits until question:Response().
local SDK = require "Services.SDK"
local bus = LuaEventManager.Instance
local host = LuaToGameInterface.Instance

local Launch = { account = Scheduler.AccountScheduler.Instance.InformationTable }

local function offerRetry(question, message)
  DialogUI.Ask(message, "Retry", "Offline", function(retry)
    question.Table:Set("retry", tostring(retry))
    question:Response()
  end)
end

local function onServerQuestion(question)
  offerRetry(question, { "Ask_Server" })
end

local function onUpdateQuestion(question)
  local step = question.Table:Get("step")
  if step == "Hotfixing" then
    local bytes = tonumber(question.Table:Get("error"):match("%d+"))
    DialogUI.Ask({ "Ask_Consent", bytes / 1000 }, "Download", "Quit", function(agreed)
      if not agreed then return host:Quit() end
      question.Table:Set("sure", "true")
      question:Response()
    end)
  elseif step == "ForceUpdate" then
    DialogUI.Ask({ "Ask_Force" }, "Ok", nil, function() question:Response() end)
  else
    offerRetry(question, { "Ask_Update", question.Table:Get("error") })
  end
end

local function onAccountQuestion(question)
  function SDK.LoginFBCallBack(status, json)
    if status ~= 0 then
      return DialogUI.Ask({ "Ask_Login" }, "Retry", "Quit", function(retry)
        if retry then host:LoginFB() else host:Quit() end
      end)
    end
    local login = require("cjson").decode(json)
    Launch.account:Set("user_id", login.uid)
    Launch.account:Set("token", login.token)
    question:Response()
  end
  LoadingUI.ShowStep("Loading_Login")
  host:LoginFB()
end

function Launch.Listen()
  bus:AddEventListener(GlobalVariable.Event_ConnectSelectServer_Message, onServerQuestion)
  bus:AddEventListener(GlobalVariable.Event_Hotfix_Message, onUpdateQuestion)
  bus:AddEventListener(GlobalVariable.Event_Account_Message, onAccountQuestion)
end

return Launch
