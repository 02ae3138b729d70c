[AC Analysis]
{
   Npanes: 1
   {
      traces: 1 {524290,0,"V(out)"}
      Log: 1 2 0
      PltMag: 1
      PltPhi: 1
   }
}
