/*
 * Playing nothing, the constructor and destructor still call the class's own FindTheCD_ROMS and
 * Stop.
 */
#include "engine/CAudioCD.h"

CAudioCD::CAudioCD()
{
    FindTheCD_ROMS();
}

CAudioCD::~CAudioCD()
{
    Stop();
}

SInt16 CAudioCD::GetAudioStuff(char*, char*, char*, char*, char*, char*)
{
    return 0;
}
