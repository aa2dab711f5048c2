-- The store and the ads. It reports through the named events "Price", "Notice" and "Earned".
local Purse = require "Services.Purse"
local SDK = require "Services.SDK"
local bus = LuaEventManager.Instance
local host = LuaToGameInterface.Instance

local PRODUCT, PRODUCT_GOLD = "sack", 100
local VIDEO, VIDEO_GOLD = "rewarded", 25
local BANNER, BOTTOM_CENTER = "banner", 7
local Shop = {}

function Shop.Open(account)
  host:InitStoreIAP { { id = PRODUCT, gp = "com.adit.sack" } }
  host:InitADSDK(account:Get("user_id"))
  host:LoadAD(VIDEO)
  host:InitializeBannerAds(BANNER, BOTTOM_CENTER)
  host:LoadBanner(BANNER)
end

local function earn(amount, text)
  Purse.Add(amount)
  bus:SendStrEvent("Earned", { amount = amount, text = text })
end

function Shop.Buy()
  host:PayGoogle { id = PRODUCT }
end

function SDK.GetRechargeListBackGp(products)
  bus:SendStrEvent("Price", products[1].gpPriceStr)
end

-- The store reports a purchase at every start until it is confirmed, so the order id keeps it from counting twice.
function SDK.PayCallBackIAP(status, purchase)
  if status ~= 0 then return bus:SendStrEvent("Notice", "Buy_Failed") end
  bus:SendStrEvent("Notice", "Buy_Pending")
  Routine.Start(function()
    Routine.WaitSeconds(0.5) -- here a real game has its server check purchase.receipt
    if host:GetPlayerPrefs("lastOrder") ~= purchase.orderId then
      host:SetPlayerPrefs("lastOrder", purchase.orderId)
      earn(PRODUCT_GOLD, "Buy_Done")
    end
    host:FinishProductItemGoogle(purchase.configID)
  end)
end

function Shop.IsVideoReady()
  return host:IsLoadAD(VIDEO)
end

function Shop.WatchVideo()
  if Shop.IsVideoReady() then host:ShowAD(VIDEO) else bus:SendStrEvent("Notice", "Video_Missing") end
end

function SDK.OnRewardedAdReceivedRewardEvent() earn(VIDEO_GOLD, "Video_Done") end
function SDK.OnRewardedAdHiddenEvent() host:LoadAD(VIDEO) end

function Shop.ShowBanner(show)
  if show then host:ShowBanner(BANNER) else host:HideBanner(BANNER) end
end

function SDK.GetBannerHeight() return host:GetBannerLayout().height end
function GetBannerID() return BANNER end

return Shop
