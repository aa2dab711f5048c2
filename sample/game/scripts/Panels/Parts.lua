-- The parts of a panel, by their path in its template.
local Texts = require "Texts"
local Parts = {}
Parts.__index = Parts

function Parts.Of(panel)
  return setmetatable({ root = panel.transform }, Parts)
end

function Parts:Get(path, class)
  return self.root:Find(path):GetComponent(class or Engine.UIRect)
end

function Parts:Show(path, key, ...)
  Texts.Show(self:Get(path, Engine.UI.Text), key, ...)
end

function Parts:Button(path, key, onClick)
  self:Show(path .. "/Label", key, "")
  self:Get(path, Engine.UI.Button).onClick:AddListener(onClick)
end

return Parts
