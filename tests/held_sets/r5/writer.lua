-- Packs a header and records with string.pack. Standard input: the header's
-- format and the kinds of its values on one line each, then the records'
-- format and kinds, the header values, the record count and each record's
-- values, one a line (integers in decimal, floats, strings in hex).
local function unhex(s)
  return (s:gsub("..", function(pair) return string.char(tonumber(pair, 16)) end))
end

local function value(kind, line)
  if kind == "i" then return math.tointeger(tonumber(line)) end
  if kind == "f" then return tonumber(line) end
  return unhex(line)
end

local lines = io.lines()
local function values(kinds)
  local out = {}
  for kind in kinds:gmatch("%S") do out[#out + 1] = value(kind, lines()) end
  return out
end

local header_format, header_kinds = lines(), lines()
local record_format, record_kinds = lines(), lines()
local out = assert(io.open(arg[1], "wb"))
if header_format ~= "-" then
  out:write(string.pack(header_format, table.unpack(values(header_kinds))))
end
local count = math.tointeger(tonumber(lines()))
for _ = 1, count do
  out:write(string.pack(record_format, table.unpack(values(record_kinds))))
end
out:close()
