local Parts = require "Panels.Parts"

DialogUI = {}

-- `message` is a text's key followed by its values; `no` may be nil. `answer` gets true for the first choice.
function DialogUI.Ask(message, yes, no, answer)
  local id = ScriptHost.UIManager.OpenPanel("DialogUI")
  local _, panel = ScriptHost.UIManager.TryGetPanelBehaviour(id)
  local parts = Parts.Of(panel)

  local function choose(choice)
    return function()
      ScriptHost.UIManager.ClosePanel(id, true, 0)
      answer(choice)
    end
  end

  parts:Show("Card/Message", unpack(message))
  parts:Button("Card/Choices/Yes", yes, choose(true))
  if no then
    parts:Button("Card/Choices/No", no, choose(false))
  else
    parts:Get("Card/Choices/No").sceneObject:SetActive(false)
  end
end
