ab
c