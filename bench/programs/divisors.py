total = 0
for n in range(1, @LIMIT@ + 1):
    for d in range(1, n + 1):
        total = total + (1 if n - (n // d) * d == 0 else 0)
assert total == @EXPECT@, total
print(total)
