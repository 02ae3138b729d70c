[Noise Spectral Density - (V/Hz½ or A/Hz½)]
{
   Npanes: 1
   {
      traces: 1 {524290,0,"V(onoise)"}
      Log: 1 1 0
   }
}
