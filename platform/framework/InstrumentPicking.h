// The note allocator's instrument picker as the system code calls it; the dialog it shows is
// UInstrumentPicker.
#pragma once

#include "media/NoteAllocator.h"

// Lets the user pick an instrument; tone gets the one picked (noErr) or stays as it was
// (userCanceledErr). The tone's instrument number is the one shown chosen at first. The
// filter and flags are not used.
ComponentResult NAPickInstrument(NoteAllocator allocator, void* filterProc, const Str255& prompt,
                                 ToneDescription* tone, UInt32 flags, SInt32 refCon, SInt32 reserved1,
                                 SInt32 reserved2);
