-- A panel's script is the global module of its name. The host calls OnCreate with the panel's object.
local Parts = require "Panels.Parts"
local Texts = require "Texts"
local bus = LuaEventManager.Instance

LoadingUI = {}
local panel, parts

local function showTip(tip) parts:Get("Tip", Engine.UI.Text).text = tip end
local function showProgress(share) parts:Get("Bar/Fill", Engine.UI.Image).fillAmount = share end

function LoadingUI.OnCreate(object)
  panel, parts = object, Parts.Of(object)
  parts:Show("Version", "Version", Texts.ContentVersion())
  LoadingUI.ShowStep("Loading_Connect")
  bus:AddEventListener(GlobalVariable.Event_LoadingUITip, showTip)
  bus:AddEventListener(GlobalVariable.Event_LoadingProgressbar, showProgress)
end

function LoadingUI.OnDispose()
  bus:RemoveEventListener(GlobalVariable.Event_LoadingUITip, showTip)
  bus:RemoveEventListener(GlobalVariable.Event_LoadingProgressbar, showProgress)
end

function LoadingUI.ShowStep(key)
  parts:Show("Tip", key)
end

function LoadingUI.Close()
  ScriptHost.UIManager.ClosePanel(panel.instanceId, false, 0)
end
