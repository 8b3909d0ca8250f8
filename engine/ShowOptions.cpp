/*
 * Turns the set header into its 216-byte stored image and back. Store and Load mirror each other
 * offset by offset, so a field moved in one has to move in the other. Neither looks at the
 * signature or version: Load returns whatever the bytes hold, and judging them is left to the
 * caller.
 */
#include "engine/ShowOptions.h"

#include "toolbox/ByteOrder.h"

#include <cstring>

ShowOptions ShowOptions::MakeDefault()
{
    ShowOptions o;
    o.signature = kSetSignature;
    o.version = kSetVersion;
    o.timeType = 1;
    o.duration = 5;
    o.backColor = RGBColor{0, 0, 0};
    o.musicSource = 1;
    return o;
}

void ShowOptions::Store(UInt8* out) const
{
    // The fields adjoin without gaps, which is why the buffer isn't cleared first; for example the
    // 48 bytes at 168 end exactly at 216.
    StoreU32(out + 0, signature);
    StoreU32(out + 4, version);
    StoreS16(out + 8, timeType);
    StoreS16(out + 10, duration);
    out[12] = textOnScreen;
    out[13] = screenLayout;
    out[14] = highlightLinks;
    out[15] = reserved15;
    out[16] = oneTransSound;
    std::memcpy(out + 17, reserved17.data(), reserved17.size());
    transSoundName.StoreTo(out + 20);
    StoreFSSpec(masterSlide, out + 84);
    StoreRGB(out + 154, backColor);
    StoreU16(out + 160, reserved160);
    out[162] = playMusic;
    out[163] = reserved163;
    StoreS16(out + 164, musicSource);
    StoreU16(out + 166, pad166);
    std::memcpy(out + 168, reserved168.data(), reserved168.size());
}

ShowOptions ShowOptions::Load(const UInt8* in)
{
    ShowOptions o;
    o.signature = LoadU32(in + 0);
    o.version = LoadU32(in + 4);
    o.timeType = LoadS16(in + 8);
    o.duration = LoadS16(in + 10);
    o.textOnScreen = in[12];
    o.screenLayout = in[13];
    o.highlightLinks = in[14];
    o.reserved15 = in[15];
    o.oneTransSound = in[16];
    // Reserved bytes are carried through, so loading and storing a header keeps values this code
    // doesn't interpret.
    std::memcpy(o.reserved17.data(), in + 17, o.reserved17.size());
    o.transSoundName.AssignStored(in + 20, 64);
    o.masterSlide = LoadFSSpec(in + 84);
    o.backColor = LoadRGB(in + 154);
    o.reserved160 = LoadU16(in + 160);
    o.playMusic = in[162];
    o.reserved163 = in[163];
    o.musicSource = LoadS16(in + 164);
    o.pad166 = LoadU16(in + 166);
    std::memcpy(o.reserved168.data(), in + 168, o.reserved168.size());
    return o;
}
