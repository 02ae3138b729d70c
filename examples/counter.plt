[Transient Analysis]
{
   Npanes: 4
   {
      traces: 1 {524293,0,"V(q3)"}
   },
   {
      traces: 1 {524292,0,"V(q2)"}
   },
   {
      traces: 1 {524291,0,"V(q1)"}
   },
   {
      traces: 1 {524290,0,"V(clk)"}
   }
}
