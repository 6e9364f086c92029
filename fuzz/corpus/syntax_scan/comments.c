/* start
 int x; // line
 end */ char* s = "/* no */";
for (;;) {}
