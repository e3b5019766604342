local floor = math.floor
local total = 0
for n = 1, @LIMIT@ do
  for d = 1, n do
    total = total + (n - floor(n / d) * d == 0 and 1 or 0)
  end
end
if total ~= @EXPECT@ then error("wrong result: " .. tostring(total)) end
print(total)
