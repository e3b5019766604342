r = 0
for k in range(1, @REPEAT@ + 1):
    a = 0
    b = 1
    for j in range(1, @STEPS@ + 1):
        t = a + b
        a = b
        b = t
    r = a
assert r == @EXPECT@, r
print(r)
