local r = 0
for k = 1, @REPEAT@ do
  local a = 0
  local b = 1
  for j = 1, @STEPS@ do
    local t = a + b
    a = b
    b = t
  end
  r = a
end
if r ~= @EXPECT@ then error("wrong result: " .. tostring(r)) end
print(r)
