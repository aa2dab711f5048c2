-- With no window the sample plays itself: it reads the screen, presses its buttons, and prints a line for each step.
-- A step that does not give the right result ends the program with status 1.
local Purse = require "Services.Purse"
local Texts = require "Texts"
local host = LuaToGameInterface.Instance

local Tour = {}
local errors = 0

local function find(path, class)
  local object = Engine.SceneObject.Find(path)
  return object and object:GetComponent(class or Engine.UIRect)
end

local function shows(path, pattern)
  local label = find(path, Engine.UI.Text)
  return label and label.text:match(pattern)
end

local function fail(what)
  print("tour: FAILED  " .. what)
  os.exit(1)
end

local function await(what, condition)
  local deadline = Engine.Time.realTime + 30
  while not condition() do
    if Engine.Time.realTime > deadline then fail(what) end
    Routine.WaitFrame()
  end
end

local function step(what, condition)
  await(what, condition)
  print("tour: ok  " .. what)
end

local function stepShows(what, path, pattern)
  step(what, function() return shows(path, pattern) end)
end

local function centerOf(rect)
  local center = rect:TransformPoint(Engine.Vector3(rect.rect.center.x, rect.rect.center.y, 0))
  return Engine.Vector2(center.x, center.y)
end

-- Only a button that a finger would really hit can be pressed.
local function press(path)
  await("reach " .. path, function()
    local button = find(path, Engine.UI.Button)
    local hit = button and Engine.UI.EventSystem.current:RaycastAll(centerOf(button.transform))[1]
    return hit and hit.sceneObject == button.sceneObject and button.interactable
  end)
  find(path, Engine.UI.Button).onClick:Invoke()
end

local function isSounding()
  for _, source in ipairs(Engine.SceneObject.Find("AudioTools"):GetComponentsInChildren(Engine.AudioSource)) do
    if source.isPlaying then return true end
  end
end

local function earns(what, amount, action)
  local expected = host:Format("{0:N0}", Purse.Gold() + amount)
  action()
  stepShows(what, "Safe/Purse/Gold", "^" .. expected .. "$")
end

local function update()
  step("the loading panel shows a tip and a progress bar", function()
    return shows("LoadingUI/Tip", "Checking") and find("LoadingUI/Bar/Fill", Engine.UI.Image).fillAmount > 0
  end)
  stepShows("the update asks for consent, with its size", "Card/Message", "[1-9]%d*%.%d KB")
  press("Card/Choices/Yes")
  host:SetBoolDic("tour.updated", true) -- unlike a script's variables, this outlives the VM
  stepShows("the update downloads", "LoadingUI/Tip", "^Downloading 1/1")
  await("the game launches again", function() return false end)
end

local function goOffline()
  for _, question in ipairs { { "server cannot", 9003 }, { "Updates cannot", 9000 } } do
    stepShows(("question %d is a dialog"):format(question[2]), "Card/Message", question[1])
    press("Card/Choices/Yes")
    stepShows("trying again asks again", "Card/Message", question[1])
    press("Card/Choices/No")
  end
  stepShows("the mine opens offline", "Safe/Status", "^Offline")
  earns("digging works offline", 1, function() press("Safe/Dig") end)
end

local function playOnline()
  stepShows("logged in, and both sessions are gaming", "Safe/Status", "^Online")

  local found
  LuaEventManager.Instance:AddStrEventListener("Found", function(loot) found = loot end)
  repeat
    found = nil
    press("Safe/Dig")
    step("the pick is heard", isSounding)
    step("the game server answers the dig", function() return found end)
  until found.id == 1
  step("a pooled nugget flies", function() return find("MineUI/Nugget") end)
  stepShows("and lands in the purse", "Safe/Purse/Gold", host:Format("^{0:N0}$", Purse.Gold()))

  find("Chat/Input", Engine.UI.InputField).text = "Hello, mine"
  press("Chat/Send")
  stepShows("the chat server echoes a line", "Chat/Line", "^Ada: Hello, mine$")

  stepShows("the store names its price", "Menu/Buy/Label", "%d")
  earns("the purchase is confirmed", 100, function()
    press("Menu/Buy")
    stepShows("a purchase is pending", "Safe/News", "pending")
  end)

  await("an ad is loaded", require("Services.Shop").IsVideoReady)
  earns("a rewarded ad pays", 25, function() press("Menu/Video") end)

  local bottom = find("MineUI/Safe").anchorMin.y
  press("Menu/Banner")
  step("the banner moves the safe area", function() return find("MineUI/Safe").anchorMin.y > bottom end)

  press("Menu/Language")
  stepShows("the mine speaks German", "Dig/Label", "^Graben$")
  press("Menu/Language")
  stepShows("and English again", "Dig/Label", "^Dig$")
end

local function play()
  await("the server selection ends", function() return ScriptHost.LuaHelper.GetServerUrl() ~= "" or find("DialogUI") end)
  local kind = host:GetBoolDic("tour.updated") and "first" or "second"
  if ScriptHost.LuaHelper.GetServerUrl() == "" then
    kind = "offline"
    goOffline()
  elseif Texts.ContentVersion() == "1.0.0" then
    update()
  elseif kind == "first" then
    stepShows("the game has launched again, on the new content", "Safe/Status", "1%.0%.1")
    playOnline()
  else
    step("nothing is downloaded", function() return find("MineUI") and not Scheduler.HotfixScheduler.Instance.Hotfixed end)
    stepShows("the gold has survived", "Safe/Purse/Gold", host:Format("^{0:N0}$", host:GetPlayerPrefsInt("tour.gold", 0)))
    stepShows("both sessions are gaming", "Safe/Status", "^Online")
  end

  if kind ~= "offline" and errors > 0 then fail("the log has error lines") end
  host:SetPlayerPrefsInt("tour.gold", Purse.Gold())
  print(("tour: %s launch complete"):format(kind))
  host:Quit()
end

function Tour.Start()
  host:SetPlayerPrefs("language", "trans_en")
  Engine.Log.received:AddListener(function(line) errors = errors + (line.isError and 1 or 0) end)
  Routine.Start(function()
    local finished, problem = xpcall(play, debug.traceback)
    if not finished then fail(problem) end
  end)
end

return Tour
