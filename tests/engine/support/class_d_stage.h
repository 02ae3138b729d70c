/// The power stage of a class-D amplifier that the switching circuits of several tables share.
#pragma once

#include <string>

namespace vorna {

/// A half-bridge of two large n-channel MOSFETs on the rails vp and vn, whose gates gh (over the
/// switching node sw) and gl (over vn) a deck drives; a freewheel diode across each, and a 22 uH
/// and 680 nF filter (41 kHz) into 8 ohm at out.
inline const std::string kClassDHalfBridge = R"(MH vp gh sw sw nfet l=2u w=50m
ML sw gl vn vn nfet l=2u w=50m
DH sw vp dfly
DL vn sw dfly
L1 sw out 22u
C1 out 0 680n
RL out 0 8
.model nfet nmos(level=3 vto=2 kp=30u tox=5e-8 theta=0.05 rs=5m rd=5m cgso=1e-9 cgdo=3e-10
+ cbd=200p pb=0.8 mj=0.5)
.model dfly D(is=1e-12 n=1.1 rs=10m cjo=100p tt=30n bv=80 ibv=10u)
)";

}  // namespace vorna
