#pragma once
// The maker of the practice tests: its name and web addresses, in one place. The domain is a
// reserved example domain until the publisher's own is known.

inline constexpr char makerName[] = "Velomark Learning";
inline constexpr char makerSite[] = "https://www.velomark-learning.example";
inline constexpr char makerGmatPage[] = "https://www.velomark-learning.example/gmat";
inline constexpr char makerGrePage[] = "https://www.velomark-learning.example/gre";
inline constexpr char makerVelomarkPage[] = "https://www.velomark-learning.example/velomark";
inline constexpr char makerGreVelomarkPage[] = "https://www.velomark-learning.example/gre/velomark";
inline constexpr char makerGmatSupport[] = "gmat-help@velomark-learning.example";
inline constexpr char makerGreSupport[] = "gre-help@velomark-learning.example";
