-- The host hands every answer of the account, store and ad SDKs to the global module SDKManager. Other scripts add the
-- answers that they care for; the rest are ignored.
local function ignore() end

SDKManager = setmetatable({}, { __index = function() return ignore end })

return SDKManager
