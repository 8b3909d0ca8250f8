// The audio-CD music source. The setting is kept with a set, but no disc is played: every
// operation answers 0 and does nothing, so a show with this source runs without music.
#pragma once

#include "toolbox/MacTypes.h"

class CAudioCD {
public:
    CAudioCD();
    virtual ~CAudioCD();
    CAudioCD(const CAudioCD&) = delete;
    CAudioCD& operator=(const CAudioCD&) = delete;

    // Stores the volume.
    virtual void SetSndVolume(unsigned char volume) { mVolume = volume; }
    virtual SInt16 GetAudioStuff(char* a, char* b, char* c, char* d, char* e, char* f);
    virtual SInt16 FindTheCD_ROMS() { return 0; }
    virtual SInt16 ReadTOC() { return 0; }
    virtual SInt16 SetVolume(unsigned char) { return 0; }
    virtual SInt16 SetRepeat(unsigned char) { return 0; }
    virtual SInt16 Play() { return 0; }
    virtual SInt16 Stop() { return 0; }

    unsigned char GetSndVolume() const { return mVolume; }

private:
    unsigned char mVolume = 255;
};
