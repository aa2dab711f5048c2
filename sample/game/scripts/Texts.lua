-- The language, and the labels that follow it. The texts themselves are rows of the config table "Translate".
local host = LuaToGameInterface.Instance
local Texts = {}
local shown = {}

function Texts.Language()
  local chosen = host:GetPlayerPrefs("language")
  return chosen ~= "" and chosen or host:GetDefaultLanguage()
end

function Texts.Show(label, key, ...)
  shown[label] = { key = key, values = { ... } }
  label:SetText(key, shown[label].values)
end

function Texts.SwitchLanguage()
  host:SetPlayerPrefs("language", Texts.Language() == "trans_en" and "trans_de" or "trans_en")
  for label, text in pairs(shown) do
    if label:IsNil() then shown[label] = nil else label:SetText(text.key, text.values) end
  end
end

function Texts.ContentVersion()
  return Scheduler.AssetScheduler.Instance.CurrentVersion.Value
end

return Texts
