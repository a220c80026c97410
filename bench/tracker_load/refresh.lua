-- wrk script: lobby polls ("REFRESH") from many signed-in sessions, as the
-- client sends them. Each wrk thread first enters as guests ("PRICHOD"), keeps
-- the session token and name of every accepted entry, then polls round-robin
-- with each session's own list marks in "CHCK", so unchanged lists come back
-- without their content, as they do for a real client between changes.

local sessions_per_thread = tonumber(os.getenv("SESSIONS_PER_THREAD") or "500")

local function encode(text)
  return (text:gsub("[^%w%-%._~]", function(c) return string.format("%%%02X", c:byte()) end))
end

local function tag(key, value) return "<" .. key .. ">" .. value .. "</" .. key .. ">" end

local function field(record, key)
  return record:match("<" .. key .. ">(.-)</" .. key .. ">")
end

local function get(record) return wrk.format("GET", "/tracker.php?REQUEST=" .. encode(record)) end

local entry = get(tag("CO", "PRICHOD") .. tag("V1", "2") .. tag("V2", "4") .. tag("V3", "3") .. tag("CHCK", "   "))
local sessions = {}
local entries_sent = 0
local next_session = 0

-- Every session sees the same lists, so one set of marks per thread stands
-- for all of them.
local marks = { ol = " ", gl = " ", t3 = " " }

function request()
  if entries_sent < sessions_per_thread then
    entries_sent = entries_sent + 1
    return entry
  end
  if #sessions == 0 then
    -- No session was accepted (a server without the game service): poll unsigned.
    return get(tag("CO", "REFRESH") .. tag("CHCK", marks.ol .. marks.gl .. marks.t3) .. tag("CST", "") .. tag("UNM", ""))
  end
  next_session = next_session % #sessions + 1
  local s = sessions[next_session]
  return get(tag("CO", "REFRESH") .. tag("CHCK", marks.ol .. marks.gl .. marks.t3) .. tag("CST", s.token) ..
             tag("UNM", s.name))
end

function response(status, headers, body)
  if status ~= 200 then return end
  local token, name = field(body, "CSTR"), field(body, "UNM")
  if token and name and field(body, "CO") == "OK" then
    sessions[#sessions + 1] = { token = token, name = name }
  end
  for key, mark in pairs({ ol = "OLCK", gl = "GLCK", t3 = "T3CK" }) do
    local value = field(body, mark)
    if value and #value == 1 then marks[key] = value end
  end
end
