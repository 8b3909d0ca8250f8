// Between effect parameter atoms and EffectParameters: which atoms each effect type has (in
// the order they are written), how their values read (tweens, Fixed or whole numbers,
// enumerations, colours), and the ranges the parameter dialog offers.
#pragma once

#include "effects/EffectParameters.h"
#include "effects/QTAtomContainer.h"

#include <span>

enum class EffectValueKind {
    Fixed,        // 16.16 fixed-point
    Whole,        // a whole number in 4 bytes
    Enumeration,  // 4 bytes
    Color,        // RGBColor, 6 bytes
};

struct EffectParameterInfo {
    QTAtomType atom;
    EffectValueKind kind;
    bool tween;          // start and end values
    bool startEditable;  // the dialog offers the start (else it is the neutral value)
    double minimum;
    double maximum;
    double step;
    double scale;        // the dialog shows value x scale (percent for 0..1)
    const char* label;   // the dialog's label
    const char* suffix;  // unit shown after the value ("%", "°", "")
};

// The parameter atoms of an effect type; empty for a type without parameters.
std::span<const EffectParameterInfo> EffectParameterAtoms(OSType type);

// The defaults of the type, overlaid with the atoms found under parent. A 'what' atom there
// decides the type. Values out of their range are brought into it.
EffectParameters ReadEffectParameters(const QTAtomReader& reader, QTAtom parent, OSType type);
// Writes 'what' and the type's parameter atoms (ID 1) under the root, replacing those there.
// A tween whose start equals its end is written as a plain value.
OSErr WriteEffectParameters(QTAtomContainer container, const EffectParameters& params);

// A value that may change over the effect, as 4-byte numbers: a tween atom (its kind, 'twnt',
// a fixed tween, and its start and end, 'data', 4 bytes each) or, when start equals end, a
// plain atom of 4 bytes. Reading gives a plain atom's value as both; false when the atom is
// none or holds neither form. Writing puts the atom of that type and ID under the root.
bool GetTweenAtom(const QTAtomReader& reader, QTAtom atom, SInt32& start, SInt32& end);
bool GetTweenAtom(QTAtomContainer container, QTAtom atom, SInt32& start, SInt32& end);
OSErr InsertTweenAtom(QTAtomContainer container, QTAtomType type, QTAtomID id, SInt32 start, SInt32 end);

// One tween or plain value of the parameters, by atom type (the plain ones as start = end).
EffectTween GetEffectValue(const EffectParameters& params, QTAtomType atom);
void SetEffectValue(EffectParameters& params, QTAtomType atom, EffectTween value);
