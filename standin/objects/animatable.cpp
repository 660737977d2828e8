/*
 * Counts the Animatable objects alive in the process, up in the constructor and down in the
 * destructor, and supplies neutral defaults: an empty type name, no sub-animations, -1 for no
 * matching reference.
 */
#include <atomic>

#include "host/reference.h"

namespace {
std::atomic<long> liveObjects{0};
}

Animatable::Animatable() { ++liveObjects; }
Animatable::~Animatable() { --liveObjects; }
long Animatable::LiveCount() { return liveObjects; }

void Animatable::GetTypeName(CStr& s) { s = ""; }
Class_ID Animatable::ClassID() { return Class_ID(); }
SClass_ID Animatable::SuperClassCode() { return 0; }
void Animatable::DeleteThis() { delete this; }
int Animatable::SubAnimCount() { return 0; }
Animatable* Animatable::SubAnimAt(int) { return nullptr; }
CStr Animatable::SubAnimName(int) { return CStr(); }
int Animatable::SubAnimToRef(int) { return -1; }
