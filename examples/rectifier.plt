[Transient Analysis]
{
   Npanes: 1
   {
      traces: 3 {524290,0,"V(a)"} {524291,0,"V(b)"} {524292,0,"V(out)"}
   }
}
