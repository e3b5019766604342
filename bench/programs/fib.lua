r = 0
for k = 1, @REPEAT@ do
  a = 0
  b = 1
  for j = 1, @STEPS@ do
    t = a + b
    a = b
    b = t
  end
  r = a
end
if r ~= @EXPECT@ then error("wrong result: " .. tostring(r)) end
print(r)
