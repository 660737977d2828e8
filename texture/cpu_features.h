#pragma once
// What the CPU that runs the plug-in can do, for the code paths chosen at run time.

// AVX2 and FMA, with the operating system keeping the AVX registers: the fused sine, cosine
// and blends. Worked out once, on first use.
bool CpuHasAvx2Fma();
