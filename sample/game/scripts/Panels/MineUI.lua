local Parts = require "Panels.Parts"
local Purse = require "Services.Purse"
local Server = require "Services.Server"
local Shop = require "Services.Shop"
local Texts = require "Texts"
local bus = LuaEventManager.Instance
local host = LuaToGameInterface.Instance

local KEEP_SORTING = -2 ^ 31

MineUI = {}
local parts, pools

local function showGold()
  parts:Get("Safe/Purse/Gold", Engine.UI.Text).text = host:Format("{0:N0}", Purse.Gold())
end

local function showStatus()
  parts:Show("Safe/Status", Server.online and "Status_Online" or "Status_Offline", Texts.ContentVersion())
  parts:Get("Safe/Chat/Send", Engine.UI.Button).interactable = Server.online
end

local function flyNugget()
  if pools.Loading then return showGold() end
  local nugget = pools:Request("Nugget")
  local from, to = parts:Get("Safe/Rock").position, parts:Get("Safe/Purse/Icon").position
  nugget.transform.localScale = Engine.Vector3.one
  nugget:SetActive(true)
  nugget:GetComponent(BezierMover):Play(from, Engine.Vector3(from.x * 1.6, to.y, 0), to, function()
    pools:Return(nugget)
    host:PlaySound("coin", false)
    showGold()
  end, nil, "", "", KEEP_SORTING)
end

local function onEarned(gain)
  parts:Show("Safe/News", gain.text, gain.amount)
  flyNugget()
end

local function onFound(loot)
  parts:Get("Safe/Dig", Engine.UI.Button).interactable = true
  parts:Show("Safe/News", "Found_" .. loot.id, loot.count)
  if loot.id ~= Server.GOLD then return end
  Purse.Add(loot.count)
  flyNugget()
end

local function dig()
  local Tweens, rock = Engine.Tweening.Tweens, parts:Get("Safe/Rock")
  Tweens.Sequence():Append(Tweens.Scale(rock, 0.94, 0.04)):Append(Tweens.Scale(rock, 1, 0.12))
  host:PlaySound("pick", false)
  parts:Get("Safe/Dig", Engine.UI.Button).interactable = false
  Server.Dig()
end

local function say()
  local input = parts:Get("Safe/Chat/Input", Engine.UI.InputField)
  Server.Say(input.text ~= "" and input.text or "Glück auf!")
  input.text = ""
end

-- The desktop's ad SDK draws nothing, so a strip stands where its banner would be.
local function toggleBanner()
  local strip = parts:Get("Advert")
  local show = not strip.sceneObject.activeSelf
  Shop.ShowBanner(show)
  strip.sceneObject:SetActive(show)
  strip.anchorMax = Engine.Vector2(1, parts:Get("Safe").anchorMin.y)
end

function MineUI.OnCreate(object)
  parts = Parts.Of(object)
  pools = CasualUtility.SceneObjectPoolManager.Instance
  pools:InstantiatePool("Nugget", 4, 0, parts.root)

  parts:Button("Safe/Dig", "Dig", dig)
  parts:Button("Safe/Chat/Send", "Send", say)
  parts:Button("Safe/Menu/Buy", "Buy", Shop.Buy)
  parts:Button("Safe/Menu/Video", "Video", Shop.WatchVideo)
  parts:Button("Safe/Menu/Banner", "Banner", toggleBanner)
  parts:Button("Safe/Menu/Language", "Language", Texts.SwitchLanguage)
  parts:Show("Safe/News", "Welcome")
  parts:Show("Safe/Chat/Line", "Chat_Quiet")
  parts:Show("Safe/Chat/Input/Hint", "Chat_Hint")
  parts:Show("Advert/Label", "Advert")
  showGold()
  showStatus()

  bus:AddStrEventListener("Found", onFound)
  bus:AddStrEventListener("Earned", onEarned)
  bus:AddStrEventListener("Notice", function(key) parts:Show("Safe/News", key) end)
  bus:AddStrEventListener("Price", function(price) parts:Show("Safe/Menu/Buy/Label", "Buy", price) end)
  bus:AddStrEventListener("Heard", function(line)
    parts:Show("Safe/Chat/Line", "Chat_Line", line.data.name, line.content)
  end)
  bus:AddStrEventListener("Online", function()
    parts:Get("Safe/Dig", Engine.UI.Button).interactable = true
    showStatus()
  end)
end
