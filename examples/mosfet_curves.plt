[DC transfer characteristic]
{
   Npanes: 1
   {
      traces: 1 {1048578,0,"Id(M1)"}
   }
}
