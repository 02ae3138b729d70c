[Transient Analysis]
{
   Npanes: 1
   {
      traces: 3 {524290,0,"V(p[1])"} {524291,0,"V(p[2])"} {524292,0,"V(p[3])"}
   }
}
