[Transient Analysis]
{
   Npanes: 2
   {
      traces: 1 {524290,0,"V(out)"}
   },
   {
      traces: 1 {1048578,0,"I(L1)"}
   }
}
