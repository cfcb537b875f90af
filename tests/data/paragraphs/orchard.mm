.H 1 "Orchard report"
.P
The apple harvest began two weeks early this year because of the warm summer, and the
pickers had to work long days to bring in the fruit before the first frost. About a third
of the crop went to the cider press in the village, another third was sold at the market
in town, and the rest was stored in the cool barn, wrapped in paper, to be eaten through
the winter months by the families who share the orchard.
.P
Several old trees near the gate are now hollow and may fall in a strong wind; the
committee will ask a tree surgeon to look at them before the spring.
