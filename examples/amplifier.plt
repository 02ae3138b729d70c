[Transient Analysis]
{
   Npanes: 1
   {
      traces: 2 {524290,0,"V(in)"} {524291,0,"V(out)"}
   }
}
