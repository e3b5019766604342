total = 0
for i in range(1, @TURNS@ + 1):
    total = total + i
assert total == @EXPECT@, total
print(total)
