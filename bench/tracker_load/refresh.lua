-- wrk script: lobby polls ("REFRESH") from signed-in sessions whose lists do
-- not change, as the client sends them between changes. The sessions were
-- entered beforehand (guests.py); SESSIONS names their file: the list marks
-- on its first line, then "TOKEN NAME" per session. Every thread polls all
-- sessions round-robin, each with its own "CST"/"UNM" and the marks
-- received, so every reply comes back without list content.

local path = os.getenv("SESSIONS") or "sessions.txt"

local function encode(text)
  return (text:gsub("[^%w%-%._~]", function(c) return string.format("%%%02X", c:byte()) end))
end

local function tag(key, value) return "<" .. key .. ">" .. value .. "</" .. key .. ">" end

local requests = {}
local next_request = 0

function init(args)
  local file = assert(io.open(path, "rb"))
  local marks = file:read("*l")
  for line in file:lines() do
    local token, name = line:match("^(%S+) (.+)$")
    if token then
      local record = tag("CO", "REFRESH") .. tag("CHCK", marks) .. tag("CST", token) .. tag("UNM", name)
      requests[#requests + 1] = wrk.format("GET", "/tracker.php?REQUEST=" .. encode(record))
    end
  end
  file:close()
  assert(#requests > 0, "no sessions in " .. path)
end

function request()
  next_request = next_request % #requests + 1
  return requests[next_request]
end
