-- The host runs this file and calls Game.Boot. After an update it does so again, in a new VM.
local Launch = require "Launch"
local Server = require "Services.Server"
local Shop = require "Services.Shop"
local Texts = require "Texts"
require "Panels.DialogUI"
require "Panels.LoadingUI"
require "Panels.MineUI"

Game = { GetLanguageType = Texts.Language }

local function enter()
  LoadingUI.Close()
  ScriptHost.UIManager.OpenPanel("MineUI")
  Server.Connect(Launch.account)
  Shop.Open(Launch.account)
end

function Game.Boot()
  ScriptHost.UIManager.OpenPanel("LoadingUI")
  Launch.Listen()
  LuaEventManager.Instance:AddEventListener(GlobalVariable.Event_GamePlay_EnterGame, enter)
  if Engine.Application.isHeadless then require("Tour").Start() end
end

-- The host expects these, and this game has no use for them.
local function ignore() end
Game.OnLaunchEnd, Game.OnDispose, Game.OnAppPause, Game.BQSendEvent_C = ignore, ignore, ignore, ignore
Game.OnLevelLoaded, Game.BeforeLevelUnloaded, Game.OnLevelWasUnloaded = ignore, ignore, ignore
local function refuse(name, why) error("cannot open the panel " .. name .. ": " .. why) end
GameManager = { UIManager = { OnPanelOpenSuccess = ignore, OnPanelOpenFailure = refuse, OnPanelDestroy = ignore } }
