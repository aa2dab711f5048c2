-- The player's gold, kept in the preferences.
local host = LuaToGameInterface.Instance
local Purse = {}

function Purse.Gold()
  return host:GetPlayerPrefsInt("gold", 0)
end

function Purse.Add(amount)
  host:SetPlayerPrefsInt("gold", Purse.Gold() + amount)
  host:SerializePlayerPrefs()
end

return Purse
