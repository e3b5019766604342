local total = 0
for i = 1, @TURNS@ do
  total = total + i
end
if total ~= @EXPECT@ then error("wrong result: " .. tostring(total)) end
print(total)
