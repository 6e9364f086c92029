line one
line two
 trailing