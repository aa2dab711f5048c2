#pragma once

#include <string_view>

// The binding layer's own Lua.
namespace adit::lua::prelude {

/// Gives the function that reads a field, and the one that makes a class's metatable.
constexpr std::string_view kAccessors = R"lua(
local propertyIndex, ownProperties, indexThroughFrame, newIndexBySetters, seeingHooks, framesReadable = ...
local error, loadstring, next, rawget, setmetatable, tostring = error, loadstring, next, rawget, setmetatable, tostring
local jit = jit
-- A table that the VM searches for a key on every read is made with room for several times its keys, so that most of
-- them stand where their hash puts them, whatever the seed of the VM's hash.
local newTable = require("table.new")

-- The `__index` of a class's instances for compiled code, compiled anew for each class: as the only function made from
-- its code, it is one that the compiler can take for a constant, with what it calls.
local instanceIndex = [[
local members, getters, getItem, rawget = ...
return function(self, key)
    local member = rawget(members, key)
    if member ~= nil then return member end
    local get = getters[key]
    if get then return get(self) end
    if getItem then return getItem(self, key) end
    return nil
end
]]

local function index(container, key) return container[key] end

-- While the interpreter runs, the `__index` of the instances of a class with properties is its table of methods, so
-- that a method is found inside the VM without a call; a property is missed there, and read by the table's own
-- `__index`, which finds the object in the script's frame. Compiled code keeps the Lua function, which the compiler
-- sees through. The metatables switch with the whole VM, by jit.on() and jit.off(); one whose `__index` a script has
-- set keeps it. By metatable: its function and its table.
--
-- A call hook runs after the read and before that `__index`, and may assign the register that names the object: while
-- one is set, the Lua function serves in both modes.
local interpreted = framesReadable and not jit.status()
local hooked = false
local switched, switchedWrites = {}, {}

local function switch()
    local byTable = interpreted and not hooked
    for metatable, indexes in next, switched do
        local current = rawget(metatable, "__index")
        if current == indexes[1] or current == indexes[2] then
            metatable.__index = byTable and indexes[2] or indexes[1]
        end
    end
    for metatable, newIndexes in next, switchedWrites do
        local current = rawget(metatable, "__newindex")
        if current == newIndexes[1] or current == newIndexes[2] then
            metatable.__newindex = interpreted and newIndexes[2] or newIndexes[1]
        end
    end
end

-- With a function, or with true for the caller, they switch that function alone.
local function switching(original, toInterpreted)
    return function(...)
        if (...) ~= nil then return original(...) end
        original(...)
        interpreted = toInterpreted
        switch()
    end
end

if framesReadable then
    jit.on, jit.off = switching(jit.on, false), switching(jit.off, true)

    -- The VM has one hook for all its coroutines.
    debug.sethook = seeingHooks(debug.sethook, function(now)
        if now ~= hooked then
            hooked = now
            switch()
        end
    end)
end

-- The metatable of a class's instances, or of its table when `isStatic`, and for a class whose one object is the host's
-- own, such as a singleton's instance, a function that gives that object a metatable of its own.
--
-- Where it can, `__index` is the table of members, so that a method is found inside the VM, without a call: for the
-- class's table, whose properties need no object, these come from a metatable on that table. The instances of a class
-- with properties share a function of their class's own while the compiler is on, and the table while the VM is
-- interpreted, whose own `__index` finds the object in the script's frame: a further `__index` is handed the table and
-- not the object. Where that frame cannot be read, the function serves in both. An object that is one of a kind can
-- have a metatable of its own, in which the methods are a plain table again and a property is read by one call, which
-- has the object at hand. Every such metatable of a class is built alike, so that the compiler finds a method in each
-- at the same place.
local function makeAccessors(className, isStatic, members, getters, setters, oneOfAKind)
    local getItem, setItem = getters["[]"], setters["[]"]
    local metatable = newTable(0, 32)
    metatable.__metatable, metatable.__index = className, members
    local personalise, newIndex

    if isStatic and next(getters) then
        setmetatable(members, { __index = function(_, key)
            local get = getters[key]
            if get then return get() end
            return nil
        end })
    elseif next(getters) then
        local luaIndex = loadstring(instanceIndex, "=binding")(members, getters, getItem, rawget)
        metatable.__index = luaIndex

        local properties
        if framesReadable then
            local function find(object, key)
                local get = getters[key]
                if object == nil then
                    if get or getItem then return nil, className end
                    return nil
                end
                if get then return (get(object)) end
                if getItem then return (getItem(object, key)) end
                return nil
            end
            properties = propertyIndex(getters)
            setmetatable(members, { __index = indexThroughFrame(properties, members, metatable, find) })
            switched[metatable] = { luaIndex, members }
            if interpreted and not hooked then metatable.__index = members end
        end
        if oneOfAKind then
            function personalise(object)
                properties = properties or propertyIndex(getters)
                local count = 0
                for _ in next, members do count = count + 1 end
                local own, methods = newTable(0, 32), newTable(0, 2 * count)
                for key, value in next, metatable do own[key] = value end
                own.__newindex = newIndex
                for key, value in next, members do methods[key] = value end
                local function find(_, key)
                    local get = getters[key]
                    if get then return get(object) end
                    if getItem then return getItem(object, key) end
                    return nil
                end
                own.__index = setmetatable(methods, { __index = ownProperties(object, properties, find) })
                return own
            end
        end
    end

    -- Its errors name the script's place at `level`: 2 where the VM calls it.
    function newIndex(self, key, value, level)
        local set = setters[key]
        if set then
            if isStatic then return set(value) end
            return set(self, value)
        end
        local known = rawget(members, key) ~= nil or getters[key]
        if setItem and not known then return setItem(self, key, value) end
        error(className .. "." .. tostring(key) .. (known and ": cannot be assigned" or ": there is no such member"),
              level or 2)
    end
    metatable.__newindex = newIndex
    -- While the interpreter runs, a setter is called by a C function of the class's own, which has the object at
    -- hand, where the Lua function would be one call more.
    if framesReadable and not isStatic and next(setters) then
        switchedWrites[metatable] = { newIndex, newIndexBySetters(propertyIndex(setters, true), metatable, newIndex) }
        if interpreted then metatable.__newindex = switchedWrites[metatable][2] end
    end

    return metatable, personalise
end

return index, makeAccessors
)lua";

/// Points every way of loading a script at the host's reader, and gives `dofile`.
constexpr std::string_view kLoading = R"lua(
local read, explainMissing, log, exit = ...
local concat, error, gsub, loadstring, select, tostring = table.concat, error, string.gsub, loadstring, select, tostring

local function compile(name)
    local source = read(name)
    if not source then return nil, "cannot open " .. name .. explainMissing(name), true end
    return loadstring(source, "@" .. gsub(name, "%.lua$", "") .. ".lua")
end

package.path, package.cpath = "", ""
package.loaders = { package.loaders[1], function(module)
    local name = gsub(module, "%.", "/")
    local chunk, problem, missing = compile(name)
    if missing then return "\n\t" .. problem end
    return chunk or error(problem, 0)
end }

function loadfile(name)
    local chunk, problem = compile(name)
    return chunk, problem
end

function dofile(name)
    local chunk, problem = compile(name)
    if not chunk then error(problem, 0) end
    return chunk()
end

function print(...)
    local texts = { ... }
    for i = 1, select("#", ...) do texts[i] = tostring(texts[i]) end
    log(concat(texts, "\t"))
end

function os.exit(status)
    exit(status == false and 1 or tonumber(status) or 0)
end

return dofile
)lua";

/// Coroutines that wait for the engine.
constexpr std::string_view kRoutines = R"lua(
local afterFrame, afterSeconds, afterWait, isWaiting, update, late, fixed = ...
local create, resume, running, status, yield = coroutine.create, coroutine.resume, coroutine.running, coroutine.status, coroutine.yield
local error, tostring, traceback = error, tostring, debug.traceback
local stopped = setmetatable({}, { __mode = "k" })

-- A coroutine that runs inside another uses the machine's stack, which the VM does not watch.
local depth, maxDepth = 0, 120

local function step(routine, ...)
    if stopped[routine] or status(routine) ~= "suspended" then return end
    if depth >= maxDepth then error("routines start each other too deeply", 0) end
    depth = depth + 1
    local ok, problem = resume(routine, ...)
    depth = depth - 1
    if not ok then error(traceback(routine, tostring(problem)), 0) end
end

local function continuation()
    local routine, isMain = running()
    if not routine or isMain then error("only a coroutine can wait: start one with Routine.Start", 3) end
    return function() step(routine) end
end

Routine = {}

function Routine.Start(body, ...)
    local routine = create(body)
    step(routine, ...)
    return routine
end

function Routine.Stop(routine)
    if routine then stopped[routine] = true end
end

function Routine.WaitFrame()
    afterFrame(continuation())
    yield()
end

function Routine.WaitSeconds(seconds)
    afterSeconds(seconds, continuation())
    yield()
end

function Routine.Wait(waitObject)
    if isWaiting(waitObject) then
        afterWait(waitObject, continuation())
        yield()
    end
    return waitObject
end

Beats = { Update = update, Late = late, Fixed = fixed }
)lua";

}  // namespace adit::lua::prelude
