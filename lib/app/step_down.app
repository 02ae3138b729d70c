Version 4
SHEET 1 880 680
WIRE 96 192 96 144
WIRE 96 144 320 144
WIRE 320 240 320 256
WIRE 320 256 320 288
WIRE 320 256 368 256
WIRE 464 256 512 256
WIRE 512 256 592 256
WIRE 592 256 688 256
WIRE 688 256 960 256
WIRE 960 352 1024 352
FLAG 96 288 0
FLAG 256 160 pwm
FLAG 256 224 0
FLAG 256 304 0
FLAG 256 368 pwm
FLAG 320 384 0
FLAG 512 352 0
FLAG 592 352 0
FLAG 688 352 0
FLAG 960 448 0
FLAG 96 144 in
FLAG 320 256 sw
FLAG 512 256 out
FLAG 1024 352 fb
FLAG 112 528 fb
FLAG 240 528 pwm
FLAG 176 576 0
SYMBOL voltage 96 240 R0
SYMATTR InstName Vin
SYMATTR Value 5
SYMBOL sw 320 192 R0
SYMATTR InstName S1
SYMATTR Value SW
SYMBOL sw 320 336 R0
SYMATTR InstName S2
SYMATTR Value SWN
SYMBOL ind 416 256 R270
WINDOW 0 12 0 VTop 0
WINDOW 3 -12 0 VBottom 0
SYMATTR InstName L1
SYMATTR Value 10u
SYMATTR SpiceLine Rser=20m
SYMBOL cap 512 304 R0
SYMATTR InstName C1
SYMATTR Value 22u
SYMATTR SpiceLine Rser=10m
SYMBOL polcap 592 304 R0
SYMATTR InstName C2
SYMATTR Value 100u
SYMATTR SpiceLine Rser=0.5
SYMBOL current 688 304 R0
SYMATTR InstName Iload
SYMATTR Value 2A
SYMBOL res 960 304 R0
SYMATTR InstName R1
SYMATTR Value 10k
SYMBOL res 960 400 R0
SYMATTR InstName R2
SYMATTR Value 10k
SYMBOL step_down_controller 176 528 R0
SYMATTR InstName U1
TEXT 40 16 Left 2 #device=U1 input=4.5V to 5.5V output=3.3V@2A desc=Step-down demo
TEXT 40 48 Left 0 ;A synchronous step-down converter from 5 V to 3.3 V at 500 kHz. The controller U1 holds FB, half of V(out),\nat its 1.65 V reference, so the upper switch S1 is on for 3.3 / 5 = 66% of each period. The 0.5 ohm in series with C2 damps the\nresonance of L1 with the output capacitors, which the load steps of Step Response would set ringing.
TEXT 40 640 Left 0 !.model SW sw(ron=0.05 roff=1meg vt=0.5 vh=0)\n.model SWN sw(ron=0.05 roff=1meg vt=-0.5 vh=0)
