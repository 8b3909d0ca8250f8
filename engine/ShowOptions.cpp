#include "engine/ShowOptions.h"

#include "engine/RecordBytes.h"

#include <cstring>

using namespace RecordBytes;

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
    PutU32(out + 0, signature);
    PutU32(out + 4, version);
    PutS16(out + 8, timeType);
    PutS16(out + 10, duration);
    out[12] = textOnScreen;
    out[13] = screenLayout;
    out[14] = highlightLinks;
    out[15] = reserved15;
    out[16] = oneTransSound;
    std::memcpy(out + 17, reserved17.data(), reserved17.size());
    transSoundName.StoreTo(out + 20);
    StoreFSSpec(masterSlide, out + 84);
    PutRGB(out + 154, backColor);
    PutU16(out + 160, reserved160);
    out[162] = playMusic;
    out[163] = reserved163;
    PutS16(out + 164, musicSource);
    PutU16(out + 166, pad166);
    std::memcpy(out + 168, reserved168.data(), reserved168.size());
}

ShowOptions ShowOptions::Load(const UInt8* in)
{
    ShowOptions o;
    o.signature = GetU32(in + 0);
    o.version = GetU32(in + 4);
    o.timeType = GetS16(in + 8);
    o.duration = GetS16(in + 10);
    o.textOnScreen = in[12];
    o.screenLayout = in[13];
    o.highlightLinks = in[14];
    o.reserved15 = in[15];
    o.oneTransSound = in[16];
    std::memcpy(o.reserved17.data(), in + 17, o.reserved17.size());
    o.transSoundName.AssignStored(in + 20, 64);
    o.masterSlide = LoadFSSpec(in + 84);
    o.backColor = GetRGB(in + 154);
    o.reserved160 = GetU16(in + 160);
    o.playMusic = in[162];
    o.reserved163 = in[163];
    o.musicSource = GetS16(in + 164);
    o.pad166 = GetU16(in + 166);
    std::memcpy(o.reserved168.data(), in + 168, o.reserved168.size());
    return o;
}
